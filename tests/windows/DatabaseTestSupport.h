#pragma once
// Shared pieces of the database window's tests: a scripted TDBPrompts, databases made on disk
// with given respondents, and reading them back.

#include "model/RespData.h"
#include "platform/Defaults.h"
#include "platform/ZebError.h"
#include "reports/dialogs/ConfirmForm.h"
#include "store/ZEBStore.h"
#include "windows/DBPrompts.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zeb::test {

// A respondent with the given last name (and first name "Ann", gender "F", age 40).
inline TRespData Person(const std::string& lastName, const std::string& id = "1")
{
    TRespData r;
    r.LastName = lastName;
    r.FirstName = "Ann";
    r.IDNumber = id;
    r.Gender = "F";
    r.Age = 40;
    return r;
}

// Creates the database `name` holding the respondents, in this order (identifiers 00001, ...).
inline void MakeDatabase(const std::string& name, const std::vector<TRespData>& respondents)
{
    TZEBStore store;
    store.NewDatabase(name);
    for (const TRespData& respondent : respondents) {
        std::string id;
        store.Add(respondent, id);
    }
    store.Close();
}

inline std::vector<TRespData> People(const std::vector<std::string>& lastNames)
{
    std::vector<TRespData> people;
    for (const std::string& name : lastNames)
        people.push_back(Person(name));
    return people;
}

// Last names of the respondents of a database, in identifier order.
inline std::vector<std::string> LastNamesIn(const std::string& name)
{
    std::vector<std::string> names;
    TZEBStore store;
    store.OpenDatabase(name);
    int32_t record = 0;
    std::string key;
    std::string id = store.First(record, key);
    while (store.LastOk()) {
        TRespData r;
        store.Read(r, record);
        names.push_back(r.LastName.Str());
        key = id;
        id = store.Next(record, key);
    }
    store.Close();
    return names;
}

// Answers the dialogs of the database operations from scripts and records what was asked.
class ScriptedPrompts : public TDBPrompts {
public:
    std::deque<int> confirmAnswers;
    std::vector<std::string> confirmed; // last names shown in the confirmation dialog
    std::vector<TConfirmUse> confirmUses;
    std::vector<bool> confirmFlags;
    // Each edit: what the dialog does with the record, and its result.
    std::deque<std::function<EditResult(TRespData&, bool several)>> edits;
    std::vector<std::string> edited;
    std::function<bool(TRespData&)> administer;
    std::vector<std::string> errors;
    std::function<void(int)> onMark;
    // Answers the progress of long work; by default it goes on.
    std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
    int progressCalls = 0;
    int unscripted = 0;

    bool Progress(const std::string&, std::uint64_t done, std::uint64_t total) override
    {
        ++progressCalls;
        return progress ? progress(done, total) : true;
    }

    int Confirm(const TRespData& respondent, TConfirmUse use, bool flag) override
    {
        confirmed.push_back(respondent.LastName.Str());
        confirmUses.push_back(use);
        confirmFlags.push_back(flag);
        if (confirmAnswers.empty()) {
            ++unscripted;
            return ConfirmResult::Cancel;
        }
        const int answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }

    EditResult EditRespondent(TRespData& record, bool several) override
    {
        edited.push_back(record.LastName.Str());
        if (edits.empty()) {
            ++unscripted;
            return EditResult::No;
        }
        auto edit = edits.front();
        edits.pop_front();
        return edit(record, several);
    }

    bool Administer(TRespData& record) override { return administer ? administer(record) : false; }

    void ReportError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }

    void LineMarked(int row) override
    {
        if (onMark)
            onMark(row);
    }
};

// An edit that renames the respondent and answers Yes.
inline std::function<EditResult(TRespData&, bool)> Rename(const std::string& lastName)
{
    return [lastName](TRespData& r, bool) {
        r.LastName = lastName;
        return EditResult::Yes;
    };
}

inline std::function<EditResult(TRespData&, bool)> Answer(EditResult result)
{
    return [result](TRespData&, bool) { return result; };
}

} // namespace zeb::test
