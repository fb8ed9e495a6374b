#pragma once
// zebdb run as a program in a temporary folder, for the tests of the tool.

#include "Process.h"
#include "TempDir.h"

#include <string>
#include <vector>

namespace zeb::test {

inline ProcessResult Zebdb(const TempDir& dir, const std::vector<std::string>& args)
{
    ProcessOptions options;
    options.workingDirectory = dir.Path();
    return RunProcess(BinPath("zebdb"), args, options);
}

} // namespace zeb::test
