#pragma once
// The hooks through which a table in safe mode keeps its undo log. The record and key code
// calls them at the moments the log needs; the table's journal is null when the table is not
// in safe mode, and then nothing is logged.
//
// Contract, for every modifying operation (AddRecord, DeleteRecord, AddKey, DeleteKey):
//   - BeforeHeaderChange(k, link) comes before every change of descriptor k (0 the data file,
//     1.. the keys), while the descriptor still holds its old values. When the change takes a
//     record or page from a free chain, `link` is the link that was stored in it (the old
//     FirstFree is still in the descriptor); otherwise it is NoLink. The journal logs the
//     descriptor's image at the first call per operation; a later call with a link still
//     matters (one operation can take several pages from a key's chain).
//   - BeforePageChange(page) comes before every change of a cached index page, while the buffer
//     still holds the page as it was. The journal logs the first call per page and operation
//     and sets the buffer's logged flag.
//     Pages newly allocated (for a split or a new root) are not announced, as they held no
//     entries: every allocation first calls BeforeHeaderChange with the link it takes (NoLink
//     when it grows the file), which is what it takes to give the pages back.
//   - BeforeLoggedPageWrite() comes before a buffer with the logged flag is written to the index
//     file (write-ahead: the log must be on disk first).
//   - EndOperation(succeeded) comes once at the end: commit on success, roll back on failure.
//     It returns false when it could not do so (the status then holds why).

#include <cstdint>

namespace zeb::engine {

struct TableState;
struct PageBuffer;

class ChangeJournal {
public:
    static constexpr int32_t NoLink = -2;

    virtual ~ChangeJournal() = default;
    virtual bool BeforeHeaderChange(TableState& table, int descriptor, int32_t link) = 0;
    virtual bool BeforePageChange(TableState& table, PageBuffer& page) = 0;
    virtual bool BeforeLoggedPageWrite(TableState& table) = 0;
    virtual bool EndOperation(TableState& table, bool succeeded) = 0;
};

} // namespace zeb::engine
