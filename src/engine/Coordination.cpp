/*
 * Works the coordination file through which stations share a table: it classifies the file's state
 * by size and tag, reads and writes the tag with the slots, and takes, gives back and probes
 * station numbers by one-attempt locks on per-station bytes. SetSlotGeometry must fill the slot
 * length, payload and maximum station first; ReadOwnSlot and OtherStationsPresent also need a
 * station number already taken.
 */
#include "engine/Coordination.h"

#include "engine/Bytes.h"
#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/RegionLocks.h"

#include <algorithm>
#include <random>
#include <unistd.h>

namespace zeb::engine {

namespace {

int RandomStation(int maximum)
{
    // Seeded once and mixed with the process id, so stations started together are unlikely to
    // start at the same number.
    static std::mt19937 generator(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    return std::uniform_int_distribution<int>(1, maximum)(generator);
}

StationChooser g_chooser = RandomStation;

// Bytes count down from the base: station 1 lies at 0x7FFFFFFE, station 50 at 0x7FFFFFCD.
int64_t StationByte(int station) { return coordination::StationByteBase - station; }

} // namespace

bool ReadCoordinationState(TableState& table, int slotLength, bool withNetwork, CoordinationState& state)
{
    int64_t size = 0;
    if (!FileSize(table.coordination, size))
        return false;
    // A size that is neither 1 nor the tag plus whole slots stays NeedsRecovery.
    state = CoordinationState::NeedsRecovery;
    if (size == 1) {
        state = CoordinationState::Clean;
        return true;
    }
    if (size < coordination::SlotsOffset || (size - coordination::SlotsOffset) % slotLength != 0)
        return true;
    uint8_t tag[2];
    if (!FileRead(table.coordination, coordination::TagOffset, tag, sizeof tag))
        return false;
    int64_t slots = (size - coordination::SlotsOffset) / slotLength;
    // With one key (m = 1), a 54-byte file holds 51 slots: active for a network engine, not for a
    // single-user one.
    if (bytes::GetUInt16(tag) == coordination::SlotsTag && (withNetwork ? slots > 1 : slots == 1))
        state = CoordinationState::Active;
    return true;
}

void SetSlotGeometry(NetworkData& network, int keyCount, int stations)
{
    // One key and 50 stations give m = 1, payload 51 and maximum station 50; slot 0 is counted in
    // the payload but is not a station number.
    network.slotLength = SlotLength(keyCount);
    network.payload = network.slotLength * (stations + 1);
    network.maxStation = network.payload / network.slotLength - 1;
}

namespace {

// The tag and the slot bytes from `from` to `to` (offsets in the file), in one read from the
// start of the file; zeros where the file ends early.
bool ReadSlotBytes(TableState& table, int64_t from, int64_t to, bool& tagPresent, std::vector<uint8_t>& slots)
{
    std::vector<uint8_t> file(static_cast<size_t>(to), 0);
    size_t done = 0;
    if (!FileReadUpTo(table.coordination, 0, file.data(), file.size(), done))
        return false;
    // The tag counts only when the read reached offset 3; bytes past `done` are zeroed, so a short
    // file gives empty slots.
    tagPresent = done >= 3 && bytes::GetUInt16(file.data() + coordination::TagOffset) == coordination::SlotsTag;
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(done), file.end(), 0);
    slots.assign(file.begin() + from, file.end());
    return true;
}

} // namespace

bool ReadStationSlots(TableState& table, bool& tagPresent, std::vector<uint8_t>& slots)
{
    return ReadSlotBytes(table, coordination::SlotsOffset, coordination::SlotsOffset + table.network->payload, tagPresent, slots);
}

bool ReadOwnSlot(TableState& table, bool& tagPresent, std::vector<uint8_t>& slot)
{
    // The tag and the own slot lie close together: one read covers both.
    const NetworkData& network = *table.network;
    const int64_t slotAt = coordination::SlotsOffset + static_cast<int64_t>(network.station) * network.slotLength;
    return ReadSlotBytes(table, slotAt, slotAt + network.slotLength, tagPresent, slot);
}

bool WriteStationSlots(TableState& table, const std::vector<uint8_t>& slots, bool cut)
{
    std::vector<uint8_t> bytes(2 + slots.size());
    bytes::PutUInt16(bytes.data(), coordination::SlotsTag);
    std::copy(slots.begin(), slots.end(), bytes.begin() + 2);
    if (!FileWrite(table.coordination, coordination::TagOffset, bytes.data(), bytes.size()))
        return false;
    if (!cut)
        return true;
    const int64_t end = coordination::TagOffset + static_cast<int64_t>(bytes.size());
    int64_t size = 0;
    if (!FileSize(table.coordination, size))
        return false;
    // There is nothing to cut when the file ends at or before `end`; otherwise a zero-length write
    // there cuts it.
    return size <= end || FileWrite(table.coordination, end, nullptr, 0);
}

std::vector<uint8_t> FreshSlots(const NetworkData& network)
{
    std::vector<uint8_t> slots(static_cast<size_t>(network.payload), 0xFF);
    std::fill_n(slots.begin() + static_cast<std::ptrdiff_t>(network.station) * network.slotLength, network.slotLength, 0);
    return slots;
}

bool TakeStationNumber(TableState& table)
{
    NetworkData& network = *table.network;
    const int maximum = network.maxStation;
    // A chooser result outside 1..maximum falls back to 1; with maximum 0 no attempt is made and
    // the call fails.
    int station = maximum > 0 ? g_chooser(maximum) : 0;
    if (station < 1 || station > maximum)
        station = 1;
    for (int tried = 0; tried < maximum; ++tried) {
        if (LockRegionOnce(table.coordination, StationByte(station), 1)) {
            network.station = station;
            return true;
        }
        // With maximum 50 and a start of 3, it tries 3, 2, 1, 50, 49 … 4, each once.
        station = station == 1 ? maximum : station - 1;
    }
    return status::Fail(Code::NoStationNumber);
}

bool ReleaseStationNumber(TableState& table)
{
    NetworkData& network = *table.network;
    if (network.station == 0)
        return true;
    // The number is cleared before the unlock, so a failed unlock still leaves no station number.
    int station = network.station;
    network.station = 0;
    if (!UnlockRegion(table.coordination, StationByte(station), 1))
        return status::Fail(Code::SlotUnlockFailed);
    return true;
}

bool NoStationPresent(TableState& table)
{
    if (!LockRegionOnce(table.coordination, coordination::StationTestOffset, coordination::StationTestLength))
        return false;
    // The lock is given back at once; only its success matters.
    UnlockRegion(table.coordination, coordination::StationTestOffset, coordination::StationTestLength);
    return true;
}

bool OtherStationsPresent(TableState& table)
{
    const NetworkData& network = *table.network;
    const int64_t own = StationByte(network.station);
    const int64_t lowest = StationByte(network.maxStation);
    const int64_t highest = StationByte(1);
    // Bytes descend with the station number: the first range holds stations maximum down to own +
    // 1, the second own - 1 down to 1; for station 1 or the maximum, one range is empty.
    const int64_t ranges[2][2] = {{lowest, own - lowest}, {own + 1, highest - own}};
    for (const auto& range : ranges) {
        if (range[1] <= 0)
            continue;
        if (!LockRegionOnce(table.coordination, range[0], range[1]))
            return true;
        UnlockRegion(table.coordination, range[0], range[1]);
    }
    return false;
}

void SetStationChooser(StationChooser chooser) { g_chooser = chooser ? chooser : RandomStation; }

} // namespace zeb::engine
