#include "store/WinStore.h"

#include "store/Scramble.h"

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
constexpr int TableLockedHelp = 2092;
constexpr int RecordInUseHelp = 2093;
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

// Gives the table lock back however the work under it ends.
class TableLockGuard {
public:
    explicit TableLockGuard(TableHandle table) : m_table(table) {}
    ~TableLockGuard() { engine::UnlockTable(m_table); }
    TableLockGuard(const TableLockGuard&) = delete;
    TableLockGuard& operator=(const TableLockGuard&) = delete;

private:
    TableHandle m_table;
};

// True when the user wants to try again.
bool AskTryAgain(const std::string& question, int helpContext)
{
    return ShowMessage(MessageType::Error, question, ButtonYes | ButtonNo | ButtonHelp, helpContext) == MessageResult::Yes;
}

} // namespace

TWinStore::TWinStore()
{
    if (!EngineStarted()) {
        EngineInit(NetworkMode, 8);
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

void TWinStore::Raise(int number, const std::string& text) const { throw ZebError(number, text + ErrorSuffix()); }

int32_t TWinStore::RecordLength() const { return IsOpen() ? m_recordLength : 0; }

void TWinStore::CreateFile(const std::string& name, int32_t recordLength)
{
    if (!IsStarted())
        throw ZebError(2532, "Create error: Unable to create " + name + ". Database object not initialized.");
    CreateTable(name, recordLength, {{KeyLength, false}});
    if (!EngineOk())
        Raise(2532, "Create error: Unable to create " + name);
}

void TWinStore::Open(const std::string& name)
{
    if (!IsStarted())
        throw ZebError(2533, "Open error: Unable to open " + name + ". Database object not initialized.");
    if (IsOpen())
        Close();
    m_table = nullptr;
    m_fileName.clear();
    OpenTable(m_table, name, false, true, true, false);
    if (!EngineOk()) {
        m_table = nullptr;
        Raise(2533, "Open error: Unable to open " + name);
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

void TWinStore::LockTable()
{
    for (;;) {
        engine::LockTable(m_table);
        if (EngineOk())
            return;
        // Only a conflict with another workstation is worth another try; anything else is shown.
        if (ErrorClass(Status().code) != LockConflictClass)
            Raise(2537, "Lock error");
        const std::string suffix = ErrorSuffix();
        if (!AskTryAgain(m_fileName + " is locked by another workstation. Try again?", TableLockedHelp))
            throw SilentAbort(2537, "Lock error" + suffix);
    }
}

void TWinStore::UnlockTable() { engine::UnlockTable(m_table); }

bool TWinStore::RetryAfterLockConflict()
{
    if (EngineOk() || ErrorClass(Status().code) != LockConflictClass)
        return false;
    const std::string suffix = ErrorSuffix();
    if (!AskTryAgain(m_fileName + " is locked by another workstation. Try again?", TableLockedHelp))
        throw SilentAbort(2537, "Lock error" + suffix);
    return true;
}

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

void TWinStore::Add(std::span<const uint8_t> record, std::string& id)
{
    std::vector<uint8_t> stored = StoredCopy(record, RecordLength());
    LockTable();
    TableLockGuard unlock(m_table);
    id = NextID();
    const int32_t number = AddRecord(m_table, stored.data());
    if (!EngineOk())
        Raise(2535, "Add error: Unable to add record to " + m_fileName);
    AddKey(m_table, KeyNumber, number, id);
    if (!EngineOk()) {
        // The record goes again, so that no record is left without its identifier; the message
        // then carries the deletion's outcome.
        DeleteRecord(m_table, number);
        Raise(2536, "Add error: Unable to add index entry to " + m_fileName);
    }
}

void TWinStore::Delete(const std::string& id, int32_t recordNumber)
{
    LockTable();
    TableLockGuard unlock(m_table);
    // The identifier must still name this record: another workstation may have deleted it and
    // given it to a new record meanwhile, and the new record must not lose its identifier.
    const int32_t found = FindKey(m_table, KeyNumber, id);
    if (!EngineOk() || found != recordNumber)
        Raise(2538, "Delete error: Unable to delete index entry from " + m_fileName);
    DeleteKey(m_table, KeyNumber, recordNumber, id);
    if (!EngineOk())
        Raise(2538, "Delete error: Unable to delete index entry from " + m_fileName);
    DeleteRecord(m_table, recordNumber);
    if (!EngineOk()) {
        const std::string message = "Delete error: Unable to delete data record from " + m_fileName + ErrorSuffix();
        // The record is still there: its identifier goes back, so that it stays reachable.
        AddKey(m_table, KeyNumber, recordNumber, id);
        throw ZebError(2539, message);
    }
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
    for (;;) {
        LockRecord(m_table, recordNumber);
        if (EngineOk())
            return;
        if (ErrorClass(Status().code) != LockConflictClass)
            Raise(2537, "Lock error");
        const std::string suffix = ErrorSuffix();
        if (!AskTryAgain("This record is in use by another work station. Try again?", RecordInUseHelp))
            throw SilentAbort(2537, "Lock error" + suffix);
    }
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

void TWinStore::Save(std::span<const uint8_t> record, int32_t recordNumber)
{
    std::vector<uint8_t> stored = StoredCopy(record, RecordLength());
    WriteRecord(m_table, recordNumber, stored.data(), true);
    if (!EngineOk())
        Raise(2543, "Save error: Unable to save changes to " + m_fileName);
}

std::string TWinStore::First(int32_t& recordNumber, std::string& key)
{
    do {
        m_key = CutKey(key);
        ResetKeyCursor(m_table, KeyNumber);
        if (EngineOk())
            NextKey(m_table, KeyNumber, recordNumber, m_key);
    } while (RetryAfterLockConflict());
    if (!EngineOk())
        return {};
    key = m_key;
    return m_key;
}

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

std::string TWinStore::Last(int32_t& recordNumber, std::string& key)
{
    do {
        m_key = CutKey(key);
        ResetKeyCursor(m_table, KeyNumber);
        if (EngineOk())
            PrevKey(m_table, KeyNumber, recordNumber, m_key);
    } while (RetryAfterLockConflict());
    if (!EngineOk())
        return {};
    key = m_key;
    return m_key;
}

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
