#pragma once
// The commands of zebdb, each a function of the parsed command line returning the exit code.
// Failures are thrown (ZebError with the store's or the files' numbered messages) and reported
// by main.

#include "Usage.h"

namespace zeb::zebdb {

class ToolInteraction;

// `interaction` answers the store's questions; the commands end its lock wait after each step
// the store completed.
int RunCommand(const CommandLine& line, ToolInteraction& interaction);

} // namespace zeb::zebdb
