/*
 * Adds respondents to the store in batches: Add opens a batch when none is open, remembers each
 * stored respondent and its identifier, and commits once the batch holds BatchSize respondents or
 * has been open for BatchTime. Finish commits whatever is left. Each begin and commit ends the
 * tool's lock wait. Each commit hands the batch to the Stored callback and then empties it, so
 * m_pending and m_ids only ever describe the open batch.
 */
#include "ImportBatches.h"

#include "ToolInteraction.h"

#include "platform/ZebError.h"
#include "store/ZEBStore.h"

#include <exception>
#include <thread>

namespace zeb::zebdb {

ImportBatches::ImportBatches(TZEBStore& store, ToolInteraction& tool, Stored stored)
    : m_store(store), m_tool(tool), m_stored(std::move(stored))
{
}

void ImportBatches::Begin()
{
    m_store.BeginBatch();
    m_tool.EndWait();
    // The batch's age, checked against BatchTime in Add, counts from here, after the store has
    // begun the batch.
    m_began = std::chrono::steady_clock::now();
}

void ImportBatches::Add(const TRespData& respondent)
{
    if (!m_store.InBatch())
        Begin();
    std::string id;
    try {
        m_store.Add(respondent, id);
    } catch (const ZebError&) {
        // The batch is undone: what it held goes in again, so that nothing before the failure is
        // lost and the count stays exact.
        const std::exception_ptr failure = std::current_exception();
        std::vector<TRespData> again;
        // Swapping leaves m_pending empty, so the loop below refills it with exactly the
        // respondents that go in again.
        again.swap(m_pending);
        m_ids.clear();
        if (!again.empty()) {
            Begin();
            for (const TRespData& earlier : again) {
                m_store.Add(earlier, id);
                m_pending.push_back(earlier);
                m_ids.push_back(id);
            }
            Commit();
        }
        std::rethrow_exception(failure);
    }
    m_pending.push_back(respondent);
    m_ids.push_back(id);
    if (m_pending.size() >= BatchSize || std::chrono::steady_clock::now() - m_began >= BatchTime)
        Commit();
}

void ImportBatches::Finish()
{
    if (m_store.InBatch())
        Commit();
}

void ImportBatches::Commit()
{
    m_store.CommitBatch();
    m_tool.EndWait();
    m_committed += static_cast<int>(m_pending.size());
    // The callback runs before the vectors are cleared, so it sees this batch only; the count has
    // already been raised by the same number.
    m_stored(m_ids, m_pending);
    m_pending.clear();
    m_ids.clear();
    if (m_store.SharedWithOthers())
        std::this_thread::sleep_for(PauseForOthers);
}

} // namespace zeb::zebdb
