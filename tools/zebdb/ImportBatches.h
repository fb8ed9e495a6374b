#pragma once
// The respondents of an import, added to the store in batches (WinStore.h: BeginBatch ..
// CommitBatch): one table lock and one commit for many respondents instead of one each. The
// lock is given back between batches, and for a while when other workstations have the
// database open, so that they never wait long for it.
//
// Only committed respondents count: a kill loses at most the batch not yet committed, never
// half a respondent, and the count (and the respondents handed to `stored`) are exactly what the
// database holds. A failed add undoes its batch; the respondents before it in the batch went in
// once and go in again, before the failure is passed on.

#include "model/RespData.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zeb {
class TZEBStore;
}

namespace zeb::zebdb {

class ToolInteraction;

class ImportBatches {
public:
    // Called after every commit with the respondents it stored and their identifiers.
    using Stored = std::function<void(const std::vector<std::string>& ids, const std::vector<TRespData>& respondents)>;

    // A batch is committed after this long, or after this many respondents.
    static constexpr std::chrono::milliseconds BatchTime{200};
    static constexpr std::size_t BatchSize = 5000;
    // How long the lock stays free after a batch while other workstations have the database
    // open: more than the wait between their attempts at the lock.
    static constexpr std::chrono::milliseconds PauseForOthers{100};

    ImportBatches(TZEBStore& store, ToolInteraction& tool, Stored stored);

    // Adds one respondent (committing the batch when it is full or old enough). Throws the
    // store's errors, after storing again what the failure undid.
    void Add(const TRespData& respondent);
    // Commits the open batch.
    void Finish();
    // Respondents committed so far, and added in all (committed or waiting in the open batch).
    int Committed() const { return m_committed; }
    int Added() const { return m_committed + static_cast<int>(m_pending.size()); }

private:
    void Begin();
    void Commit();

    TZEBStore& m_store;
    ToolInteraction& m_tool;
    Stored m_stored;
    std::vector<TRespData> m_pending; // the open batch's respondents and their identifiers
    std::vector<std::string> m_ids;
    std::chrono::steady_clock::time_point m_began;
    int m_committed = 0;
};

} // namespace zeb::zebdb
