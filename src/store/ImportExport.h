#pragma once
// TImportExport: the common base of the exporters and importers that carry respondents to and
// from text files. The file's extension picks the format:
//
//   EXTENSION  FileType  FORMAT
//   .CSV       1         comma-delimited, header line first
//   .TAB       2         tab-delimited, header line first
//   .TXT       3         fixed-format text (column widths in ExportFixedAscii.h)
//
// Files are byte files in the respondents' own code page (Windows-1252); lines end with CR LF
// when written and with CR LF or LF when read. Every failure is a numbered ZebError 3521..3526.

#include <memory>
#include <string>

namespace zeb {

inline constexpr int FileTypeUnknown = 0;
inline constexpr int FileTypeComma = 1;
inline constexpr int FileTypeTab = 2;
inline constexpr int FileTypeFixed = 3;

// Message numbers of the import and export files (each is also its help context).
namespace ImportExportError {
inline constexpr int Create = 3521;      // "Error creating <file>: <reason>"
inline constexpr int Write = 3522;       // "Error while exporting: <reason>"
inline constexpr int OpenInput = 3523;   // "Error opening <file>"
inline constexpr int Read = 3524;        // "Error while importing: <reason>"
inline constexpr int WrongTest = 3525;   // "Incorrect test imported"
inline constexpr int NoDelimiter = 3526; // "Unknown import file type"
} // namespace ImportExportError

// Column widths of the fixed format, shared by its writer and its reader (the column tables are
// in ExportFixedAscii.h and ImportFixedAscii.h).
namespace FixedWidth {
inline constexpr int Sheet = 45;
inline constexpr int Test = 5;
inline constexpr int Name = 25;
inline constexpr int IDNumber = 15;
inline constexpr int Age = 2;
inline constexpr int Gender = 1;
inline constexpr int Response = 1;
inline constexpr int ScaleScore = 3;
inline constexpr int Reserved = 5;
inline constexpr int Score = 6;
} // namespace FixedWidth

class TExport;
class TImport;

class TImportExport {
public:
    virtual ~TImportExport() = default;

    // The format of a file name: the extension is upper-cased and only its first four
    // characters (the full stop and three letters) are compared, so ".csvx" is comma-delimited.
    static int FileType(const std::string& fileName);
};

// A new exporter or importer of the given FileType (its own file type already set), or nullptr
// for FileTypeUnknown.
std::unique_ptr<TExport> NewExport(int fileType);
std::unique_ptr<TImport> NewImport(int fileType);

// The name an export or import is given by the user completed the way the database window does:
// without an extension it gets ".CSV", without a folder it is put in `defaultFolder`.
std::string CompleteTransferFileName(const std::string& fileName, const std::string& defaultFolder);

} // namespace zeb
