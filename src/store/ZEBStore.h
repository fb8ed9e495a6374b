#pragma once
// TZEBStore: the keyed store (WinStore.h) for respondents. A respondent database is one table
// whose data file (".DAT") holds 227-byte records (the stored form of TRespData, StoredResp.h,
// with bytes 4..226 scrambled on disk) and whose index file (".IX") holds the identifiers; the
// coordination file (".DIA") lies beside them.
//
// On top of the keyed store it converts between TRespData and the stored record, and it refuses
// to open a data file that does not hold this program's respondents (CheckIdentity).
//
// The database file operations the database window runs (its dialogs, recent lists and list
// refreshes are the window's own):
//   NewDatabase(name)               create the files (".DAT" given to the name) and open them
//   OpenDatabase(name)              open, with the identity check
//   RebuildDatabase(name)           close; restructure (3513) and reindex (3512); left closed.
//                                   A rebuild that was stopped is finished by the next one; the
//                                   message names the save file when one lies in the way
//   CopyDataFile(source, target)    the data file alone copied under a new name
//   SaveDatabaseAs(target)          CopyDataFile under the table lock, close, RebuildDatabase
//                                   and open the copy

#include "store/WinStore.h"

#include "model/RespData.h"

#include <string>

namespace zeb {

class TZEBStore : public TWinStore {
public:
    static constexpr int32_t RecordSize = 227;

    // The keyed store's Open, then CheckIdentity; when the check fails the table is closed
    // again and the error passes on.
    void Open(const std::string& name) override;

    // The keyed store's operations on bytes stay reachable; these convert respondents.
    using TWinStore::Add;
    using TWinStore::Read;
    using TWinStore::ReadPastLock;
    using TWinStore::Save;
    void Add(const TRespData& respondent, std::string& id);
    // Both read strictly (a record locked by another workstation is an error, 2542) and leave
    // ScoreSource as it was.
    void ReadPastLock(TRespData& respondent, int32_t recordNumber);
    void Read(TRespData& respondent, int32_t recordNumber);
    // Read, of only what the respondent's list line shows (names, ID number, gender, with
    // Signature and Version); the rest of `respondent` is left as it was. The PastLock form
    // tolerates another workstation's record lock, as the keyed store's ReadPastLock does (the
    // database window lists a respondent being edited elsewhere).
    void ReadListFields(TRespData& respondent, int32_t recordNumber);
    void ReadListFieldsPastLock(TRespData& respondent, int32_t recordNumber);
    void Save(const TRespData& respondent, int32_t recordNumber);

    // The first respondent in identifier order must carry the signature "ZEB" and a Version
    // whose low byte is 1. An empty database passes. Throws "Open error: <name> does not contain
    // ZEB data." or "Open error: You must rebuild <name> before continuing." (no number).
    void CheckIdentity();
    // What a respondent record says of its database: this program's respondents ("ZEB" and a
    // Version whose low byte is 1), another program's data, or respondents of another version.
    enum class Identity { Ours, NotOurs, OtherVersion };
    static Identity IdentityOf(const TRespData& respondent);

    void NewDatabase(const std::string& name);
    void OpenDatabase(const std::string& name);
    // The keyed store's OpenForReading, then the identity check (for tools that only read).
    void OpenDatabaseForReading(const std::string& name);
    // Throws 3513 "Unable to rebuild <name>" or 3512 "Unable to reindex <name>".
    void RebuildDatabase(const std::string& name);
    // Copies only the data file of `source` to the data file of `target` (replacing it); the
    // rebuild that follows makes the copy's index and coordination files. Refused ("Error
    // copying ...") while a workstation has the target database open.
    static void CopyDataFile(const std::string& source, const std::string& target);
    // The open database saved under `target` and opened there. Nothing happens when `target`
    // names the open database. While another workstation holds the table lock the user is asked
    // whether to try again (No: SilentAbort 2537, the database stays open).
    void SaveDatabaseAs(const std::string& target);

    // The data file of a database name: its extension replaced by "DAT" as the engine names it,
    // in the letter case found on disk; the save file a rebuild keeps the old data in likewise.
    static std::string DataFileOf(const std::string& name);
    static std::string SaveFileOf(const std::string& name);
    // The name a new database gets: the extension ".DAT", replacing any other.
    static std::string DatabaseFileName(const std::string& name);

private:
    // CheckIdentity; when it fails the table is closed again and the error passes on.
    void CheckIdentityOrClose();
};

} // namespace zeb
