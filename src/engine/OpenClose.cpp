// Opening and closing tables.
//
// OpenTable (name, read-only, network, safe mode, no-coordination), in twelve steps; a failure at
// any step undoes the steps before it in reverse and reports the first failure's code:
//   1. No-coordination forces read-only; read-only forces safe mode off. Network applies only
//      in a network engine. The coordination file is needed with network and coordination, or
//      without network in safe mode.
//   2. Open the coordination file (shared with network, waiting while another station
//      creates it). Missing and needed: refused on a read-only open (10440), otherwise
//      created with its 1 byte, closed and opened again.
//   3. Network with coordination: take the open guard (long lock on byte 3; 10355).
//   4. Open the data file (shared with network), read its header (more than 100 keys 10060),
//      open the index file and read every key header (unusable 10010), refuse a table marked
//      in use (10010), put the handle on the open list.
//      A reader (read-only and no coordination, with network in a network engine: a station
//      whose user may only read the files) takes a shared lock over the open guard and every
//      slot instead, waiting as for a long lock (10330), and keeps it until the table is closed:
//      no station can open or change the table while the reader reads it without locks.
//   5. Work out the coordination file's state (Coordination.h). A read-only open refuses a
//      file that is needed or not clean (10440); a reader accepts an active one (stations may
//      have the table open, but none is changing it), never one that needs recovery.
//   6. Not active, network with coordination: no station may be at work. Either no station is
//      present, or (a station stopped inside a change while others had the table open) none
//      holds a lock on its slot: every slot is locked for the rest of the open, as a table lock
//      would. Otherwise 10360.
//   7. Network requested: create the network data; with network and coordination take a
//      station number (10306).
//   8. Needs recovery: replay the undo log.
//   9. Network requested, and clean or recovered: write the station slots (this station's
//      zero, every other one all ones).
//  10. Give the open guard back (10342).
//  11. A coordination file that is not needed is closed (a reader keeps it for its lock), and
//      deleted when the open is read-write and the file existed before.
//  12. Safe mode gets its undo log; the handle becomes valid.
//
// The state is read from the file once the open guard is held, so that a station that
// created the file and one that found it created agree on it. A coordination file created by
// a failed open is deleted only when no other handle holds it (another station may have
// opened the new file in the meantime).
//
// CloseTable: a transaction left open is rolled back; with network data the record locks are given up (10323) and a held table or read
// lock released as UnlockTable does (10322); a table changed outside the table lock and not in
// safe mode is committed under a short table lock. Without network and without safe mode a
// read-write table writes its dirty pages and headers with InUse 0. Then the station number is
// given back, the files closed, the buffers dropped and the handle taken off the list (10160
// when any of these failed; all are still attempted).

#include "engine/Coordination.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/IndexFile.h"
#include "engine/Lifecycle.h"
#include "engine/RegionLocks.h"
#include "engine/Sharing.h"
#include "engine/UndoLog.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zeb::engine {

namespace {

// What an open has done so far, for undoing it.
struct OpenProgress {
    std::unique_ptr<TableState> table;
    bool coordinationCreated = false;
    bool coordinationExisted = false;
    bool guardHeld = false;
    bool slotsHeld = false; // every station slot, for a recovery while idle stations are present
    int64_t slotsEnd = 0;
    bool registered = false;
};

void ReleaseSlots(TableState& table, OpenProgress& progress)
{
    if (!progress.slotsHeld)
        return;
    progress.slotsHeld = false;
    UnlockRegion(table.coordination, coordination::OpenGuardOffset + 1, progress.slotsEnd - coordination::OpenGuardOffset - 1);
}

// Deletes a coordination file this open created, but only while no other handle has it open:
// an exclusive open proves that, and holding it keeps others out until the name is gone.
void DeleteCreatedCoordination(const std::string& path)
{
    FileSystem& fs = CurrentFileSystem();
    FileSystem::Handle handle = -1;
    if (fs.Open(path, Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, handle) != 0)
        return;
    int64_t size = 0;
    if (fs.Size(handle, size) == 0 && size <= 1)
        fs.Delete(path);
    fs.Close(handle);
}

void Undo(OpenProgress& progress)
{
    TableState& table = *progress.table;
    if (table.network && table.network->station != 0)
        ReleaseStationNumber(table);
    ReleaseSlots(table, progress);
    if (progress.guardHeld)
        UnlockRegion(table.coordination, coordination::OpenGuardOffset, 1);
    if (progress.registered) {
        auto& open = Engine().openTables;
        open.erase(std::remove(open.begin(), open.end(), progress.table.get()), open.end());
    }
    Cache().DropTable(table);
    for (DiskFile* file : {&table.coordination, &table.index, &table.data}) {
        if (file->IsOpen()) {
            // Closing after a failure must not replace the failure's code.
            FileSystem::Handle handle = file->handle;
            ForgetRegionLocks(handle);
            CurrentFileSystem().Close(handle);
            file->handle = -1;
        }
    }
    if (progress.coordinationCreated)
        DeleteCreatedCoordination(table.files.coordination);
}

// The coordination file as it exists. A station that creates the file holds it exclusively
// until it has written its one byte: a shared open waits for that as for a long lock, instead
// of failing because two stations opened the table at the same moment.
bool OpenExistingCoordination(TableState& table, Access access, Share share)
{
    if (share == Share::Shared)
        return FileOpenSharedWaiting(table.files.coordination, access, table.coordination, LockTiming::Step, LockTiming::Long);
    return FileOpen(table.files.coordination, access, share, Disposition::OpenExisting, table.coordination);
}

// Step 2: the coordination file, opened or created.
bool OpenCoordination(OpenProgress& progress, Access access, Share share, bool needed)
{
    TableState& table = *progress.table;
    if (OpenExistingCoordination(table, access, share)) {
        progress.coordinationExisted = true;
        return true;
    }
    if (Status().code != Code::FileNotFound)
        return false;
    status::Clear();
    if (!needed)
        return true;
    if (table.options.readOnly)
        return status::Fail(Code::ReadOnlyOpenRefused);
    // A table whose data file is missing gets no coordination file left behind.
    if (!FileExists(table.files.data)) {
        status::RecordOsFailure(OsOperation::Open, ENOENT);
        return status::Fail(Code::FileNotFound);
    }
    // Created exclusively: a station that created the file in the meantime and has it open
    // keeps it (the create is refused before anything is cut), and the file is opened again.
    DiskFile created;
    const uint8_t zero = 0;
    if (!FileOpen(table.files.coordination, Access::ReadWrite, Share::Exclusive, Disposition::CreateAlways, created)) {
        // Any other refusal (a folder the user may not write, for one) is the open's failure.
        if (Status().systemError != static_cast<uint32_t>(ShareRefused))
            return false;
        status::Clear();
        if (!OpenExistingCoordination(table, access, share))
            return false;
        progress.coordinationExisted = true;
        return true;
    }
    progress.coordinationCreated = true;
    bool written = FileWrite(created, 0, &zero, 1);
    bool closed = FileClose(created);
    return written && closed
        && OpenExistingCoordination(table, access, share);
}

// Step 4: data file, index file, the open list. `acceptInUse`: the reindex opens the table it
// is repairing.
bool OpenDataAndIndex(OpenProgress& progress, Access access, Share share, bool acceptInUse)
{
    TableState& table = *progress.table;
    if (!FileOpen(table.files.data, access, share, Disposition::OpenExisting, table.data))
        return false;
    uint8_t inUse = 0;
    if (!ReadDataHeader(table.data, table.dataHeader, inUse))
        return false;
    if (table.dataHeader.keyCount > MaxKeys)
        return status::Fail(Code::HeaderTooManyKeys);
    if (table.dataHeader.recordLength < MinRecordLength)
        return status::Fail(Code::MustRebuild);
    if (table.dataHeader.keyCount > 0) {
        bool indexOk = FileOpen(table.files.index, access, share, Disposition::OpenExisting, table.index)
            && ReadKeyHeaders(table.index, table.dataHeader.keyCount, table.keys, table.rowWidth, table.rowsPresent);
        if (!indexOk) {
            // The index can be rebuilt from the data file; only a lack of handles is passed on.
            if (Status().code != Code::TooManyOpenFiles)
                status::Remap(Code::MustRebuild);
            return false;
        }
    }
    if (inUse == 1 && !acceptInUse)
        return status::Fail(Code::MustRebuild);
    try {
        Engine().openTables.push_back(&table);
    } catch (const std::bad_alloc&) {
        return status::Fail(Code::NoMemoryForOpenTable);
    }
    progress.registered = true;
    return true;
}

bool OpenSteps(OpenProgress& progress, bool network, bool noCoordination, bool acceptInUse)
{
    TableState& table = *progress.table;
    const EngineState& engine = Engine();
    const bool readOnly = table.options.readOnly;
    const bool safeMode = table.options.safeMode;
    const bool withNetwork = network && engine.mode == NetworkMode;
    const bool needed = withNetwork ? !noCoordination : safeMode;
    const bool coordinated = withNetwork && !noCoordination;
    const bool reader = readOnly && withNetwork && noCoordination;
    table.options.network = withNetwork;
    const Access access = readOnly ? Access::ReadOnly : Access::ReadWrite;
    const Share share = withNetwork ? Share::Shared : Share::Exclusive;

    // 2. Coordination file.
    if (!OpenCoordination(progress, access, share, needed))
        return false;
    // 3. Open guard.
    if (coordinated) {
        if (!LockRegion(table.coordination, coordination::OpenGuardOffset, 1, LockTiming::Step, LockTiming::Long))
            return status::Fail(Code::OpenGuardRefused);
        progress.guardHeld = true;
    }
    if (reader && table.coordination.IsOpen()
        && !LockRegion(table.coordination, coordination::OpenGuardOffset, coordination::ReaderRegionLength, LockTiming::Step,
            LockTiming::Long))
        return status::Fail(Code::TableLockRefused);
    // 4. Data and index files.
    if (!OpenDataAndIndex(progress, access, share, acceptInUse))
        return false;
    // 5. State of the coordination file.
    const int slotLength = SlotLength(table.KeyCount());
    CoordinationState state = CoordinationState::Clean;
    if (table.coordination.IsOpen()) {
        if (!ReadCoordinationState(table, slotLength, withNetwork, state))
            return false;
        const bool readable = state == CoordinationState::Clean || (reader && state == CoordinationState::Active);
        if (readOnly && (needed || !readable))
            return status::Fail(Code::ReadOnlyOpenRefused);
    }
    // 6. Nobody else may be at work when the file is to be initialised or recovered. Stations
    // that are present but idle hold no slot: with every slot locked (the open guard holds
    // byte 3 already) they can neither read nor change the table until the open is done, and
    // the fresh slots tell them to read everything again. Without this, a station that stopped
    // inside a change would keep every other station from opening the table until one of
    // those present happened to read it.
    if (coordinated && state != CoordinationState::Active && !NoStationPresent(table)) {
        const int64_t slotsEnd = coordination::SlotsOffset + static_cast<int64_t>(slotLength) * (engine.maxStations + 1);
        if (!LockRegionOnce(table.coordination, coordination::OpenGuardOffset + 1, slotsEnd - coordination::OpenGuardOffset - 1))
            return status::Fail(Code::RecoveryWhileActive);
        progress.slotsHeld = true;
        progress.slotsEnd = slotsEnd;
    }
    // 7. Network data and station number.
    if (network) {
        try {
            table.network = std::make_unique<NetworkData>();
        } catch (const std::bad_alloc&) {
            return status::Fail(Code::NoMemoryForNetworkData);
        }
        SetSlotGeometry(*table.network, table.KeyCount(), engine.maxStations);
        table.network->coordination = coordinated || (needed && table.coordination.IsOpen());
        if (coordinated && !TakeStationNumber(table))
            return false;
    }
    // 8. Recovery.
    if (state == CoordinationState::NeedsRecovery && !ReplayUndoLog(table))
        return false;
    // 9. Fresh slots.
    if (network && needed && state != CoordinationState::Active && !WriteStationSlots(table, FreshSlots(*table.network)))
        return false;
    // 10. Open guard given back (and the slots, when they were taken for a recovery).
    ReleaseSlots(table, progress);
    if (progress.guardHeld) {
        progress.guardHeld = false;
        if (!UnlockRegion(table.coordination, coordination::OpenGuardOffset, 1))
            return status::Fail(Code::OpenGuardUnlockFailed);
    }
    // 11. A coordination file that is not needed goes.
    if (table.coordination.IsOpen() && !needed && !reader) {
        if (!FileClose(table.coordination))
            return false;
        if (!readOnly && progress.coordinationExisted && !FileDelete(table.files.coordination))
            return false;
    }
    // 12. Undo log.
    if (safeMode) {
        try {
            table.undoLog = std::make_unique<UndoLog>(!withNetwork);
        } catch (const std::bad_alloc&) {
            return status::Fail(Code::NoMemoryForOpenTable);
        }
        table.journal = table.undoLog.get();
    }
    return true;
}

} // namespace

namespace {

void Open(TableHandle& handle, const std::string& name, bool readOnly, bool network, bool safeMode, bool noCoordination,
    bool acceptInUse)
{
    handle = nullptr;
    if (!BeginGlobalOperation())
        return;
    // 1. The switches.
    if (noCoordination)
        readOnly = true;
    if (readOnly)
        safeMode = false;

    OpenProgress progress;
    try {
        progress.table = std::make_unique<TableState>();
    } catch (const std::bad_alloc&) {
        status::Fail(Code::NoMemoryForOpenTable);
        return;
    }
    TableState& table = *progress.table;
    if (!TableFileNames(name, table.files))
        return;
    table.files.data = ExistingCaseVariant(table.files.data);
    table.files.index = ExistingCaseVariant(table.files.index);
    table.files.coordination = ExistingCaseVariant(table.files.coordination);
    table.name = name;
    table.options.readOnly = readOnly;
    table.options.safeMode = safeMode;
    table.options.noCoordination = noCoordination;

    if (!OpenSteps(progress, network, noCoordination, acceptInUse)) {
        Undo(progress);
        return;
    }
    table.signature = OpenTableSignature;
    handle = progress.table.release();
}

} // namespace

void OpenTable(TableHandle& handle, const std::string& name, bool readOnly, bool network, bool safeMode,
    bool noCoordination)
{
    Open(handle, name, readOnly, network, safeMode, noCoordination, false);
}

void OpenTableBeingRebuilt(TableHandle& handle, const std::string& name)
{
    Open(handle, name, false, false, false, false, true);
}

bool CloseOpenTable(TableState& table)
{
    // A transaction left open is put back (a shared table does it as its lock is given up).
    if (!table.network && !EndOpenTransaction(table, false))
        return false;
    if (table.network && !ReleaseLocksForClose(table))
        return false;
    // A table without network commits at the close; one with network data and no coordination
    // file has no table lock that would have committed its changes.
    const bool commit = !table.options.readOnly && !table.options.safeMode
        && (!table.network || (!table.network->coordination && table.modified));
    if (commit && !CommitTableChanges(table))
        return false;
    return ReleaseTable(&table);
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

} // namespace zeb::engine
