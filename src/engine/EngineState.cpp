#include "engine/EngineState.h"

#include "engine/ChangeJournal.h"
#include "engine/DataFile.h"
#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/Sharing.h"
#include "engine/UndoLog.h"

#include <algorithm>

namespace zeb::engine {

EngineState& Engine()
{
    static EngineState state;
    return state;
}

bool IsRegistered(const TableState* table)
{
    const auto& open = Engine().openTables;
    return table && std::find(open.begin(), open.end(), table) != open.end();
}

TableOperation::TableOperation(TableHandle handle, unsigned needs, int keyNumber, int32_t rolledBackCode)
    : m_needs(needs), m_rolledBackCode(rolledBackCode)
{
    status::Reset();
    if (!Engine().started) {
        status::Fail(Code::NotStarted);
        return;
    }
    if (!IsRegistered(handle) || handle->signature != OpenTableSignature) {
        status::Fail(Code::InvalidHandle);
        return;
    }
    TableState& table = *handle;
    if ((needs & Needs::Modify) && table.options.readOnly) {
        status::Fail(Code::ReadOnlyTable);
        return;
    }
    if ((needs & Needs::TableLock) && table.network && !table.network->tableLocked) {
        status::Fail(Code::NeedsTableLock);
        return;
    }
    if ((needs & Needs::Key) && (keyNumber < 1 || keyNumber > table.KeyCount())) {
        status::Fail(Code::BadKeyNumber);
        return;
    }
    // A change whose rollback failed left its log behind: it is put back before anything else
    // is read or changed (on a shared table only while this station holds the table lock;
    // otherwise the read lock's recovery does it).
    if (auto* log = dynamic_cast<UndoLog*>(table.undoLog.get());
        log && log->MustReplay() && (needs & (Needs::Modify | Needs::ReadShared | Needs::Key))
        && (!table.network || table.network->tableLocked) && !log->ReplayNow(table))
        return;
    if ((needs & Needs::ReadShared) && table.network && table.network->coordination && !table.network->tableLocked
        && !table.network->readLocked) {
        if (!TakeReadLock(table)) {
            if (Status().code == Code::FileSystemError)
                status::Remap(Code::ReadLockFileSystemError);
            return;
        }
        m_readLock = true;
    }
    m_table = &table;
}

TableOperation::~TableOperation()
{
    if (!m_table)
        return;
    TableState& table = *m_table;
    if (m_needs & Needs::Modify) {
        // Records added by a change that commits now go out first (a transaction's wait for
        // its commit; without an undo log they wait for the unlock or close).
        if (status::Ok() && table.journal && !table.journal->InTransaction())
            WriteAppendedRecords(table);
        bool succeeded = status::Ok();
        if (table.journal) {
            bool ended = table.journal->EndOperation(table, succeeded);
            if (!status::Ok() && ended && m_rolledBackCode != 0)
                status::Remap(m_rolledBackCode);
            // A commit of the transaction that fails and is rolled back reports the code of
            // its last operation, rolled back with the rest.
            if (status::Ok() && table.journal->InTransaction())
                table.transactionRolledBackCode = m_rolledBackCode;
        } else if (!succeeded && m_changing) {
            table.damaged = true;
        }
    }
    if (!status::Ok() && Status().code == Code::FileSystemError && (table.options.readOnly || table.network))
        status::Remap(Code::SharedFileSystemError);
    if (m_readLock && !ReleaseReadLock(table))
        status::Fail(Code::SlotUnlockFailed);
}

bool BeginGlobalOperation()
{
    status::Reset();
    if (!Engine().started)
        return status::Fail(Code::NotStarted);
    return true;
}

bool MarkModified(TableState& table)
{
    if (table.modified)
        return true;
    if (!table.options.safeMode && !WriteInUseByte(table, true))
        return false;
    table.modified = true;
    return true;
}

} // namespace zeb::engine
