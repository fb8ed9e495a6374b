// Transactions: several modifying operations made one change (see Engine.h). The undo log of
// safe mode keeps what each operation logged until the transaction ends (UndoLog.h); a table
// without it has nothing to put back, so there a transaction only groups, and a rollback of a
// changed table leaves it marked for a rebuild, as a failed change without a log does.

#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"

namespace zeb::engine {

void BeginTransaction(TableHandle handle)
{
    TableOperation op(handle, Needs::TableLock);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (table.options.readOnly) {
        status::Fail(Code::ReadOnlyTable);
        return;
    }
    table.transaction = true;
    if (table.journal)
        table.journal->BeginTransaction();
}

void CommitTransaction(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (op.Ok())
        EndOpenTransaction(op.Table(), true);
}

void RollbackTransaction(TableHandle handle)
{
    TableOperation op(handle, Needs::Nothing);
    if (op.Ok())
        EndOpenTransaction(op.Table(), false);
}

bool EndOpenTransaction(TableState& table, bool commit)
{
    if (!table.transaction)
        return true;
    table.transaction = false;
    if (!table.journal) {
        if (!commit && table.modified)
            table.damaged = true;
        return true;
    }
    // The journal may have ended it already (a failed operation undid it). A commit that
    // failed and was rolled back reports the rolled-back code of the last operation, as that
    // operation would have. The records the transaction added go out with it.
    const bool ended = table.journal->EndTransaction(table, commit && WriteAppendedRecords(table));
    if (commit && ended && !status::Ok() && table.transactionRolledBackCode != 0)
        status::Remap(table.transactionRolledBackCode);
    table.transactionRolledBackCode = 0;
    return ended && status::Ok();
}

} // namespace zeb::engine
