#include "engine/Lifecycle.h"

#include "engine/Coordination.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/IndexFile.h"
#include "engine/RegionLocks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace zeb::engine {

namespace {

void DeleteQuietly(const std::string& path)
{
    CurrentFileSystem().Delete(ExistingCaseVariant(path));
}

// The system lets a file be deleted while others have it open: a station with the table open
// would go on working in files nobody can open again, and everything it changed from then on
// would be lost. So the files of a table that is open (its files held by some handle, in this
// process or another; an exclusive open is refused) are not deleted, and nothing is: 10140, as
// for a file in use.
bool NoFileInUse(const TableFiles& files)
{
    FileSystem& fs = CurrentFileSystem();
    for (const std::string* path : {&files.index, &files.coordination, &files.data}) {
        FileSystem::Handle handle = -1;
        const int error = fs.Open(ExistingCaseVariant(*path), Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, handle);
        if (error == 0)
            fs.Close(handle);
        if (error == ShareRefused) {
            status::RecordOsFailure(OsOperation::Delete, ShareRefused);
            return status::Fail(Code::FileSystemError);
        }
    }
    return true;
}

void CloseAtExit()
{
    if (Engine().started)
        EngineExit();
}

} // namespace

bool CommitTableChanges(TableState& table)
{
    if (!WriteAppendedRecords(table) || !Cache().WriteTable(table))
        return false;
    for (int k = 1; k <= table.KeyCount(); ++k) {
        if (table.Key(k).headerDirty && !WriteKeyHeader(table, k))
            return false;
    }
    if (!WriteDataHeader(table, table.damaged))
        return false;
    table.modified = table.damaged;
    return true;
}

bool ReleaseTable(TableState* table)
{
    bool wasOk = status::Ok();
    bool closed = true;
    if (table->network && table->coordination.IsOpen())
        closed = ReleaseStationNumber(*table);
    for (DiskFile* file : {&table->coordination, &table->index, &table->data}) {
        if (file->IsOpen())
            closed = FileClose(*file) && closed;
    }
    Cache().DropTable(*table);
    auto& open = Engine().openTables;
    open.erase(std::remove(open.begin(), open.end(), table), open.end());
    table->signature = 0;
    delete table;
    if (!closed && wasOk) {
        status::Clear();
        status::Fail(Code::CloseFailed);
    }
    return closed;
}

void EngineInit(int mode, int pageBuffers)
{
    status::Reset();
    // The diagnostics of a failure in an earlier run of the engine are not this run's.
    status::ClearOsFields();
    EngineState& engine = Engine();
    if (engine.started) {
        status::Fail(Code::AlreadyStarted);
        return;
    }
    if (pageBuffers < MinPageBuffers) {
        status::Fail(Code::TooFewBuffersRequested);
        return;
    }
    if (mode != SingleUserMode && mode != NetworkMode) {
        status::Fail(Code::NetworkStartFailed);
        return;
    }
    if (engine.cache.Allocate(pageBuffers) < MinPageBuffers) {
        engine.cache.Release();
        status::Fail(Code::TooFewPageBuffers);
        return;
    }
    engine.mode = mode;
    engine.maxStations = mode == NetworkMode ? coordination::NetworkStations : 0;
    InstallRegionLocking(mode == NetworkMode);
    engine.started = true;
    // At program end every table still open is closed (its locks given up, its changes
    // committed). Registered once the engine's state and the file layer exist, so that it runs
    // before they are destroyed.
    static const bool closeAtExit = std::atexit(CloseAtExit) == 0;
    (void)closeAtExit;
}

void EngineExit()
{
    status::Reset();
    EngineState& engine = Engine();
    if (!engine.started) {
        status::Fail(Code::NotStarted);
        return;
    }
    // Every table is closed; the first failure is reported, the others are not lost on it.
    int32_t firstFailure = 0;
    std::vector<TableState*> tables = engine.openTables;
    for (TableState* table : tables) {
        status::Reset();
        if (!CloseOpenTable(*table) && IsRegistered(table))
            ReleaseTable(table);
        if (!status::Ok() && firstFailure == 0)
            firstFailure = Status().code;
    }
    status::Reset();
    engine.cache.Release();
    engine.started = false;
    if (firstFailure != 0) {
        status::Clear();
        status::Fail(firstFailure);
    }
}

bool EngineStarted() { return Engine().started; }

void CreateTable(const std::string& name, int32_t recordLength, const std::vector<KeyDescription>& keys)
{
    if (!BeginGlobalOperation())
        return;
    if (recordLength < MinRecordLength) {
        status::Fail(Code::RecordLengthTooSmall);
        return;
    }
    if (keys.size() > static_cast<size_t>(MaxKeys)) {
        status::Fail(Code::TooManyKeys);
        return;
    }
    // Every key is checked before anything is deleted, so that a bad description cannot cost
    // the existing table of that name.
    for (const KeyDescription& key : keys) {
        if (key.keyLength < 1 || key.keyLength > MaxKeyLength) {
            status::Fail(Code::BadKeyLength);
            return;
        }
    }
    TableFiles files;
    if (!TableFileNames(name, files) || !NoFileInUse(files))
        return;
    try {
        DeleteQuietly(files.index);
        DeleteQuietly(files.coordination);
        DeleteQuietly(files.data);
        if (!CreateDataFile(files.data, recordLength, static_cast<int32_t>(keys.size())))
            return;
        if (!keys.empty() && !CreateIndexFile(files.index, keys))
            CurrentFileSystem().Delete(files.data);
    } catch (const std::bad_alloc&) {
        status::Fail(Code::NoMemoryForNewTable);
        CurrentFileSystem().Delete(files.index);
        CurrentFileSystem().Delete(files.data);
    }
}

void DeleteTableFiles(const std::string& name)
{
    if (!BeginGlobalOperation())
        return;
    TableFiles files;
    if (!TableFileNames(name, files) || !NoFileInUse(files))
        return;
    DeleteQuietly(files.index);
    DeleteQuietly(files.coordination);
    FileDelete(ExistingCaseVariant(files.data));
}

std::string TableFilePath(const std::string& name, TableFile file)
{
    const TableNameParts parts = SplitTableName(name);
    switch (file) {
    case TableFile::Data:
        return ExistingCaseVariant(WithExtension(parts.data, Extension::Data));
    case TableFile::Index:
        return ExistingCaseVariant(WithExtension(parts.index, Extension::Index));
    case TableFile::Coordination:
        return ExistingCaseVariant(WithExtension(parts.data, Extension::Coordination));
    case TableFile::Save:
        return ExistingCaseVariant(WithExtension(parts.save, Extension::Save));
    case TableFile::Message:
        return ExistingCaseVariant(WithExtension(parts.data, Extension::Message));
    }
    return {};
}

TableExclusion::TableExclusion(const std::string& name)
{
    const int error = CurrentFileSystem().Open(TableFilePath(name, TableFile::Data), Access::ReadWrite, Share::Exclusive,
        Disposition::OpenExisting, m_handle);
    if (error != 0)
        m_handle = -1;
    m_inUse = error == ShareRefused;
}

TableExclusion::~TableExclusion()
{
    if (m_handle >= 0)
        CurrentFileSystem().Close(m_handle);
}

bool IsTableOpen(TableHandle handle) { return IsRegistered(handle) && handle->signature == OpenTableSignature; }

int32_t RecordLength(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    return op.Ok() ? op.Table().dataHeader.recordLength : 0;
}

int TableKeyCount(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    return op.Ok() ? op.Table().KeyCount() : 0;
}

int32_t RecordSlots(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    return op.Ok() ? op.Table().dataHeader.highestRecord + 1 : 0;
}

std::string TableName(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    return op.Ok() ? op.Table().name : std::string();
}

} // namespace zeb::engine
