#pragma once
// The undo log of safe mode: before-images of the index pages and headers an operation
// changes, appended to the coordination file from offset 1 (Coordination.h) before the change
// can reach the data or index file. A crash leaves the log behind; whoever next opens, locks or
// read-locks the table puts the before-images back, so the table is as it was before the
// interrupted operation. A completed operation cuts the log back to offset 1.
//
// Entries (integers little-endian); every entry starts with a 2-byte tag:
//
//   page entry, tag 1..62 (the page's item count n; k = the key's length):
//     OFFSET      SIZE          DESCRIPTION
//          0         2          tag: item count n
//          2         2          key number
//          4         2          not significant (0)
//          6   n * (k + 9)      the items as the page holds them on disk (IndexFile.h)
//     6 + n(k+9)     4          page number
//    10 + n(k+9)     4          leftmost child
//
//   header entry, tag 1000:
//     OFFSET  SIZE  DESCRIPTION
//          0     2  tag: 1000
//          2     2  descriptor: 0 the data file, k key k
//          4    28  the header as it was, in the key-header layout (IndexFile.h); for the data
//                   file the first 21 bytes are the data header (DataFile.h), the rest zero
//         32     4  link: -2, or the free-chain link that was stored in the record or page
//                   named by the image's FirstFree (the operation took it from the chain, or,
//                   with 0, the operation put a live record there onto the chain)
//
//   end, tag 2000: nothing follows. The network state's tag at offset 1 (Coordination.h) reads
//   as an empty log.
//
// Replay puts the entries back from the last to the first, so that the first image of each
// header is the one that stays: an operation that takes two pages from a key's free chain logs
// the header twice, each with the link it took. A header entry with a link first writes the
// link into the first 4 bytes of the record or page its image names as FirstFree, then writes
// the header. A page entry rewrites the page's header and items. Afterwards the data file is cut
// back to the slots its header names (an interrupted addition may have grown it), the log is
// cut back to offset 1, and the table's cached pages and headers are read again. A log that
// ends inside an entry ends there (the entry was being written when the station stopped, and
// nothing it describes was changed yet); an unknown tag, or an entry that does not fit the
// table, makes the log unreadable (10180).
//
// Write-ahead: entries are kept in memory until something is about to be written to the data
// or index file (BeforeTableWrite, BeforeLoggedPageWrite) or the operation ends; then they are
// appended in one write, and without network the coordination file is flushed. On a shared
// table the log is written over what the file holds after offset 1 (the station slots, kept in
// memory during the lock period) and each write ends with the end tag, which the next write
// replaces; without network, where power failures count too, the file is first cut back at
// offset 1, so that no stale byte follows a write that the disk took only in part. At the end of a
// successful operation the dirty pages and headers are written (data and index files flushed
// without network) and the log is cut back to offset 1 (flushed without network). A failed
// operation is rolled back at once: in memory only when nothing had reached the data or index
// file yet, otherwise by replaying its entries.
//
// Transactions: between BeginTransaction and EndTransaction the operations' entries add up in
// one log (a page or header is logged once, before its first change in the transaction), and
// nothing is committed or cut back until the end. A failed operation inside the transaction, a
// rollback at its end, or a crash before its commit puts back everything since its begin, so
// that several operations (a record and its key) are there together or not at all.

#include "engine/ChangeJournal.h"
#include "engine/TableState.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zeb::engine {

namespace undo {
inline constexpr uint16_t HeaderTag = 1000;
inline constexpr uint16_t EndTag = 2000;
inline constexpr int HeaderImageBytes = 28;
inline constexpr int HeaderEntryBytes = 2 + 2 + HeaderImageBytes + 4;
inline constexpr int64_t LogOffset = 1;
} // namespace undo

class UndoLog : public ChangeJournal {
public:
    // `flushes`: make the log durable before the data and index files change, and the data
    // before the log is cut back (tables without network; network tables issue no flushes).
    explicit UndoLog(bool flushes) : m_flushes(flushes) {}

    bool BeforeHeaderChange(TableState& table, int descriptor, int32_t link) override;
    bool BeforeRecordFreed(TableState& table, int32_t record) override;
    bool BeforePageChange(TableState& table, PageBuffer& page) override;
    bool BeforeLoggedPageWrite(TableState& table) override;
    bool BeforeTableWrite(TableState& table) override;
    bool EndOperation(TableState& table, bool succeeded) override;
    void BeginTransaction() override { m_transaction = true; }
    bool InTransaction() const override { return m_transaction; }
    bool EndTransaction(TableState& table, bool commit) override;

    // The coordination file now ends at offset 1 (a log was cut back or replayed there), or
    // holds something else (the station slots were written back): the next entry must not
    // follow stale bytes.
    void LogFileEmpty(bool empty) { m_fileEmpty = empty; }
    // A lock period begins: the file holds the station slots (`slotsInFile`), which this
    // station keeps in memory until the unlock writes them back, or nothing after offset 1 (a
    // log was just replayed). The first entry goes over the slots (see WritePending).
    void LockPeriodBegins(bool slotsInFile)
    {
        m_fileEmpty = !slotsInFile;
        m_fileChanged = !slotsInFile;
    }
    // Whether the lock period wrote, cut or replayed anything in the file: if not, it still
    // holds the slots as the lock found them.
    bool FileChanged() const { return m_fileChanged; }

    // A rollback that could not be done leaves its log in the file: the table may be half
    // changed, and nothing may be read or changed before the log is replayed. The entry check
    // retries the replay (on a shared table only under the table lock); UnlockTable leaves the
    // log for the recovery of the next lock or read lock when it still fails.
    bool MustReplay() const { return m_mustReplay; }
    bool ReplayNow(TableState& table);
    void GiveUpReplay() { m_mustReplay = false; }

private:
    bool WritePending(TableState& table);
    bool Commit(TableState& table);
    bool RollBack(TableState& table);
    void Forget();

    bool m_flushes;
    bool m_fileEmpty = false;
    bool m_fileChanged = true;
    bool m_mustReplay = false;
    bool m_transaction = false;
    std::vector<uint8_t> m_entries; // this operation's entries, in order
    size_t m_written = 0;           // bytes of m_entries already in the file
    bool m_tableWritten = false;    // something reached the data or index file
    std::vector<int> m_headers;     // descriptors whose image is logged
    std::vector<std::pair<int, int32_t>> m_pages; // (key, page) logged
};

// Puts back what the log in the table's coordination file holds (recovery after a crash), as
// described above. 10430 on a read-only table, 10180 when the log cannot be read or used.
bool ReplayUndoLog(TableState& table);

// Cuts the coordination file back at offset 1 (an empty log).
bool TruncateUndoLog(TableState& table);

// Reads every header of the table again from its files (after another station changed them or
// a replay restored them): the data header and every key header; the keys' cursors are
// invalidated.
bool ReloadAllHeaders(TableState& table);

} // namespace zeb::engine
