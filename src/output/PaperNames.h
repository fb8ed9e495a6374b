#pragma once
// The Windows paper names and their paper codes, as settings written on Windows name the
// paper: "Default" (-1), "Custom" (256) and the standard sizes 1 to 41.

#include <optional>
#include <string>
#include <vector>

class QPageSize;

namespace zeb::output {

struct PaperName {
    const char* name;
    int code;
};

const std::vector<PaperName>& PaperNameTable();

// The code of the name (compared exactly); 1 (Letter) for a name not in the table.
int PaperCode(const std::string& name);
// The code of the name; nothing for a name not in the table.
std::optional<int> FindPaperCode(const std::string& name);

// The page size of a standard code 1 to 41; nothing for "Default", "Custom" and unknown codes.
std::optional<QPageSize> PaperSizeOfCode(int code);
// Whether the code is "Default" or "Custom": no size of its own, the printer's paper is meant.
bool IsPrintersOwnPaper(int code);

} // namespace zeb::output
