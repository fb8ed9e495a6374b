/*
 * Maps the paper names that Windows settings use to Windows paper codes, and maps standard codes
 * to Qt page sizes. Lookups scan one fixed table in order. PaperCode falls back to Letter where
 * FindPaperCode reports no match. The two codes that leave the choice to the printer, Default and
 * Custom, get no size of their own.
 */
#include "output/PaperNames.h"

#include <QPageSize>

namespace zeb::output {

namespace {

// These codes lie outside the standard range 1 to 41 and stand for the printer's own paper rather
// than a size.
constexpr int DefaultPaper = -1;
constexpr int CustomPaper = 256;
constexpr int LetterPaper = 1;
constexpr int LastStandardPaper = 41;

} // namespace

const std::vector<PaperName>& PaperNameTable()
{
    // The table is built once on first use and returned by reference for the rest of the program.
    // Names are compared exactly, so case and spacing must match.
    static const std::vector<PaperName> table = {
        {"Default", DefaultPaper},
        {"Custom", CustomPaper},
        {"Letter, 8 1/2- by 11-inches", 1},
        {"Letter Small, 8 1/2- by 11-inches", 2},
        {"Tabloid, 11- by 17-inches", 3},
        {"Ledger, 17- by 11-inches", 4},
        {"Legal, 8 1/2- by 14-inches", 5},
        {"Statement, 5 1/2- by 8 1/2-inches", 6},
        {"Executive, 7 1/4- by 10 1/2-inches", 7},
        {"A3 sheet, 297- by 420-millimeters", 8},
        {"A4 Sheet, 210- by 297-millimeters", 9},
        {"A4 small sheet, 210- by 297-millimeters", 10},
        {"A5 sheet, 148- by 210-millimeters", 11},
        {"B4 sheet, 250- by 354-millimeters", 12},
        {"B5 sheet, 182- by 257-millimeter paper", 13},
        {"Folio, 8 1/2- by 13-inch paper", 14},
        {"Quarto, 215- by 275-millimeter paper", 15},
        {"10- by 14-inch sheet", 16},
        {"11- by 17-inch sheet", 17},
        {"Note, 8 1/2- by 11-inches", 18},
        {"#9 Envelope, 3 7/8- by 8 7/8-inches", 19},
        {"#10 Envelope, 4 1/8- by 9 1/2-inches", 20},
        {"#11 Envelope, 4 1/2- by 10 3/8-inches", 21},
        {"#12 Envelope, 4 3/4- by 11-inches", 22},
        {"#14 Envelope, 5- by 11 1/2-inches", 23},
        {"C Sheet, 17- by 22-inches", 24},
        {"D Sheet, 22- by 34-inches", 25},
        {"E Sheet, 34- by 44-inches", 26},
        {"DL Envelope, 110- by 220-millimeters", 27},
        {"C5 Envelope, 162- by 229-millimeters", 28},
        {"C3 Envelope, 324- by 458-millimeters", 29},
        {"C4 Envelope, 229- by 324-millimeters", 30},
        {"C6 Envelope, 114- by 162-millimeters", 31},
        {"C65 Envelope, 114- by 229-millimeters", 32},
        {"B4 Envelope, 250- by 353-millimeters", 33},
        {"B5 Envelope, 176- by 250-millimeters", 34},
        {"B6 Envelope, 176- by 125-millimeters", 35},
        {"Italy Envelope, 110- by 230-millimeters", 36},
        {"Monarch Envelope, 3 7/8- by 7 1/2-inches", 37},
        {"6 3/4 Envelope, 3 5/8- by 6 1/2-inches", 38},
        {"US Std Fanfold, 14 7/8- by 11-inches", 39},
        {"German Std Fanfold, 8 1/2- by 12-inches", 40},
        {"German Legal Fanfold, 8 1/2- by 13-inches", 41},
    };
    return table;
}

std::optional<int> FindPaperCode(const std::string& name)
{
    // A linear scan in table order; the first entry with an equal name wins.
    for (const PaperName& entry : PaperNameTable())
        if (name == entry.name)
            return entry.code;
    return std::nullopt;
}

int PaperCode(const std::string& name)
{
    // An unknown name gives 1, Letter, and never an error.
    return FindPaperCode(name).value_or(LetterPaper);
}

std::optional<QPageSize> PaperSizeOfCode(int code)
{
    // Default (-1), Custom (256) and any code outside 1 to 41 are turned away before Qt sees them.
    if (code < LetterPaper || code > LastStandardPaper)
        return std::nullopt;
    // QPageSize::id(int) translates a Windows paper code into Qt's page size id. A code it cannot
    // translate gives an invalid size, which is reported as nothing.
    const QPageSize size(QPageSize::id(code));
    if (!size.isValid())
        return std::nullopt;
    return size;
}

bool IsPrintersOwnPaper(int code)
{
    // True only for -1 and 256.
    return code == DefaultPaper || code == CustomPaper;
}

} // namespace zeb::output
