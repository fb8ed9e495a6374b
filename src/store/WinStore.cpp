#include "store/WinStore.h"

#include "store/Scramble.h"

#include "platform/HelpContexts.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zeb {

namespace {

using namespace engine;

// Help contexts of the two retry questions.
constexpr int TableLockedHelp = help::TableLocked;
constexpr int RecordInUseHelp = help::RecordInUse;
// Class of the engine codes that mean another workstation holds what was asked for.
constexpr int LockConflictClass = 2;

// Stores in this process, and whether they started the engine (then the last one stops it).
int g_stores = 0;
bool g_engineStartedByStores = false;

bool EngineOk() { return Status().ok; }

std::string Identifier(long long number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%5.5lld", number);
    return text;
}

// An identifier read as a number; 0 when it is empty or not a number.
long long IdentifierValue(const std::string& key)
{
    long long value = 0;
    const char* first = key.data();
    const char* last = first + key.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (key.empty() || error != std::errc() || end != last || value < 0)
        return 0;
    return value;
}

std::string CutKey(const std::string& key) { return key.substr(0, TWinStore::KeyBufferLength); }

// True when the user wants to try again.
bool AskTryAgain(const std::string& question, int helpContext)
{
    return ShowMessage(MessageType::Error, question, ButtonYes | ButtonNo | ButtonHelp, helpContext) == MessageResult::Yes;
}

} // namespace

TWinStore::TWinStore()
{
    if (!EngineStarted()) {
        EngineInit(NetworkMode, ProgramPageBuffers);
        if (!EngineOk()) {
            ShowMessage(MessageType::Error,
                "Error 2531 Create error: Unable to initialize database object." + ErrorSuffix(), ButtonOk, 2531);
            return;
        }
        g_engineStartedByStores = true;
    }
    ++g_stores;
    m_startedHere = true;
}

TWinStore::~TWinStore()
{
    if (IsOpen()) {
        try {
            Close();
        } catch (const ZebError&) {
            // Nobody is left to tell; the engine's exit below lets the table go.
        }
    }
    if (m_startedHere && --g_stores == 0 && g_engineStartedByStores) {
        g_engineStartedByStores = false;
        if (EngineStarted())
            EngineExit();
    }
}

bool TWinStore::IsStarted() const { return m_startedHere && EngineStarted(); }

bool TWinStore::IsOpen() const { return IsStarted() && m_table && IsTableOpen(m_table); }

std::string TWinStore::FileName() const { return IsOpen() ? m_fileName : std::string(); }

bool TWinStore::LastOk() const { return EngineOk(); }

std::string TWinStore::ErrorSuffix() const
{
    const int32_t code = Status().code;
    if (ErrorClass(code) < 3)
        return {};
    return " (ISAM ERROR " + std::to_string(code) + ")";
}

bool TWinStore::ChangedElsewhere() { return IsOpen() && KeyChangedElsewhere(m_table, KeyNumber); }

void TWinStore::Raise(int number, const std::string& text) const
{
    throw ZebError(number, text + ErrorSuffix(), Status().code, static_cast<int>(Status().systemError));
}

int32_t TWinStore::RecordLength() const { return IsOpen() ? m_recordLength : 0; }

void TWinStore::CreateFile(const std::string& name, int32_t recordLength)
{
    if (!IsStarted())
        throw ZebError(2532, "Create error: Unable to create " + name + ". Database object not initialized.");
    CreateTable(name, recordLength, {{KeyLength, false}});
    if (!EngineOk())
        Raise(2532, "Create error: Unable to create " + name);
}

void TWinStore::Open(const std::string& name) { OpenTableAs(name, false); }

void TWinStore::OpenForReading(const std::string& name) { OpenTableAs(name, true); }

void TWinStore::OpenTableAs(const std::string& name, bool readOnly)
{
    if (!IsStarted())
        throw ZebError(2533, "Open error: Unable to open " + name + ". Database object not initialized.");
    if (IsOpen())
        Close();
    m_table = nullptr;
    m_fileName.clear();
    if (readOnly)
        OpenTable(m_table, name, true, true, false, true);
    else
        OpenTable(m_table, name, false, true, true, false);
    if (!EngineOk()) {
        m_table = nullptr;
        Raise(2533, "Open error: Unable to open " + name);
    }
    // A data file without the identifier key is a rebuild that stopped after copying the
    // records and before indexing them: like a table left in use, it must be rebuilt.
    if (TableKeyCount(m_table) < KeyNumber) {
        CloseTable(m_table);
        m_table = nullptr;
        throw ZebError(2533, "Open error: Unable to open " + name + " (ISAM ERROR " + std::to_string(Code::MustRebuild) + ")",
            Code::MustRebuild);
    }
    m_fileName = name;
    m_recordLength = engine::RecordLength(m_table);
    engine::UnlockTable(m_table);
    UnlockAllRecords(m_table);
}

void TWinStore::Close()
{
    if (!IsStarted() || !m_table)
        return;
    AbandonBatch();
    if (!IsTableOpen(m_table)) {
        m_table = nullptr;
        m_fileName.clear();
        return;
    }
    const std::string name = m_fileName;
    engine::UnlockTable(m_table);
    UnlockAllRecords(m_table);
    CloseTable(m_table);
    if (!EngineOk()) {
        if (!m_table || !IsTableOpen(m_table)) {
            m_table = nullptr;
            m_fileName.clear();
        }
        Raise(2534, "Close error: Error while closing " + name);
    }
    m_table = nullptr;
    m_fileName.clear();
}

void TWinStore::Reopen()
{
    if (!IsOpen())
        return;
    const std::string name = m_fileName;
    Close();
    Open(name);
}

std::string TWinStore::NextID()
{
    int32_t recordNumber = 0;
    std::string key;
    return Identifier(IdentifierValue(Last(recordNumber, key)) + 1);
}

bool TWinStore::LockConflict() const
{
    return !EngineOk() && ErrorClass(Status().code) == LockConflictClass;
}

bool TWinStore::AskAfterLockConflict(const std::string& question, int helpContext)
{
    if (!LockConflict())
        return false;
    const int32_t code = Status().code;
    const std::string suffix = ErrorSuffix();
    if (!AskTryAgain(question, helpContext))
        throw SilentAbort(2537, "Lock error" + suffix, code);
    return true;
}

bool TWinStore::RetryAfterLockConflict()
{
    // Asked after every step of a walk: the question is made only when there is one to ask.
    return LockConflict() && AskAfterLockConflict(m_fileName + " is locked by another workstation. Try again?", TableLockedHelp);
}

void TWinStore::LockTable()
{
    do {
        engine::LockTable(m_table);
        if (EngineOk())
            return;
    } while (RetryAfterLockConflict());
    // Only a conflict with another workstation is worth another try; anything else is shown.
    Raise(2537, "Lock error");
}

void TWinStore::UnlockTable() { engine::UnlockTable(m_table); }

namespace {

// The caller's record, scrambled for the disk.
std::vector<uint8_t> StoredCopy(std::span<const uint8_t> record, int32_t length)
{
    if (record.size() < static_cast<size_t>(length))
        throw std::invalid_argument("record buffer shorter than the table's records");
    std::vector<uint8_t> stored(record.begin(), record.begin() + length);
    Scramble(stored);
    return stored;
}

} // namespace

namespace {

// One change of the store: the table lock (asked for as TWinStore::LockTable asks) and a
// transaction, so that the engine operations of the change are there together or not at all,
// also after a crash. Without Commit the change is undone when the scope ends; the lock is given
// back either way.
class StoreChange {
public:
    explicit StoreChange(TWinStore& store) : m_store(store)
    {
        m_store.LockTable();
        BeginTransaction(m_store.Handle());
        m_open = EngineOk();
    }
    ~StoreChange()
    {
        if (m_open)
            RollbackTransaction(m_store.Handle());
        m_store.UnlockTable();
    }
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;

    // False when the transaction could not begin or be committed (the status says why; a
    // commit that fails puts back what it held). A failed operation inside the transaction has
    // ended it already, undoing the whole change.
    bool Began() const { return m_open; }
    bool Commit()
    {
        m_open = false;
        CommitTransaction(m_store.Handle());
        return EngineOk();
    }

private:
    TWinStore& m_store;
    bool m_open = false;
};

// A failed operation that the engine rolled back with the rest of the change reports its
// rolled-back code (10001..10004).
bool RolledBack() { return ErrorClass(Status().code) == 3; }

} // namespace

void TWinStore::RaiseIndexEntryFailure() const
{
    // The record went again with the key: nothing is left to report but the step that failed
    // (the code is shown only when the record could not be taken back).
    if (RolledBack())
        throw ZebError(2536, "Add error: Unable to add index entry to " + m_fileName, Status().code);
    Raise(2536, "Add error: Unable to add index entry to " + m_fileName);
}

void TWinStore::AddRecordAndKey(const std::vector<uint8_t>& stored, std::string& id)
{
    id = NextID();
    // The identifiers end at 99999: the key cannot hold a sixth digit, and nothing is written.
    if (id.size() > KeyLength)
        throw ZebError(2536, "Add error: Unable to add index entry to " + m_fileName, Code::KeyTooLong);
    const int32_t number = AddRecord(m_table, stored.data());
    if (!EngineOk())
        Raise(2535, "Add error: Unable to add record to " + m_fileName);
    AddKey(m_table, KeyNumber, number, id);
    if (!EngineOk())
        RaiseIndexEntryFailure();
}

void TWinStore::Add(std::span<const uint8_t> record, std::string& id)
{
    if (m_batch) {
        try {
            AddRecordAndKey(StoredCopy(record, RecordLength()), id);
        } catch (...) {
            AbandonBatch();
            throw;
        }
        return;
    }
    const std::vector<uint8_t> stored = StoredCopy(record, RecordLength());
    StoreChange change(*this);
    if (!change.Began())
        Raise(2535, "Add error: Unable to add record to " + m_fileName);
    AddRecordAndKey(stored, id);
    // The commit writes the record and the index pages the key changed.
    if (!change.Commit())
        Raise(2535, "Add error: Unable to add record to " + m_fileName);
}

void TWinStore::BeginBatch()
{
    if (m_batch)
        return;
    LockTable();
    BeginTransaction(m_table);
    if (!EngineOk()) {
        const ZebError error(2535, "Add error: Unable to add record to " + m_fileName + ErrorSuffix(), Status().code,
            static_cast<int>(Status().systemError));
        engine::UnlockTable(m_table);
        throw error;
    }
    m_batch = true;
}

void TWinStore::CommitBatch()
{
    if (!m_batch)
        return;
    m_batch = false;
    CommitTransaction(m_table);
    if (EngineOk()) {
        engine::UnlockTable(m_table);
        return;
    }
    const ZebError error(2535, "Add error: Unable to add record to " + m_fileName + ErrorSuffix(), Status().code,
        static_cast<int>(Status().systemError));
    engine::UnlockTable(m_table);
    throw error;
}

void TWinStore::AbandonBatch()
{
    if (!m_batch)
        return;
    m_batch = false;
    RollbackTransaction(m_table);
    engine::UnlockTable(m_table);
}

bool TWinStore::SharedWithOthers() { return IsOpen() && TableOpenElsewhere(m_table); }

void TWinStore::Delete(const std::string& id, int32_t recordNumber)
{
    StoreChange change(*this);
    if (!change.Began())
        Raise(2538, "Delete error: Unable to delete index entry from " + m_fileName);
    // The identifier must still name this record: another workstation may have deleted it and
    // given it to a new record meanwhile, and the new record must not lose its identifier.
    const int32_t found = FindKey(m_table, KeyNumber, id);
    if (!EngineOk() || found != recordNumber)
        Raise(2538, "Delete error: Unable to delete index entry from " + m_fileName);
    DeleteKey(m_table, KeyNumber, recordNumber, id);
    if (!EngineOk()) {
        Raise(2538, "Delete error: Unable to delete index entry from " + m_fileName);
    }
    // A failure here takes the identifier's deletion back with the record's.
    DeleteRecord(m_table, recordNumber);
    if (!EngineOk()) {
        Raise(2539, "Delete error: Unable to delete data record from " + m_fileName);
    }
    if (!change.Commit())
        Raise(2539, "Delete error: Unable to delete data record from " + m_fileName);
}

int32_t TWinStore::Find(const std::string& id)
{
    m_key = CutKey(id);
    int32_t number = 0;
    do
        number = FindKey(m_table, KeyNumber, m_key);
    while (RetryAfterLockConflict());
    if (!EngineOk())
        Raise(2540, "Find error: Unable to find record in " + m_fileName);
    return number;
}

void TWinStore::LockRec(int32_t recordNumber)
{
    do {
        LockRecord(m_table, recordNumber);
        if (EngineOk())
            return;
    } while (AskAfterLockConflict("This record is in use by another work station. Try again?", RecordInUseHelp));
    Raise(2537, "Lock error");
}

void TWinStore::UnlockRec(int32_t recordNumber)
{
    UnlockRecord(m_table, recordNumber);
    if (!EngineOk())
        Raise(2541, "Unlock error: Unable to unlock record.");
}

namespace {

std::span<uint8_t> RecordPart(std::span<uint8_t> buffer, int32_t length)
{
    if (buffer.size() < static_cast<size_t>(length))
        throw std::invalid_argument("record buffer shorter than the table's records");
    return buffer.first(static_cast<size_t>(length));
}

} // namespace

void TWinStore::ReadPastLock(std::span<uint8_t> buffer, int32_t recordNumber)
{
    std::span<uint8_t> record = RecordPart(buffer, RecordLength());
    ReadRecordPastLock(m_table, recordNumber, record.data());
    if (!EngineOk() && Status().code != Code::RecordReadPastLock)
        Raise(2542, "Read error: Unable to read record from " + m_fileName);
    Scramble(record);
}

void TWinStore::Read(std::span<uint8_t> buffer, int32_t recordNumber)
{
    std::span<uint8_t> record = RecordPart(buffer, RecordLength());
    ReadRecord(m_table, recordNumber, record.data(), true);
    if (!EngineOk())
        Raise(2542, "Read error: Unable to read record from " + m_fileName);
    Scramble(record);
}

void TWinStore::ReadHead(std::span<uint8_t> head, int32_t recordNumber) { ReadHeadAs(false, head, recordNumber); }

void TWinStore::ReadHeadPastLock(std::span<uint8_t> head, int32_t recordNumber) { ReadHeadAs(true, head, recordNumber); }

void TWinStore::ReadHeadAs(bool pastLock, std::span<uint8_t> head, int32_t recordNumber)
{
    const int32_t length = RecordLength();
    if (head.size() > static_cast<size_t>(length))
        throw std::invalid_argument("record head longer than the table's records");
    m_wholeRecord.resize(static_cast<size_t>(length));
    if (pastLock)
        ReadRecordPastLock(m_table, recordNumber, m_wholeRecord.data());
    else
        ReadRecord(m_table, recordNumber, m_wholeRecord.data(), true);
    if (!EngineOk() && !(pastLock && Status().code == Code::RecordReadPastLock))
        Raise(2542, "Read error: Unable to read record from " + m_fileName);
    std::copy_n(m_wholeRecord.begin(), head.size(), head.begin());
    Scramble(head);
}

void TWinStore::Save(std::span<const uint8_t> record, int32_t recordNumber)
{
    std::vector<uint8_t> stored = StoredCopy(record, RecordLength());
    WriteRecord(m_table, recordNumber, stored.data(), true);
    if (!EngineOk())
        Raise(2543, "Save error: Unable to save changes to " + m_fileName);
}

std::string TWinStore::EndEntry(bool last, int32_t& recordNumber, std::string& key)
{
    do {
        m_key = CutKey(key);
        ResetKeyCursor(m_table, KeyNumber);
        if (EngineOk())
            (last ? PrevKey : NextKey)(m_table, KeyNumber, recordNumber, m_key);
    } while (RetryAfterLockConflict());
    if (!EngineOk())
        return {};
    key = m_key;
    return m_key;
}

std::string TWinStore::First(int32_t& recordNumber, std::string& key) { return EndEntry(false, recordNumber, key); }

std::string TWinStore::Next(int32_t& recordNumber, std::string& key)
{
    m_key = CutKey(key);
    do
        NextKey(m_table, KeyNumber, recordNumber, m_key);
    while (RetryAfterLockConflict());
    if (EngineOk())
        key = m_key;
    return m_key;
}

std::string TWinStore::Last(int32_t& recordNumber, std::string& key) { return EndEntry(true, recordNumber, key); }

bool TWinStore::Restructure(const std::string& name, int32_t recordLength)
{
    if (!IsStarted())
        return false;
    // A live record (its first 4 bytes zero) is kept as it is, scrambled bytes and all; a
    // deleted one is dropped.
    RestructureTable(name, recordLength, recordLength,
        [](const uint8_t* oldRecord, int32_t oldLength, uint8_t* newRecord, int32_t newLength) {
            static constexpr uint8_t Live[4] = {0, 0, 0, 0};
            if (std::memcmp(oldRecord, Live, sizeof Live) != 0)
                return FilterResult::Drop;
            std::memcpy(newRecord, oldRecord, static_cast<size_t>(std::min(oldLength, newLength)));
            return FilterResult::Keep;
        });
    return EngineOk();
}

bool TWinStore::Reindex(const std::string& name)
{
    if (!IsStarted())
        return false;
    // The records get the identifiers 00001, 00002, ... in data-file order.
    long long running = 0;
    ReindexTable(name, {{KeyLength, false}},
        [&running](const uint8_t*, int32_t, int, std::string& key) {
            key = Identifier(++running);
            return true;
        },
        true);
    return EngineOk();
}

} // namespace zeb
