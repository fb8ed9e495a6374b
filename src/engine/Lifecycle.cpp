#include "engine/Lifecycle.h"

#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/IndexFile.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zeb::engine {

namespace {

void DeleteQuietly(const std::string& path)
{
    CurrentFileSystem().Delete(ExistingCaseVariant(path));
}

bool CloseOpenTable(TableState& table)
{
    // A shared table gives up its record locks and its table or read lock here (10323, 10322).
    if (!table.options.readOnly && !table.network && !table.options.safeMode && !CommitTableChanges(table))
        return false;
    return ReleaseTable(&table);
}

} // namespace

bool CommitTableChanges(TableState& table)
{
    if (!Cache().WriteTable(table))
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
    engine.maxStations = mode == NetworkMode ? 50 : 0;
    engine.started = true;
}

void EngineExit()
{
    status::Reset();
    EngineState& engine = Engine();
    if (!engine.started) {
        status::Fail(Code::NotStarted);
        return;
    }
    std::vector<TableState*> tables = engine.openTables;
    for (TableState* table : tables) {
        if (!CloseOpenTable(*table) && IsRegistered(table))
            ReleaseTable(table);
    }
    engine.cache.Release();
    engine.started = false;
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
    if (!TableFileNames(name, files))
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
    if (!TableFileNames(name, files))
        return;
    DeleteQuietly(files.index);
    DeleteQuietly(files.coordination);
    FileDelete(ExistingCaseVariant(files.data));
}

void OpenTable(TableHandle& handle, const std::string& name, bool readOnly, bool network, bool safeMode,
    bool noCoordination)
{
    handle = nullptr;
    if (!BeginGlobalOperation())
        return;
    if (noCoordination)
        readOnly = true;
    if (readOnly)
        safeMode = false;
    // Shared use and safe mode need the coordination file, its locks and the undo log, which
    // this engine does not have yet: such opens are refused rather than run unprotected.
    if (network || safeMode) {
        status::Fail(Code::NetworkStartFailed);
        return;
    }

    std::unique_ptr<TableState> table;
    try {
        table = std::make_unique<TableState>();
    } catch (const std::bad_alloc&) {
        status::Fail(Code::NoMemoryForOpenTable);
        return;
    }
    if (!TableFileNames(name, table->files))
        return;
    table->files.data = ExistingCaseVariant(table->files.data);
    table->files.index = ExistingCaseVariant(table->files.index);
    table->files.coordination = ExistingCaseVariant(table->files.coordination);
    table->name = name;
    table->options.readOnly = readOnly;
    table->options.safeMode = safeMode;
    table->options.noCoordination = noCoordination;

    Access access = readOnly ? Access::ReadOnly : Access::ReadWrite;
    Share share = Share::Exclusive;
    auto fail = [&](int32_t code) {
        if (code)
            status::Fail(code);
        if (table->index.IsOpen())
            FileClose(table->index);
        if (table->data.IsOpen())
            FileClose(table->data);
    };

    if (!FileOpen(table->files.data, access, share, Disposition::OpenExisting, table->data))
        return;
    uint8_t inUse = 0;
    if (!ReadDataHeader(table->data, table->dataHeader, inUse))
        return fail(0);
    if (table->dataHeader.keyCount > MaxKeys)
        return fail(Code::HeaderTooManyKeys);
    if (table->dataHeader.recordLength < MinRecordLength)
        return fail(Code::MustRebuild);
    if (table->dataHeader.keyCount > 0) {
        bool indexOk = FileOpen(table->files.index, access, share, Disposition::OpenExisting, table->index)
            && ReadKeyHeaders(table->index, table->dataHeader.keyCount, table->keys, table->rowWidth, table->rowsPresent);
        if (!indexOk) {
            // The index can be rebuilt from the data file; only a lack of handles is passed on.
            if (Status().code != Code::TooManyOpenFiles)
                status::Remap(Code::MustRebuild);
            return fail(0);
        }
    }
    if (inUse == 1)
        return fail(Code::MustRebuild);

    try {
        Engine().openTables.push_back(table.get());
    } catch (const std::bad_alloc&) {
        return fail(Code::NoMemoryForOpenTable);
    }
    table->signature = OpenTableSignature;
    handle = table.release();
}

void CloseTable(TableHandle& handle)
{
    status::Reset();
    if (!Engine().started) {
        status::Fail(Code::NotStarted);
        return;
    }
    if (!IsRegistered(handle)) {
        status::Fail(Code::CloseNotOpen);
        return;
    }
    if (CloseOpenTable(*handle))
        handle = nullptr;
    else if (!IsRegistered(handle))
        handle = nullptr;
}

bool IsTableOpen(TableHandle handle) { return IsRegistered(handle) && handle->signature == OpenTableSignature; }

int32_t RecordLength(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    return op.Ok() ? op.Table().dataHeader.recordLength : 0;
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
