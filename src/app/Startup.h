#pragma once
// The program entry: start-up, the message loop and shutdown, in their fixed order.

#include <string>
#include <vector>

namespace zeb {

class ZebApplication;

// Creates the application object and runs one session with the process's arguments.
int RunProgram(int argc, char** argv);

// One run of the program on an existing application object: start-up, the message loop until the
// main window closes, and shutdown. `arguments` holds the program file first, then the switches.
// Returns the exit code (0 in every normal path).
int RunSession(ZebApplication& application, const std::vector<std::string>& arguments);

} // namespace zeb
