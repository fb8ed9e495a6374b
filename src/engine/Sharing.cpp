#include "engine/Sharing.h"

#include "engine/Coordination.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/IndexFile.h"
#include "engine/Lifecycle.h"
#include "engine/RegionLocks.h"
#include "engine/UndoLog.h"

#include <algorithm>
#include <new>

namespace zeb::engine {

namespace {

using namespace coordination;

bool BitSet(const std::vector<uint8_t>& bits, int i)
{
    size_t byte = static_cast<size_t>(i >> 3);
    return byte < bits.size() && (bits[byte] & (1 << (i & 7))) != 0;
}

void SetBit(std::vector<uint8_t>& bits, int i) { bits[static_cast<size_t>(i >> 3)] |= static_cast<uint8_t>(1 << (i & 7)); }

int64_t OwnSlotOffset(const NetworkData& network)
{
    return SlotsOffset + static_cast<int64_t>(network.station) * network.slotLength;
}

UndoLog* TableUndoLog(TableState& table) { return dynamic_cast<UndoLog*>(table.undoLog.get()); }

// Reads again what the slot says other stations changed: bit 0 the data header, bit k key k's
// header; a changed key's cached pages are forgotten and its cursor must find its place again.
bool TakeInAnnouncements(TableState& table, const std::vector<uint8_t>& slot)
{
    if (BitSet(slot, 0) && !RereadDataHeader(table))
        return false;
    for (int k = 1; k <= table.KeyCount(); ++k) {
        if (!BitSet(slot, k))
            continue;
        Cache().DropKey(table, k);
        if (!RereadKeyHeader(table, k))
            return false;
    }
    return true;
}

// A station stopped inside a safe-mode change (its undo log is where the slots should be):
// the log is replayed, and every other station must reload everything.
bool Recover(TableState& table)
{
    if (!ReplayUndoLog(table))
        return false;
    if (UndoLog* log = TableUndoLog(table))
        log->LogFileEmpty(true);
    return true;
}

// Locks the slots of every other station (and slot 0) with one attempt each; the ranges around
// this station's own slot. `taken` tells which to give back.
bool LockOtherSlots(TableState& table, bool taken[2])
{
    const NetworkData& network = *table.network;
    const int64_t own = OwnSlotOffset(network);
    const int64_t end = SlotsOffset + network.payload;
    const int64_t ranges[2][2] = {{SlotsOffset, own - SlotsOffset}, {own + network.slotLength, end - own - network.slotLength}};
    for (int i = 0; i < 2; ++i) {
        taken[i] = false;
        if (ranges[i][1] <= 0)
            continue;
        if (!LockRegionOnce(table.coordination, ranges[i][0], ranges[i][1]))
            return false;
        taken[i] = true;
    }
    return true;
}

void UnlockOtherSlots(TableState& table, const bool taken[2])
{
    const NetworkData& network = *table.network;
    const int64_t own = OwnSlotOffset(network);
    const int64_t end = SlotsOffset + network.payload;
    if (taken[0])
        UnlockRegion(table.coordination, SlotsOffset, own - SlotsOffset);
    if (taken[1])
        UnlockRegion(table.coordination, own + network.slotLength, end - own - network.slotLength);
}

void BeginLockPeriod(TableState& table)
{
    // Records read ahead before are as old as the lock period that read them.
    table.readAhead.Drop();
    table.network->tableLocked = true;
    table.dataHeader.changedHere = false;
    for (KeyDescriptor& key : table.keys)
        key.changedHere = false;
}

// The table lock's steps 3 and 4 (see the diagram in Sharing.h), with the region held.
bool EnterLockPeriod(TableState& table)
{
    NetworkData& network = *table.network;
    bool tagPresent = false;
    std::vector<uint8_t> slots;
    if (!ReadStationSlots(table, tagPresent, slots))
        return false;
    if (tagPresent) {
        std::vector<uint8_t> own(slots.begin() + static_cast<std::ptrdiff_t>(network.station) * network.slotLength,
            slots.begin() + static_cast<std::ptrdiff_t>(network.station + 1) * network.slotLength);
        if (!TakeInAnnouncements(table, own))
            return false;
    } else {
        if (!Recover(table))
            return false;
        slots = FreshSlots(network);
        // Without safe mode the slots are written again now; with it the undo log of this lock
        // period takes their place and the unlock writes them.
        if (!table.options.safeMode && !WriteStationSlots(table, slots))
            return false;
    }
    if (table.options.safeMode) {
        // The slots are carried over the lock period in memory and written back at the unlock
        // with what this station changed; the undo log of the lock period goes where they were.
        network.slots = std::move(slots);
        if (UndoLog* log = TableUndoLog(table))
            log->LockPeriodBegins(tagPresent);
    }
    return true;
}

// The descriptors this station changed in the lock period, as a slot's bit set.
std::vector<uint8_t> ChangedBits(const TableState& table)
{
    std::vector<uint8_t> bits(static_cast<size_t>(table.network->slotLength), 0);
    if (table.dataHeader.changedHere || table.dataHeader.headerDirty)
        SetBit(bits, 0);
    for (int k = 1; k <= table.KeyCount(); ++k) {
        const KeyDescriptor& key = table.keys[static_cast<size_t>(k - 1)];
        if (key.changedHere || key.headerDirty)
            SetBit(bits, k);
    }
    return bits;
}

// Writes the slots back: this station's cleared, every other one with the bits added.
bool Announce(TableState& table, const std::vector<uint8_t>& bits, bool everything)
{
    NetworkData& network = *table.network;
    std::vector<uint8_t> slots;
    if (everything) {
        slots.assign(static_cast<size_t>(network.payload), 0xFF);
    } else if (table.options.safeMode) {
        slots = network.slots;
        slots.resize(static_cast<size_t>(network.payload), 0xFF);
    } else {
        bool tagPresent = false;
        if (!ReadStationSlots(table, tagPresent, slots))
            return false;
        if (!tagPresent)
            slots.assign(static_cast<size_t>(network.payload), 0xFF);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] |= bits[i % bits.size()];
    std::fill_n(slots.begin() + static_cast<std::ptrdiff_t>(network.station) * network.slotLength, network.slotLength, 0);
    if (!WriteStationSlots(table, slots, false))
        return false;
    if (UndoLog* log = TableUndoLog(table))
        log->LogFileEmpty(false);
    return true;
}

// In safe mode: the file still holds the slots as the lock found them, this station changed
// nothing, and its own slot held nothing (so there is nothing to clear).
bool NothingToAnnounce(TableState& table, const std::vector<uint8_t>& bits, bool everything)
{
    const UndoLog* log = TableUndoLog(table);
    if (!table.options.safeMode || !log || log->FileChanged() || everything)
        return false;
    if (std::any_of(bits.begin(), bits.end(), [](uint8_t b) { return b != 0; }))
        return false;
    const NetworkData& network = *table.network;
    const size_t own = static_cast<size_t>(network.station) * static_cast<size_t>(network.slotLength);
    if (network.slots.size() < own + static_cast<size_t>(network.slotLength))
        return false;
    return std::all_of(network.slots.begin() + static_cast<std::ptrdiff_t>(own),
        network.slots.begin() + static_cast<std::ptrdiff_t>(own + network.slotLength), [](uint8_t b) { return b == 0; });
}

bool RecordLocked(const NetworkData& network, int32_t record)
{
    return std::find(network.lockedRecords.begin(), network.lockedRecords.end(), record) != network.lockedRecords.end();
}

int64_t RecordLockOffset(const TableState& table, int32_t record) { return SlotOffset(table, record); }

} // namespace

bool TakeReadLock(TableState& table)
{
    NetworkData& network = *table.network;
    const int64_t own = OwnSlotOffset(network);
    if (!LockRegion(table.coordination, own, network.slotLength, LockTiming::Step, LockTiming::Short))
        return status::Fail(Code::FileSystemError);
    bool tagPresent = false;
    std::vector<uint8_t> slot;
    bool done = ReadOwnSlot(table, tagPresent, slot);
    if (done && tagPresent) {
        done = TakeInAnnouncements(table, slot);
    } else if (done) {
        // Recovery under a read lock needs every other slot too: no other station may be
        // reading or changing the table meanwhile.
        bool taken[2] = {false, false};
        if (!LockOtherSlots(table, taken))
            done = status::Fail(Code::TableLockRefused);
        else
            done = Recover(table) && WriteStationSlots(table, FreshSlots(network));
        UnlockOtherSlots(table, taken);
    }
    if (!done) {
        UnlockRegion(table.coordination, own, network.slotLength);
        return false;
    }
    network.readLocked = true;
    return true;
}

bool ReleaseReadLock(TableState& table)
{
    NetworkData& network = *table.network;
    network.readLocked = false;
    return UnlockRegion(table.coordination, OwnSlotOffset(network), network.slotLength);
}

void LockTable(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!table.network || table.network->tableLocked)
        return;
    NetworkData& network = *table.network;
    if (!network.coordination) {
        BeginLockPeriod(table);
        return;
    }
    if (network.readLocked && !ReleaseReadLock(table)) {
        status::Fail(Code::TableUnlockFailed);
        return;
    }
    if (!LockRegion(table.coordination, SlotsOffset, network.payload, LockTiming::Step, LockTiming::Long)) {
        status::Fail(Code::TableLockRefused);
        return;
    }
    if (!EnterLockPeriod(table)) {
        UnlockRegion(table.coordination, SlotsOffset, network.payload);
        return;
    }
    BeginLockPeriod(table);
}

void UnlockTable(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!table.network)
        return;
    NetworkData& network = *table.network;
    if (!network.tableLocked) {
        if (network.readLocked && !ReleaseReadLock(table))
            status::Fail(Code::TableUnlockFailed);
        return;
    }

    // A transaction still open is not committed by the unlock: what it changed is put back.
    EndOpenTransaction(table, false);
    // 1. Commit. In safe mode every operation has committed itself already.
    std::vector<uint8_t> bits(static_cast<size_t>(network.slotLength), 0);
    bool everything = false;
    if (!table.options.readOnly) {
        bits = ChangedBits(table);
        if (!table.options.safeMode && table.modified && !CommitTableChanges(table))
            table.damaged = true; // half written: the table stays marked in use
        // A change that failed half-way without an undo log may have changed pages whose
        // headers did not change: everybody reads everything again.
        everything = table.damaged;
    }
    // A change whose rollback failed must be put back before the slots replace its log; when
    // that fails too, the log stays where the slots would go, and the next station to lock or
    // read-lock (this one included) replays it.
    bool announce = true;
    if (UndoLog* log = TableUndoLog(table); log && log->MustReplay() && !log->ReplayNow(table)) {
        log->GiveUpReplay();
        Cache().DropTable(table);
        announce = false;
    }
    // 2. Announce, 3. flush (single-user engine), 4. give the lock back. The lock is given back
    // even when a step before failed: a station that kept it would stop every other one. A
    // lock period that changed nothing and found nothing announced to this station leaves the
    // slots as they are.
    if (network.coordination) {
        if (announce && !NothingToAnnounce(table, bits, everything) && Announce(table, bits, everything) && !table.options.network)
            FileFlush(table.coordination, false);
        if (!UnlockRegion(table.coordination, SlotsOffset, network.payload))
            status::Fail(Code::TableUnlockFailed);
    }
    network.tableLocked = false;
    network.slots.clear();
    table.readAhead.Drop();
    if (!table.damaged)
        table.modified = false;
}

void LockRecord(TableHandle handle, int32_t recordNumber)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!table.network || RecordLocked(*table.network, recordNumber))
        return;
    NetworkData& network = *table.network;
    try {
        if (network.lockedRecords.size() == network.lockedRecords.capacity())
            network.lockedRecords.reserve(network.lockedRecords.size() + 4);
        network.lockedRecords.push_back(recordNumber);
    } catch (const std::bad_alloc&) {
        status::Fail(Code::NoMemoryForRecordLocks);
        return;
    }
    if (!LockRegion(table.data, RecordLockOffset(table, recordNumber), 4, LockTiming::Step, LockTiming::Short)) {
        network.lockedRecords.pop_back();
        status::Fail(Code::RecordLockRefused);
    }
    // Another station may have changed records while this one read ahead.
    table.readAhead.Drop();
}

void UnlockRecord(TableHandle handle, int32_t recordNumber)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!table.network || !RecordLocked(*table.network, recordNumber))
        return;
    auto& records = table.network->lockedRecords;
    records.erase(std::find(records.begin(), records.end(), recordNumber));
    if (!UnlockRegion(table.data, RecordLockOffset(table, recordNumber), 4))
        status::Fail(Code::RecordUnlockFailed);
}

namespace {

bool UnlockEveryRecord(TableState& table)
{
    auto& records = table.network->lockedRecords;
    while (!records.empty()) {
        int32_t record = records.back();
        records.pop_back();
        if (!UnlockRegion(table.data, RecordLockOffset(table, record), 4))
            return false;
    }
    return true;
}

} // namespace

void UnlockAllRecords(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (table.network && !UnlockEveryRecord(table))
        status::Fail(Code::RecordUnlockFailed);
}

bool KeyChangedElsewhere(TableHandle handle, int keyNumber)
{
    TableOperation op(handle, Needs::Key, keyNumber);
    if (!op.Ok())
        return false;
    TableState& table = op.Table();
    if (!table.network || !table.network->coordination || table.network->tableLocked || table.network->readLocked)
        return false;
    NetworkData& network = *table.network;
    // One attempt: this is polled while the program is idle, and must not make it wait while
    // another station holds the table lock; the next poll looks again.
    const int64_t own = OwnSlotOffset(network);
    if (!LockRegionOnce(table.coordination, own, network.slotLength))
        return false;
    bool tagPresent = false;
    std::vector<uint8_t> slot;
    bool changed = ReadOwnSlot(table, tagPresent, slot) && tagPresent && BitSet(slot, keyNumber);
    if (!UnlockRegion(table.coordination, own, network.slotLength))
        status::Fail(Code::SlotUnlockFailed);
    return changed;
}

bool TableOpenElsewhere(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return false;
    TableState& table = op.Table();
    return table.network && table.network->coordination && table.network->station != 0 && OtherStationsPresent(table);
}

bool ReleaseLocksForClose(TableState& table)
{
    NetworkData& network = *table.network;
    if (!UnlockEveryRecord(table))
        return status::Fail(Code::CloseUnlockRecordFailed);
    if (!network.tableLocked && !network.readLocked && network.coordination && !table.options.readOnly
        && !table.options.safeMode && table.modified) {
        TableHandle handle = &table;
        LockTable(handle);
        if (!status::Ok()) {
            status::Remap(Code::CloseUnlockTableFailed);
            return false;
        }
    }
    if (network.tableLocked || network.readLocked) {
        TableHandle handle = &table;
        UnlockTable(handle);
        if (!status::Ok()) {
            status::Remap(Code::CloseUnlockTableFailed);
            return false;
        }
    }
    return true;
}

} // namespace zeb::engine
