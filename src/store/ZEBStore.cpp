#include "store/ZEBStore.h"

#include "model/StoredResp.h"

#include "engine/FileLayer.h"
#include "engine/FileSystem.h"
#include "engine/TableNames.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <cerrno>

namespace zeb {

static_assert(TZEBStore::RecordSize == StoredRespSize);

namespace {

// The stored form of a respondent, as the store writes it. Bytes 0..3 belong to the engine and
// are zero in every live record whatever the respondent in memory holds there: a record written
// with them set would count as deleted.
TStoredResp StoredForm(const TRespData& respondent)
{
    TStoredResp stored = ToStored(respondent);
    stored[0] = stored[1] = stored[2] = stored[3] = 0;
    return stored;
}

// Holds a database's data file exclusively while it exists, so that no workstation opens it
// meanwhile; `inUse` is set when a workstation has it open already.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string& path)
    {
        const int error = engine::CurrentFileSystem().Open(path, engine::Access::ReadWrite, engine::Share::Exclusive,
            engine::Disposition::OpenExisting, m_handle);
        if (error != 0)
            m_handle = -1;
        m_inUse = error == EBUSY;
    }
    ~ExclusiveHold()
    {
        if (m_handle >= 0)
            engine::CurrentFileSystem().Close(m_handle);
    }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    bool InUse() const { return m_inUse; }

private:
    engine::FileSystem::Handle m_handle = -1;
    bool m_inUse = false;
};

} // namespace

void TZEBStore::Open(const std::string& name)
{
    TWinStore::Open(name);
    try {
        CheckIdentity();
    } catch (...) {
        try {
            Close();
        } catch (const ZebError&) {
            // The identity error is the one to show.
        }
        throw;
    }
}

void TZEBStore::Add(const TRespData& respondent, std::string& id)
{
    const TStoredResp stored = StoredForm(respondent);
    TWinStore::Add(stored, id);
}

void TZEBStore::ReadPastLock(TRespData& respondent, int32_t recordNumber)
{
    // The strict read: a respondent is only worked on while this station holds its lock.
    Read(respondent, recordNumber);
}

void TZEBStore::Read(TRespData& respondent, int32_t recordNumber)
{
    TStoredResp stored{};
    TWinStore::Read(stored, recordNumber);
    FromStored(stored, respondent);
}

void TZEBStore::Save(const TRespData& respondent, int32_t recordNumber)
{
    const TStoredResp stored = StoredForm(respondent);
    TWinStore::Save(stored, recordNumber);
}

void TZEBStore::CheckIdentity()
{
    const std::string name = FileName();
    const std::string notZebData = "Open error: " + name + " does not contain ZEB data.";
    // Records of another length cannot be respondents (and would not fit the stored form).
    if (RecordLength() != RecordSize)
        throw ZebError(notZebData);
    int32_t recordNumber = 0;
    std::string key;
    First(recordNumber, key);
    if (!LastOk()) {
        if (engine::Status().code == engine::Code::NoNextKey)
            return; // no respondents yet
        Raise(2533, "Open error: Unable to open " + name);
    }
    TRespData respondent;
    ReadPastLock(respondent, recordNumber);
    if (!(respondent.Signature == "ZEB"))
        throw ZebError(notZebData);
    if ((static_cast<int16_t>(respondent.Version) & 0xFF) != 1)
        throw ZebError("Open error: You must rebuild " + name + " before continuing.");
}

void TZEBStore::NewDatabase(const std::string& name)
{
    const std::string dataName = UpperCase(ExtractFileExt(name)) == ".DAT" ? name : ChangeFileExt(name, ".DAT");
    Close();
    CreateFile(dataName, RecordSize);
    Open(dataName);
}

void TZEBStore::OpenDatabase(const std::string& name) { Open(name); }

void TZEBStore::RebuildDatabase(const std::string& name)
{
    Close();
    if (!Restructure(name, RecordSize))
        throw ZebError(3513, "Unable to rebuild " + name);
    if (!Reindex(name))
        throw ZebError(3512, "Unable to reindex " + name);
}

std::string TZEBStore::DataFileOf(const std::string& name)
{
    return engine::ExistingCaseVariant(engine::WithExtension(engine::SplitTableName(name).data, engine::Extension::Data));
}

void TZEBStore::CopyDataFile(const std::string& source, const std::string& target)
{
    const std::string from = DataFileOf(source);
    const std::string to = DataFileOf(target);
    ExclusiveHold hold(to);
    if (hold.InUse())
        throw ZebError("Error copying " + from + " to " + to);
    CopyFileChecked(from, to);
}

void TZEBStore::SaveDatabaseAs(const std::string& target)
{
    const std::string source = FileName();
    if (source.empty() || DataFileOf(source) == DataFileOf(target))
        return;
    {
        // Under the table lock no workstation is half-way through a change while the data file
        // is copied. A copy that fails leaves this database open.
        TStoreTableLock lock(*this);
        CopyDataFile(source, target);
    }
    Close();
    RebuildDatabase(target);
    Open(target);
}

} // namespace zeb
