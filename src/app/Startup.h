#pragma once
// The program entry: start-up, the message loop and shutdown, in their fixed order.

#include <string>
#include <vector>

namespace zeb {

class ZebApplication;

// The process entry: "--help" and "--version" print and end; without a display the program runs
// only unattended (otherwise it says that it needs one, exit status 2); then it creates the
// application object and runs one session with the process's arguments.
int RunProgram(int argc, char** argv);

// One run of the program on an existing application object: start-up, the message loop until the
// main window closes, and shutdown. `arguments` holds the program file first, then the switches.
// Returns the exit status: 0, or 1 when an error was reported without a display (or after the
// windows of an unattended run had closed).
int RunSession(ZebApplication& application, const std::vector<std::string>& arguments);

} // namespace zeb
