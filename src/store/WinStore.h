#pragma once
// TWinStore: one table of the record-file engine as a store of fixed-length records, each
// reached through a five-digit identifier ("00001" .. "99999") that the store assigns itself and
// keeps as key 1 of the table (length 5, no duplicates). The identifier lives only in the index,
// never in the record.
//
// It starts and stops the engine (network mode, the program's page buffers), opens its table
// read-write with network and safe mode (so several workstations may share it and a crash loses
// nothing),
// turns engine failures into numbered errors (ZebError, "2532|..." .. "2543|...", with
// " (ISAM ERROR <code>)" appended for codes of classes 3 and 4), asks the user through the
// interaction interface whether to try again when another workstation holds a lock (No throws
// SilentAbort "2537|Lock error"), and scrambles the stored record bytes (Scramble.h).
//
// Each Add and Delete is one transaction of the engine: its record and its identifier are both
// there or neither, whether it fails or the program is stopped half-way (the next station to
// use the table puts back what a crashed change had begun). After an exception the table stays
// open and unlocked.
//
// Sharing: Add and Delete run under the table lock; a record being edited is held with LockRec /
// UnlockRec; ChangedElsewhere is polled to learn that another workstation changed the table.
//
// Several stores may live in one process (each is its own station with its own handles); the
// first one started starts the engine and the last one destroyed stops it.

#include "engine/Engine.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeb {

class TWinStore {
public:
    // Identifier key: key 1, five characters, no duplicates.
    static constexpr int KeyNumber = 1;
    static constexpr int KeyLength = 5;
    // The longest key string the key operations keep.
    static constexpr size_t KeyBufferLength = 30;

    // Starts the engine. When that fails, an error box (help 2531) says so and the store stays
    // usable only for IsStarted() == false.
    TWinStore();
    virtual ~TWinStore();
    TWinStore(const TWinStore&) = delete;
    TWinStore& operator=(const TWinStore&) = delete;

    bool IsStarted() const;
    bool IsOpen() const;
    // The name the table was opened under; empty when none is open.
    std::string FileName() const;
    // Whether the engine's last operation succeeded.
    bool LastOk() const;
    // "" for an engine code of class 0..2, else " (ISAM ERROR <code>)".
    std::string ErrorSuffix() const;
    // Another workstation changed the identifiers since this one last released the table lock.
    bool ChangedElsewhere();

    // Creates the table files (one key of length 5, no duplicates); the table is not opened.
    // Throws 2532.
    void CreateFile(const std::string& name, int32_t recordLength);
    // Opens the table (closing one that is open). Throws 2533.
    virtual void Open(const std::string& name);
    // Opens the table for reading only, for a user who may only read its files: nothing is
    // written and no lock is taken per read; while it is open no workstation can open or change
    // the table (they wait, then ask). Refused (2533) while a crashed workstation's change
    // waits to be put back. Throws 2533.
    void OpenForReading(const std::string& name);
    // Closes the open table; nothing when none is open. Throws 2534.
    void Close();
    // Closes and opens the same table again.
    void Reopen();

    // The identifier the next Add will give: one above the highest in use ("00001" when none).
    std::string NextID();

    // Adds a record of RecordLength() bytes under a new identifier, returned in `id`. The
    // caller's bytes are not changed. Throws 2535, 2536, 2537 (SilentAbort on No).
    virtual void Add(std::span<const uint8_t> record, std::string& id);
    // Several adds as one change, for a tool that adds many records (an import). BeginBatch
    // takes the table lock (asking as Add does) and opens a transaction of the engine; the Adds
    // that follow only add; CommitBatch stores them together and gives the lock back, so that
    // other workstations may have it before the next batch. A failed Add ends the batch with
    // every add of it undone, as AbandonBatch, Close or a crash before CommitBatch do. Throw as
    // Add (CommitBatch 2535).
    void BeginBatch();
    void CommitBatch();
    void AbandonBatch();
    bool InBatch() const { return m_batch; }
    // Another workstation has the table open (and may be waiting for the table lock).
    bool SharedWithOthers();

    // Deletes the record and its identifier. Throws 2537, 2538, 2539.
    void Delete(const std::string& id, int32_t recordNumber);
    // The record number of an identifier. Throws 2540.
    int32_t Find(const std::string& id);
    // Locks a record against other workstations, asking whether to try again while another
    // holds it. Throws 2537 (SilentAbort on No).
    void LockRec(int32_t recordNumber);
    void UnlockRec(int32_t recordNumber);

    // Reads a record into `buffer` (at least RecordLength() bytes): ReadPastLock tolerates
    // another workstation's record lock, Read is the strict read of a record this station has
    // locked. Throw 2542.
    virtual void ReadPastLock(std::span<uint8_t> buffer, int32_t recordNumber);
    virtual void Read(std::span<uint8_t> buffer, int32_t recordNumber);
    // Read and ReadPastLock of the record's first `head.size()` bytes only (at most
    // RecordLength()): for walks that use only the start of each record, which is all that is
    // made plain. Throw 2542.
    void ReadHead(std::span<uint8_t> head, int32_t recordNumber);
    void ReadHeadPastLock(std::span<uint8_t> head, int32_t recordNumber);
    // Writes a locked record back. The caller's bytes are not changed. Throws 2543.
    virtual void Save(std::span<const uint8_t> record, int32_t recordNumber);

    // Walks the identifiers in order. First and Last return the identifier found (its record
    // number in `recordNumber`), or "" when there is none (LastOk() false). Next returns the
    // identifier after `key` / `recordNumber`, which it updates; at the end it returns `key`
    // unchanged and LastOk() is false.
    // Outside the table lock each step (and Find) reads under a short read lock of its own;
    // while another workstation keeps the table locked the user is asked whether to try again
    // (No: SilentAbort 2537). A whole walk is best made under LockTable / UnlockTable: no read
    // lock per step, and it ends the notice of ChangedElsewhere.
    std::string First(int32_t& recordNumber, std::string& key);
    std::string Next(int32_t& recordNumber, std::string& key);
    std::string Last(int32_t& recordNumber, std::string& key);

    // The table lock for a walk over the whole table (a list refresh): taken asking while
    // another workstation holds it (help 2092; No: SilentAbort 2537), given back by
    // UnlockTable. Releasing it clears ChangedElsewhere.
    void LockTable();
    void UnlockTable();

    // Rebuilding a closed table: Restructure copies the live records into a fresh data file
    // (no keys); Reindex gives them the identifiers 00001, 00002, ... in data-file order.
    // Both return whether the engine succeeded.
    virtual bool Restructure(const std::string& name, int32_t recordLength);
    bool Reindex(const std::string& name);

    // The open table's record length; 0 when none is open.
    int32_t RecordLength() const;
    engine::TableHandle Handle() const { return m_table; }

protected:
    // Raises the numbered error `number` with `text` and the current ErrorSuffix.
    [[noreturn]] void Raise(int number, const std::string& text) const;
    // After a failed engine call: true when the failure was a lock held by another workstation
    // and the user, asked `question`, wants to try again; SilentAbort 2537 when not; false for
    // every other outcome.
    bool AskAfterLockConflict(const std::string& question, int helpContext);
    // The same after a failed read or table lock, with the question about the table lock.
    bool RetryAfterLockConflict();
    // True when the last engine call failed on a lock held by another workstation.
    bool LockConflict() const;

    engine::TableHandle m_table = nullptr;
    std::string m_key; // the key last passed to or returned from the key operations

    void OpenTableAs(const std::string& name, bool readOnly);

private:
    // First (the first entry) and Last (the last).
    std::string EndEntry(bool last, int32_t& recordNumber, std::string& key);
    std::vector<uint8_t> m_wholeRecord; // ReadHead's room for the record the engine reads
    void ReadHeadAs(bool pastLock, std::span<uint8_t> head, int32_t recordNumber);
    // An add under the table lock inside a transaction: the next identifier, the record, its key.
    void AddRecordAndKey(const std::vector<uint8_t>& stored, std::string& id);
    [[noreturn]] void RaiseIndexEntryFailure() const;

    // Kept from the open, so that a message can name the table without an engine call that
    // would reset the status its suffix is taken from.
    std::string m_fileName;
    int32_t m_recordLength = 0;
    bool m_startedHere = false; // this store counts among the engine's users
    bool m_batch = false;       // a batch of adds holds the table lock (BeginBatch)
};

// Holds a store's table lock for a scope (taken as TWinStore::LockTable takes it), for a walk
// over the whole table.
class TStoreTableLock {
public:
    explicit TStoreTableLock(TWinStore& store) : m_store(store) { m_store.LockTable(); }
    ~TStoreTableLock() { m_store.UnlockTable(); }
    TStoreTableLock(const TStoreTableLock&) = delete;
    TStoreTableLock& operator=(const TStoreTableLock&) = delete;

private:
    TWinStore& m_store;
};

} // namespace zeb
