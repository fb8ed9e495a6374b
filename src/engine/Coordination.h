#pragma once
// The coordination file: the data file's name with the extension DIA. It lets several stations
// (copies of the program, on one machine or several) share a table, and holds the undo log of
// safe mode. Integers little-endian.
//
//   OFFSET           SIZE           DESCRIPTION
//        0              1           written (0) when the file is created; not significant
//        1              2           2000 while station slots follow (the network state); in
//                                   safe mode, while a station holds the table lock, the undo
//                                   log runs from here to the end of the file (UndoLog.h)
//        3   (stations + 1) * m     station slots, slot s at 3 + s * m; slot 0 is never given
//                                   to a station of a network engine (a single-user engine
//                                   uses slot 0 as its own and has no other)
//   0x7FFFFFFF - s          1       station byte of station s: never written, locked by the
//                                   station while it has the table open
//
// Slot length m = ((KeyCount + 1) >> 3) + 1 bytes. A slot is a bit set of what other stations
// changed since the slot's owner last released a table lock: bit 0 the data header, bit k
// (1..KeyCount) key k; bit i lies in byte i >> 3 with the value 1 << (i & 7). A network engine
// keeps 50 stations, so the file is normally 3 + 51 * m bytes long (54 for one key).
//
// File states, worked out when a table is opened:
//   clean           exactly 1 byte: nothing pending, no slots
//   active          2000 at offset 1 and a whole number of slots after it, more than one with
//                   network (exactly one in a single-user engine): other stations may be at work
//   needs recovery  anything else: a station stopped inside a safe-mode change; its undo log
//                   is replayed before the table is used
//
// Regions locked (all on the coordination file, see RegionLocks.h for the waits):
//   byte 3                      open guard: held while a station opens the table (long)
//   3 .. 3 + payload - 1        table lock: every slot, so it waits for every read lock (long)
//   3 + s * m .. + m - 1        read lock of station s: its own slot (short)
//   0x7FFFFFFF - s              station byte of station s (one attempt)
//   0x7FFF0001 .. 0x7FFFFFFF    station test: free only when no station holds its byte (one
//                               attempt, released at once)
//   3 .. 3 + 663 - 1            a reader (read-only, no coordination, beside network
//                               stations): a shared lock over the open guard and every slot,
//                               held while it has the table open; no station opens or changes
//                               the table meanwhile (long)
// Record locks lie in the data file: the first 4 bytes of the record (Sharing.h).

#include "engine/TableState.h"

#include <cstdint>
#include <vector>

namespace zeb::engine {

namespace coordination {
inline constexpr uint16_t SlotsTag = 2000;
inline constexpr int64_t TagOffset = 1;
inline constexpr int64_t SlotsOffset = 3;
inline constexpr int64_t OpenGuardOffset = 3;
inline constexpr int64_t StationByteBase = 0x7FFFFFFF;
inline constexpr int64_t StationTestOffset = 0x7FFF0001;
inline constexpr int64_t StationTestLength = 65535;
inline constexpr int NetworkStations = 50;
// A reader's region: the open guard and every slot of the longest slots there can be (101 keys
// and data header: 13 bytes each), so that it covers every table lock whatever the key count.
inline constexpr int64_t ReaderRegionLength = (((100 + 1) >> 3) + 1) * (NetworkStations + 1);
} // namespace coordination

inline int SlotLength(int keyCount) { return ((keyCount + 1) >> 3) + 1; }

enum class CoordinationState { Clean, Active, NeedsRecovery };

// The state of the table's open coordination file. `withNetwork`: whether the engine shares
// the table with other stations (then an active file has more than one slot).
bool ReadCoordinationState(TableState& table, int slotLength, bool withNetwork, CoordinationState& state);

// Sets up the network data's slot geometry for the table (station not taken yet).
void SetSlotGeometry(NetworkData& network, int keyCount, int stations);

// Reads the tag and the station slots as far as the file holds them. `tagPresent` is false when
// offset 1 does not hold 2000 (a lock period of safe mode, or a station stopped inside one);
// `slots` gets the payload's bytes, zeros where the file ends early.
bool ReadStationSlots(TableState& table, bool& tagPresent, std::vector<uint8_t>& slots);
// Reads the tag and this station's own slot only.
bool ReadOwnSlot(TableState& table, bool& tagPresent, std::vector<uint8_t>& slot);
// Writes 2000 at offset 1 followed by the slots (one write). With `cut`, the file is cut after
// them when it is longer (a replayed log or a file of another shape may have been there); an
// unlock, which writes over the lock period's empty log or the slots it read, needs no cut.
bool WriteStationSlots(TableState& table, const std::vector<uint8_t>& slots, bool cut = true);
// The slots of a fresh start: this station's zero, every other one all ones (reload everything).
std::vector<uint8_t> FreshSlots(const NetworkData& network);

// Takes a free station number: from a random start down to 1, then from the top, one attempt
// each at the station byte. 10306 when all are taken.
bool TakeStationNumber(TableState& table);
bool ReleaseStationNumber(TableState& table);
// Whether no station holds its station byte (one attempt at the whole station-byte range,
// given back at once).
bool NoStationPresent(TableState& table);

// Whether a station other than this one holds its station byte (one attempt at the bytes below
// and above this station's own, given back at once). For a table with a station number.
bool OtherStationsPresent(TableState& table);

// The random first station number to try (1..maximum). Tests may fix it; nullptr restores the
// random choice.
using StationChooser = int (*)(int maximum);
void SetStationChooser(StationChooser chooser);

} // namespace zeb::engine
