#pragma once
// What the program decides from its arguments and environment before it opens any window:
// "--help" and "--version" print and end; a run without a display is possible only unattended
// ("/XA"), on Qt's offscreen platform, and otherwise says that it needs a display instead of
// letting the platform plug-in abort.

#include <functional>
#include <string>
#include <vector>

namespace zeb {

std::string UsageText();
std::string VersionText();

enum class ProgramOption { Run, Help, Version };
// "--help"/"-h" or "--version" anywhere among the arguments (the first is the program file).
ProgramOption ReadProgramOption(const std::vector<std::string>& arguments);

enum class DisplayChoice {
    Display,       // a display is there (or a platform that needs none was asked for)
    Unattended,    // the platform asked for shows nothing, and the run is unattended
    UseOffscreen,  // no display, no platform asked for, and the run is unattended: use offscreen
    Missing,       // no display, and the run would wait for a person: refuse to start
};

// `environment` reads a variable (empty when unset); `xDisplayAnswers` tells whether an X
// display named as DISPLAY names it can be reached. The platform is QT_QPA_PLATFORM or the value
// after "-platform" among the arguments; without one, DISPLAY (a display that answers) or
// WAYLAND_DISPLAY must name a display. Offscreen and minimal show nothing, so they count as none.
DisplayChoice ChooseDisplay(const std::vector<std::string>& arguments,
                            const std::function<std::string(const char*)>& environment,
                            const std::function<bool(const std::string&)>& xDisplayAnswers);

// Whether an X display on this machine (":0", "unix:1.0") takes connections on its local socket;
// a display on another host is taken to be there, for the platform to find out.
bool LocalXDisplayAnswers(const std::string& display);

// The message of DisplayChoice::Missing.
std::string NeedsDisplayText();

} // namespace zeb
