#pragma once
// The engine's process-wide state and the checks every public operation passes on entry and
// exit. One engine per process, called from one thread.

#include "engine/EngineTypes.h"
#include "engine/PageCache.h"
#include "engine/TableState.h"

#include <cstdint>
#include <vector>

namespace zeb::engine {

inline constexpr uint32_t OpenTableSignature = 0x5A454254;

struct EngineState {
    bool started = false;
    int mode = 0;        // 0 single-user, 2 network
    int maxStations = 0; // 50 in network mode
    std::vector<TableState*> openTables;
    PageCache cache;
};

EngineState& Engine();
inline PageCache& Cache() { return Engine().cache; }

bool IsRegistered(const TableState* table);

// What an operation needs from its table.
namespace Needs {
inline constexpr unsigned Nothing = 0;
inline constexpr unsigned Modify = 1;      // refused on a read-only table (10065)
inline constexpr unsigned TableLock = 2;   // refused on a shared table that is not locked (10398)
inline constexpr unsigned ReadShared = 4;  // reads structures other stations may change
inline constexpr unsigned Key = 8;         // works on the key given: 1..KeyCount (else 10164)
} // namespace Needs

// The entry check of an operation on a table, and on destruction its exit check:
//   entry: status reset; engine not started 10455; handle not open or not valid 10445; then as
//          the operation needs: 10065, 10398, key number 0 or above KeyCount 10164; a read of
//          a shared table that holds neither the table lock nor a read lock takes a temporary
//          read lock (Sharing.h), a refusal or file-system error reported as 10399;
//   exit:  on a read-only or shared table a file-system error (10140) is reported as 10397;
//          the temporary read lock is given back (10341 when that fails).
// A modifying operation on a table with an undo log ends it there too (commit, or roll back and
// report `rolledBackCode`). A modifying operation without an undo log that fails after it has
// begun to change the table marks the table damaged: its InUse flag then stays set on disk, so
// that the next open asks for a rebuild instead of trusting a half-changed index.
class TableOperation {
public:
    TableOperation(TableHandle handle, unsigned needs, int keyNumber = 0, int32_t rolledBackCode = 0);
    ~TableOperation();
    TableOperation(const TableOperation&) = delete;
    TableOperation& operator=(const TableOperation&) = delete;

    bool Ok() const { return m_table != nullptr; }
    TableState& Table() const { return *m_table; }
    // Called once the operation has changed something in memory or on disk.
    void Changing() { m_changing = true; }

private:
    TableState* m_table = nullptr;
    unsigned m_needs = 0;
    int32_t m_rolledBackCode = 0;
    bool m_changing = false;
    bool m_readLock = false;
};

// The entry check of an operation that takes no table: status reset, engine started (10455).
bool BeginGlobalOperation();

// The first change after the table was opened (or, when shared, last unlocked) sets the
// modified flag and, outside safe mode, writes InUse = 1 at once.
bool MarkModified(TableState& table);

// Ends the table's open transaction, if any: commits it, or puts back everything it changed
// (Transactions.cpp). Used by the public calls and by the unlock and close, which roll back a
// transaction left open. False when the status holds a failure.
bool EndOpenTransaction(TableState& table, bool commit);

} // namespace zeb::engine
