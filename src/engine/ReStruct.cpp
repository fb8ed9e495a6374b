// RestructureTable: the kept records of a data file copied into a fresh one.
//
//   1. A record length above 65535: 10412 (below 21: 10020).
//   2. Save file and data file both there: an earlier run stopped between its rename and the
//      deletion of its save file. When the save file is a whole data file of this record length
//      and the data file is that run's copy (no keys: a restructure makes none; or not even a
//      whole header), the copy is deleted and this run continues from the save file. Otherwise
//      10465 and nothing is touched: the two files must be looked at before anything replaces
//      either.
//   3. The data file becomes the save file. It is first opened exclusively and held across the
//      rename: a station that has the table open keeps a rename from going through (10399),
//      and the handle serves as the save file afterwards. No data file but a save file: an
//      earlier run stopped after its rename, and this run continues from that save file.
//      Neither: 10410.
//   4. A new table under the data name with the new record length and no keys (which deletes
//      the old index and coordination files), opened exclusively without network or safe mode.
//   5. Record blocks for input and output (RecordBlocks.h).
//   6. Old records 1, 2, 3 ... read until the file holds no further whole record.
//   7. Each goes through the filter; a kept record is appended to the new table. Progress is
//      reported after every record.
//   8. The last block written, the new table closed and its data file flushed to the disk, the
//      save file deleted. The save file is the only other copy of the records: it goes only once
//      a power failure can no longer take the copy with it.
//   9. On any failure after step 3: the new table closed and its files deleted, and the save
//      file renamed back to the data file (copied back when the rename fails) - unless the run
//      continued from an old save file, which then stays for the next run.

#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/FileLayer.h"
#include "engine/Rebuild.h"
#include "engine/RebuildSupport.h"
#include "engine/RecordBlocks.h"
#include "engine/TableNames.h"

#include <algorithm>
#include <new>
#include <vector>

namespace zeb::engine {

namespace {

struct RestructureRun {
    std::string name;
    std::string dataPath;
    std::string savePath;
    DiskFile save;           // the old records
    bool continued = false;  // started from a save file left by an earlier run
    TableHandle table = nullptr;
};

// The data header of a file, when the file holds one whole.
bool PeekDataHeader(const std::string& path, DataDescriptor& header, int64_t& size)
{
    FileSystem& fs = CurrentFileSystem();
    FileSystem::Handle handle = -1;
    if (fs.Open(path, Access::ReadOnly, Share::Shared, Disposition::OpenExisting, handle) != 0)
        return false;
    uint8_t bytes[DataHeaderBytes];
    size_t done = 0;
    const bool read = fs.ReadAt(handle, 0, bytes, sizeof bytes, done) == 0 && done == sizeof bytes
        && fs.Size(handle, size) == 0;
    fs.Close(handle);
    if (read)
        DecodeDataHeader(bytes, header);
    return read;
}

// Step 2: an earlier run's save file holds every record, and the data file is only the copy
// that run had begun.
bool EarlierCopyToDiscard(const RestructureRun& run, int32_t oldLength)
{
    DataDescriptor save;
    int64_t saveSize = 0;
    if (!PeekDataHeader(run.savePath, save, saveSize) || save.recordLength != oldLength || saveSize < oldLength)
        return false;
    DataDescriptor copy;
    int64_t copySize = 0;
    return !PeekDataHeader(run.dataPath, copy, copySize) || copy.keyCount == 0;
}

// Steps 2 and 3: the save file in place and open.
bool TakeSaveFile(RestructureRun& run, int32_t oldLength)
{
    bool dataExists = FileExists(run.dataPath);
    if (dataExists && FileExists(run.savePath)) {
        if (!EarlierCopyToDiscard(run, oldLength))
            return status::Fail(Code::SaveAndDataFilePresent);
        DeleteTableFiles(run.name);
        if (!status::Ok())
            return false;
        dataExists = false;
    }
    if (dataExists) {
        if (!FileOpen(run.dataPath, Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, run.save)) {
            if (Status().code == Code::FileSystemError)
                status::Remap(Code::ReadLockFileSystemError);
            return false;
        }
        if (FileRename(run.dataPath, run.savePath))
            return true;
        const int32_t code = Status().code;
        FileSystem::Handle handle = run.save.handle;
        run.save.handle = -1;
        CurrentFileSystem().Close(handle);
        if (code == Code::FileSystemError) {
            status::Remap(Code::ReadLockFileSystemError);
            return false;
        }
        status::Clear();
    }
    if (FileExists(run.dataPath) || !FileExists(run.savePath))
        return status::Fail(Code::RestructureNoDataFile);
    run.continued = true;
    return FileOpen(run.savePath, Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, run.save);
}

// Puts what the system still holds of a closed file on the disk.
bool FlushToDisk(const std::string& path)
{
    DiskFile file;
    if (!FileOpen(path, Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, file))
        return false;
    const bool flushed = FileFlush(file, false);
    const bool closed = FileClose(file);
    return flushed && closed;
}

// Steps 4 to 8.
bool CopyRecords(RestructureRun& run, int32_t oldLength, int32_t newLength, const RecordFilter& filter)
{
    CreateTable(run.name, newLength, {});
    if (!status::Ok())
        return false;
    OpenTable(run.table, run.name, false, false, false, false);
    if (!status::Ok())
        return false;

    RecordReader reader;
    RecordWriter writer;
    std::vector<uint8_t> newRecord;
    try {
        newRecord.resize(static_cast<size_t>(newLength));
    } catch (const std::bad_alloc&) {
        return status::Fail(Code::RebuildNoMemory);
    }
    if (!writer.Setup(*run.table, true) || !reader.Setup(oldLength, true))
        return false;

    RebuildProgress progress;
    progress.recordLength = oldLength;
    for (int32_t number = 1;; ++number) {
        const uint8_t* record = reader.Read(run.save, number);
        if (!record) {
            if (!status::Ok())
                return false;
            break;
        }
        ++progress.recordsRead;
        std::fill(newRecord.begin(), newRecord.end(), uint8_t{0});
        const FilterResult result = filter(record, oldLength, newRecord.data(), newLength);
        if (result == FilterResult::Fail)
            return status::Fail(Code::RecordFilterFailed);
        if (result == FilterResult::Keep) {
            if (!writer.Append(newRecord.data()))
                return false;
            ++progress.recordsDone;
        }
        progress.record = record;
        if (!ReportRebuildProgress(progress))
            return false;
    }
    if (!writer.Flush())
        return false;
    const std::string newDataPath = run.table->data.path;
    CloseTable(run.table);
    if (!status::Ok())
        return false;
    run.table = nullptr;
    return FlushToDisk(newDataPath) && FileDelete(run.savePath);
}

// Step 9.
void Undo(RestructureRun& run)
{
    const EngineStatus failure = Status();
    CloseAfterFailure(run.table);
    DeleteTableFiles(run.name);
    if (!run.continued && run.save.IsOpen()) {
        FileSystem& fs = CurrentFileSystem();
        if (fs.Rename(run.savePath, run.dataPath) != 0) {
            status::Reset();
            if (FileCopy(run.savePath, run.dataPath))
                fs.Delete(run.savePath);
        }
    }
    if (run.save.IsOpen()) {
        FileSystem::Handle handle = run.save.handle;
        run.save.handle = -1;
        CurrentFileSystem().Close(handle);
    }
    status::Reset();
    status::Fail(failure.code);
}

} // namespace

void RestructureTable(const std::string& name, int32_t oldLength, int32_t newLength, const RecordFilter& filter)
{
    if (!BeginGlobalOperation())
        return;
    if (oldLength > MaxRebuildRecordLength || newLength > MaxRebuildRecordLength) {
        status::Fail(Code::RebuildRecordTooLong);
        return;
    }
    if (oldLength < MinRecordLength || newLength < MinRecordLength) {
        status::Fail(Code::RecordLengthTooSmall);
        return;
    }
    TableFiles files;
    if (!TableFileNames(name, files))
        return;
    RestructureRun run;
    run.name = name;
    run.dataPath = ExistingCaseVariant(files.data);
    run.savePath = ExistingCaseVariant(WithExtension(SplitTableName(name).save, Extension::Save));
    if (!TakeSaveFile(run, oldLength))
        return;
    if (!CopyRecords(run, oldLength, newLength, filter)) {
        Undo(run);
        return;
    }
    // The save file is gone already; its handle is only let go.
    FileSystem::Handle handle = run.save.handle;
    run.save.handle = -1;
    CurrentFileSystem().Close(handle);
}

} // namespace zeb::engine
