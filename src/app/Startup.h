#pragma once
// The program entry: start-up, the message loop and shutdown, in their fixed order.

namespace zeb {

int RunProgram(int argc, char** argv);

} // namespace zeb
