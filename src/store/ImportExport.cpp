/*
 * Maps a file name's extension to a FileType, builds the exporter or importer for a FileType, and
 * completes a transfer file name the user typed.
 */
#include "store/ImportExport.h"

#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "store/ExportDelim.h"
#include "store/ExportFixedAscii.h"
#include "store/ImportDelim.h"
#include "store/ImportFixedAscii.h"

namespace zeb {

int TImportExport::FileType(const std::string& fileName)
{
    // E.g. "data.csvx" becomes ".CSVX", is cut to ".CSV" and is read as comma-delimited. A name
    // without an extension gives an empty string and FileTypeUnknown.
    const std::string ext = UpperCase(ExtractFileExt(fileName)).substr(0, 4);
    if (ext == ".CSV")
        return FileTypeComma;
    if (ext == ".TAB")
        return FileTypeTab;
    if (ext == ".TXT")
        return FileTypeFixed;
    return FileTypeUnknown;
}

std::unique_ptr<TExport> NewExport(int fileType)
{
    switch (fileType) {
    case FileTypeComma: return std::make_unique<TExportCommaDelim>();
    case FileTypeTab: return std::make_unique<TExportTabDelim>();
    case FileTypeFixed: return std::make_unique<TExportFixedAscii>();
    }
    return nullptr;
}

std::unique_ptr<TImport> NewImport(int fileType)
{
    std::unique_ptr<TImport> import;
    switch (fileType) {
    case FileTypeComma: import = std::make_unique<TImportCommaDelim>(); break;
    case FileTypeTab: import = std::make_unique<TImportTabDelim>(); break;
    case FileTypeFixed: import = std::make_unique<TImportFixedAscii>(); break;
    // Any value other than the three types, FileTypeUnknown included, returns nullptr before
    // SetFileType is reached.
    default: return nullptr;
    }
    import->SetFileType(fileType);
    return import;
}

std::string CompleteTransferFileName(const std::string& fileName, const std::string& defaultFolder)
{
    std::string name = fileName;
    // E.g. "results" becomes "results.CSV" and then gets the default folder in front. A name that
    // already has a folder, or an empty default folder, gets no folder added.
    if (ExtractFileExt(name).empty())
        name += ".CSV";
    if (ExtractFileDir(name).empty() && !defaultFolder.empty())
        name = IncludeBackslash(defaultFolder) + name;
    return name;
}

} // namespace zeb
