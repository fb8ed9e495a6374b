// ReindexTable: a fresh index file filled from the live records of the data file.
//
//   1. The data file, opened exclusively, must be consistent, or the index would be built over
//      records that are not what they seem (10215, restructure first): a whole header;
//      RecordLength above 0; the file a whole number of slots, HighestRecord + 1 of them;
//      FirstFree -1 or a record whose first 4 bytes are not zero (a deleted record).
//   2. A record length above 65535: 10412.
//   3. The new index: the message, index and coordination files of the name are deleted and the
//      index file is created empty with the given keys (the key checks of CreateTable: 10020,
//      10050, 10055). The data file is left alone.
//   4. The data header is patched: KeyCount = number of keys, InUse = 1. The table is not
//      whole until every key is filled: stopped in the middle (a crash, a failure), it must be
//      rebuilt before it is opened, never opened with some of its keys missing.
//   5. The table is opened exclusively without network or safe mode; record blocks for input.
//   6. For each key k = 1..n, one pass over records 1, 2, 3 ... to the last whole record,
//      skipping records whose first 4 bytes are not zero:
//        a. the key builder gives the key (refused: 10470);
//        b. AddKey (k, record number, key);
//        c. a duplicate (10230) is logged in the message file (opened on first use, created
//           anew; a write failure with errno r: 9500 + r); with delete-duplicates on, the
//           record's dump follows, its entries of keys 1..k-1 are deleted again (their keys
//           built anew) and the record is deleted, so later passes skip it;
//        d. any other failure stops the reindex with its code;
//        e. progress is reported.
//   7. The message file and the table are closed; the close writes InUse = 0. After a failure
//      InUse stays 1.

#include "engine/Bytes.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/FileLayer.h"
#include "engine/IndexFile.h"
#include "engine/Lifecycle.h"
#include "engine/Rebuild.h"
#include "engine/RebuildSupport.h"
#include "engine/RecordBlocks.h"
#include "engine/TableNames.h"

#include <cerrno>
#include <string>

namespace zeb::engine {

namespace {

constexpr const char* LineEnd = "\r\n";

// The message file: a text log of the keys that could not be added.
class MessageFile {
public:
    explicit MessageFile(std::string path) : m_path(std::move(path)) {}
    ~MessageFile() { Close(); }
    MessageFile(const MessageFile&) = delete;
    MessageFile& operator=(const MessageFile&) = delete;

    bool Opened() const { return m_opened; }

    bool Write(const std::string& text)
    {
        FileSystem& fs = CurrentFileSystem();
        if (!m_opened) {
            if (int error = fs.Open(m_path, Access::ReadWrite, Share::Exclusive, Disposition::CreateAlways, m_handle))
                return Failed(OsOperation::Open, error);
            m_opened = true;
        }
        size_t done = 0;
        if (int error = fs.WriteAt(m_handle, m_offset, text.data(), text.size(), done))
            return Failed(OsOperation::Write, error);
        if (done < text.size())
            return Failed(OsOperation::Write, ENOSPC);
        m_offset += static_cast<int64_t>(done);
        return true;
    }

    bool Close()
    {
        if (!m_opened || m_handle < 0)
            return true;
        int error = CurrentFileSystem().Close(m_handle);
        m_handle = -1;
        return error == 0 || Failed(OsOperation::Close, error);
    }

private:
    static bool Failed(uint16_t operation, int error)
    {
        status::RecordOsFailure(operation, static_cast<uint32_t>(error));
        return status::Fail(Code::MessageFileBase + error);
    }

    std::string m_path;
    FileSystem::Handle m_handle = -1;
    bool m_opened = false;
    int64_t m_offset = 0;
};

// Step 1 (and step 2): the data file's header against its size and free chain. Gives the record
// length.
bool CheckDataFile(DiskFile& file, int32_t& recordLength)
{
    uint8_t header[DataHeaderBytes];
    size_t done = 0;
    int64_t size = 0;
    if (!FileReadUpTo(file, 0, header, sizeof header, done) || !FileSize(file, size))
        return false;
    if (done < sizeof header)
        return status::Fail(Code::DataFileInconsistent);
    const int32_t firstFree = bytes::GetInt32(header + 0);
    const int32_t highest = bytes::GetInt32(header + 8);
    recordLength = bytes::GetInt32(header + 12);
    if (recordLength <= 0 || size % recordLength != 0 || highest < 0 || size / recordLength != int64_t(highest) + 1)
        return status::Fail(Code::DataFileInconsistent);
    if (firstFree != -1) {
        if (firstFree < 1 || firstFree > highest)
            return status::Fail(Code::DataFileInconsistent);
        uint8_t link[4];
        if (!FileRead(file, static_cast<int64_t>(firstFree) * recordLength, link, sizeof link))
            return false;
        if (bytes::GetInt32(link) == 0)
            return status::Fail(Code::DataFileInconsistent);
    }
    if (recordLength > MaxRebuildRecordLength)
        return status::Fail(Code::RebuildRecordTooLong);
    return true;
}

// Steps 3 and 4, with the data file held exclusively.
bool PrepareIndex(DiskFile& data, const TableFiles& files, const std::string& messagePath, int32_t recordLength,
    const std::vector<KeyDescription>& keys)
{
    if (recordLength < MinRecordLength)
        return status::Fail(Code::RecordLengthTooSmall);
    if (keys.size() > static_cast<size_t>(MaxKeys))
        return status::Fail(Code::TooManyKeys);
    for (const KeyDescription& key : keys) {
        if (key.keyLength < 1 || key.keyLength > MaxKeyLength)
            return status::Fail(Code::BadKeyLength);
    }
    DeleteFileQuietly(messagePath);
    DeleteFileQuietly(files.index);
    DeleteFileQuietly(files.coordination);
    if (!keys.empty() && !CreateIndexFile(files.index, keys))
        return false;
    uint8_t patch[5];
    bytes::PutInt32(patch, static_cast<int32_t>(keys.size()));
    patch[4] = 1;
    return FileWrite(data, 16, patch, sizeof patch);
}

struct ReindexRun {
    TableHandle table = nullptr;
    const KeyBuilder* builder = nullptr;
    bool deleteDuplicates = false;
    MessageFile* messages = nullptr;
    RecordReader reader;
};

// Step 6c: a key that is already there.
bool HandleDuplicate(ReindexRun& run, int keyNumber, int32_t number, const uint8_t* record, const std::string& key)
{
    status::Clear();
    MessageFile& messages = *run.messages;
    const std::string line = "Key:<" + key + "> KeyNr: " + std::to_string(keyNumber) + " Ref: " + std::to_string(number)
        + " not added" + LineEnd;
    if (!messages.Write(line))
        return false;
    if (!run.deleteDuplicates)
        return true;
    const auto length = static_cast<size_t>(run.table->dataHeader.recordLength);
    const std::string dump = std::string("Data record deleted - Dump follows") + LineEnd
        + std::string(reinterpret_cast<const char*>(record), length) + LineEnd + LineEnd;
    if (!messages.Write(dump))
        return false;
    for (int earlier = 1; earlier < keyNumber; ++earlier) {
        std::string earlierKey;
        if (!(*run.builder)(record, number, earlier, earlierKey))
            return status::Fail(Code::KeyBuilderFailed);
        DeleteKey(run.table, earlier, number, earlierKey);
        if (!status::Ok())
            return false;
    }
    DeleteRecord(run.table, number);
    if (!status::Ok())
        return false;
    run.reader.SetLink(number, -1);
    return true;
}

// Step 6: one pass per key.
bool FillKeys(ReindexRun& run, int keyCount)
{
    const int32_t recordLength = run.table->dataHeader.recordLength;
    RebuildProgress progress;
    progress.recordLength = recordLength;
    for (int k = 1; k <= keyCount; ++k) {
        progress.keyNumber = k;
        progress.recordsRead = 0;
        progress.recordsDone = 0;
        for (int32_t number = 1;; ++number) {
            const uint8_t* record = run.reader.Read(run.table->data, number);
            if (!record) {
                if (!status::Ok())
                    return false;
                break;
            }
            ++progress.recordsRead;
            if (bytes::GetInt32(record) != 0)
                continue;
            std::string key;
            if (!(*run.builder)(record, number, k, key))
                return status::Fail(Code::KeyBuilderFailed);
            AddKey(run.table, k, number, key);
            if (status::Ok()) {
                ++progress.recordsDone;
            } else if (Status().code == Code::DuplicateKey) {
                if (!HandleDuplicate(run, k, number, record, key.substr(0, MaxKeyLength)))
                    return false;
            } else {
                return false;
            }
            progress.record = record;
            if (!ReportRebuildProgress(progress))
                return false;
        }
    }
    return true;
}

} // namespace

void ReindexTable(const std::string& name, const std::vector<KeyDescription>& keys, const KeyBuilder& builder,
    bool deleteDuplicates, bool* messageFileWritten)
{
    if (messageFileWritten)
        *messageFileWritten = false;
    if (!BeginGlobalOperation())
        return;
    TableFiles files;
    if (!TableFileNames(name, files))
        return;
    const std::string messagePath = WithExtension(SplitTableName(name).data, Extension::Message);

    // Steps 1 to 4 hold the data file exclusively, so that no station opens the table while its
    // index is replaced.
    {
        DiskFile data;
        if (!FileOpen(ExistingCaseVariant(files.data), Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, data))
            return;
        int32_t recordLength = 0;
        const bool prepared = CheckDataFile(data, recordLength) && PrepareIndex(data, files, messagePath, recordLength, keys);
        if (!prepared) {
            FileSystem::Handle handle = data.handle;
            data.handle = -1;
            CurrentFileSystem().Close(handle);
            return;
        }
        if (!FileClose(data))
            return;
    }

    MessageFile messages(messagePath);
    ReindexRun run;
    run.builder = &builder;
    run.deleteDuplicates = deleteDuplicates;
    run.messages = &messages;
    OpenTableBeingRebuilt(run.table, name);
    if (!status::Ok())
        return;
    bool done = run.reader.Setup(run.table->dataHeader.recordLength, true) && FillKeys(run, static_cast<int>(keys.size()));
    if (messageFileWritten)
        *messageFileWritten = messages.Opened();
    done = messages.Close() && done;
    if (!done) {
        run.table->damaged = true; // the keys are not whole: InUse stays set
        CloseAfterFailure(run.table);
        return;
    }
    CloseTable(run.table);
}

} // namespace zeb::engine
