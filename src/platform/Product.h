#pragma once
// The product's name, version and the folder its settings live in: one place for every window,
// file and tool that shows or uses them.

namespace zeb::product {

constexpr char Name[] = "Talvex ZEB for Windows";
constexpr char Version[] = "2.72";
constexpr char VersionLabel[] = "Version 2.72";
// The main window's caption; also what a second copy looks for (one copy per version).
constexpr char Caption[] = "Talvex ZEB for Windows - Version 2.72";
// The folder under the common application-data folder that holds the settings, the security
// record and the maintenance key; also the title of print jobs and PDF files.
constexpr char SettingsFolder[] = "Talvex for Windows";

} // namespace zeb::product
