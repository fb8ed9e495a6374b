#pragma once
// The hooks through which a table in safe mode keeps its undo log (UndoLog.h). The record and
// key code calls them at the moments the log needs; the table's journal is null when the table
// is not in safe mode, and then nothing is logged.
//
// Contract, for every modifying operation (AddRecord, DeleteRecord, AddKey, DeleteKey):
//   - BeforeHeaderChange(k, link) comes before every change of descriptor k (0 the data file,
//     1.. the keys), while the descriptor still holds its old values. When the change takes a
//     record or page from a free chain, `link` is the link that was stored in it (the old
//     FirstFree is still in the descriptor); otherwise it is NoLink. The journal logs the
//     descriptor's image at the first call per operation; a later call with a link still
//     matters (one operation can take several pages from a key's chain).
//   - BeforeRecordFreed(n) comes before record n is put onto the data file's free chain, which
//     writes the chain's link into the record's first 4 bytes: undoing the operation must set
//     them back to 0 (a live record).
//   - BeforePageChange(page) comes before every change of a cached index page, while the buffer
//     still holds the page as it was. The journal logs the first call per page and operation
//     and sets the buffer's logged flag.
//     Pages newly allocated (for a split or a new root) are not announced, as they held no
//     entries: every allocation first calls BeforeHeaderChange with the link it takes (NoLink
//     when it grows the file), which is what it takes to give the pages back.
//   - BeforeLoggedPageWrite() comes before a buffer with the logged flag is written to the index
//     file, and BeforeTableWrite() before any other write to the data or index file while an
//     operation runs (write-ahead: what the log holds must be in its file first).
//   - EndOperation(succeeded) comes once at the end: commit on success, roll back on failure
//     (also when the commit itself fails). It returns true when the operation ended as planned
//     (committed, or rolled back: the status then holds the failure) and false when a rollback
//     was needed and could not be done.
//
// A transaction (Engine.h: BeginTransaction .. CommitTransaction) makes the operations between
// its begin and its end one change: EndOperation of a successful operation inside it keeps what
// was logged, and the commit at EndTransaction writes it all; a failed operation inside it, the
// rollback at EndTransaction, or a crash before the commit undo every operation of the
// transaction. EndTransaction returns as EndOperation does.

#include <cstdint>

namespace zeb::engine {

struct TableState;
struct PageBuffer;

class ChangeJournal {
public:
    static constexpr int32_t NoLink = -2;

    virtual ~ChangeJournal() = default;
    virtual bool BeforeHeaderChange(TableState& table, int descriptor, int32_t link) = 0;
    virtual bool BeforeRecordFreed(TableState& table, int32_t record) { return true; }
    virtual bool BeforePageChange(TableState& table, PageBuffer& page) = 0;
    virtual bool BeforeLoggedPageWrite(TableState& table) = 0;
    virtual bool BeforeTableWrite(TableState& table) { return true; }
    virtual bool EndOperation(TableState& table, bool succeeded) = 0;
    virtual void BeginTransaction() {}
    virtual bool InTransaction() const { return false; }
    virtual bool EndTransaction(TableState& table, bool commit) { return true; }
};

} // namespace zeb::engine
