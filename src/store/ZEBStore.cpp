#include "store/ZEBStore.h"

#include "model/StoredResp.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <array>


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

} // namespace

void TZEBStore::Open(const std::string& name)
{
    TWinStore::Open(name);
    CheckIdentityOrClose();
}

void TZEBStore::OpenDatabaseForReading(const std::string& name)
{
    OpenForReading(name);
    CheckIdentityOrClose();
}

void TZEBStore::CheckIdentityOrClose()
{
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

void TZEBStore::ReadListFields(TRespData& respondent, int32_t recordNumber)
{
    std::array<uint8_t, StoredListHeadSize> head{};
    TWinStore::ReadHead(head, recordNumber);
    ListFieldsFromStored(head.data(), respondent);
}

void TZEBStore::ReadListFieldsPastLock(TRespData& respondent, int32_t recordNumber)
{
    std::array<uint8_t, StoredListHeadSize> head{};
    TWinStore::ReadHeadPastLock(head, recordNumber);
    ListFieldsFromStored(head.data(), respondent);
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
    switch (IdentityOf(respondent)) {
    case Identity::Ours:
        return;
    case Identity::NotOurs:
        throw ZebError(notZebData);
    case Identity::OtherVersion:
        throw ZebError("Open error: You must rebuild " + name + " before continuing.");
    }
}

TZEBStore::Identity TZEBStore::IdentityOf(const TRespData& respondent)
{
    if (!(respondent.Signature == "ZEB"))
        return Identity::NotOurs;
    if ((static_cast<int16_t>(respondent.Version) & 0xFF) != 1)
        return Identity::OtherVersion;
    return Identity::Ours;
}

void TZEBStore::NewDatabase(const std::string& name)
{
    const std::string dataName = DatabaseFileName(name);
    Close();
    CreateFile(dataName, RecordSize);
    Open(dataName);
}

void TZEBStore::OpenDatabase(const std::string& name) { Open(name); }

void TZEBStore::RebuildDatabase(const std::string& name)
{
    Close();
    if (!Restructure(name, RecordSize)) {
        const int32_t code = engine::Status().code;
        std::string text = "Unable to rebuild " + name;
        // Beside a database that is whole, the save file of a rebuild that did not finish is for
        // the user to look at: it may hold respondents the database lacks.
        if (code == engine::Code::SaveAndDataFilePresent)
            text += ": " + SaveFileOf(name) + ", the data saved by an earlier rebuild that did not finish, lies beside " +
                    DataFileOf(name) + ". Keep the one that holds the respondents as " + DataFileOf(name) +
                    ", move the other away, and rebuild again.";
        throw ZebError(3513, text, code, engine::Status().systemError);
    }
    if (!Reindex(name))
        throw ZebError(3512, "Unable to reindex " + name, engine::Status().code, engine::Status().systemError);
}

std::string TZEBStore::DataFileOf(const std::string& name) { return engine::TableFilePath(name, engine::TableFile::Data); }

std::string TZEBStore::SaveFileOf(const std::string& name) { return engine::TableFilePath(name, engine::TableFile::Save); }

std::string TZEBStore::DatabaseFileName(const std::string& name)
{
    return UpperCase(ExtractFileExt(name)) == ".DAT" ? name : ChangeFileExt(name, ".DAT");
}

void TZEBStore::CopyDataFile(const std::string& source, const std::string& target)
{
    const std::string from = DataFileOf(source);
    const std::string to = DataFileOf(target);
    // No workstation may open the target while its data file is being replaced.
    engine::TableExclusion exclusion(target);
    if (exclusion.InUse())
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
