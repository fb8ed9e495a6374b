/*
 * Finds, locks and reads each selected respondent in key order, runs the work on it and unlocks it
 * again; a failure for one respondent is caught and handed to ShowException, and the walk goes on
 * unless the work returned Stop.
 */
#include "StoreWalk.h"

#include "model/RespData.h"
#include "store/ZEBStore.h"
#include "ui/ErrorDisplay.h"

#include <QFont>

namespace zeb::test {

void StoreWalk::WalkSelected(const std::function<WalkStep(TRespData&)>& work)
{
    for (const std::string& key : m_keys) {
        WalkStep step = WalkStep::Next;
        int32_t record = -1;
        bool locked = false;
        std::exception_ptr error;
        try {
            record = m_store.Find(key);
            m_store.LockRec(record);
            locked = true;
            TRespData respondent;
            m_store.Read(respondent, record);
            if (Timer)
                Timer(true);
            step = work(respondent);
            if (Timer)
                Timer(false);
        } catch (...) {
            error = std::current_exception();
        }
        // locked is set only after LockRec returns, so a failed Find or LockRec never unlocks a
        // record it did not lock, while a work that throws still has its record unlocked.
        if (locked)
            m_store.UnlockRec(record);
        ShowException(error, QFont());
        // step stays Next when an exception was caught, so an error never ends the walk.
        if (step == WalkStep::Stop)
            break;
    }
}

} // namespace zeb::test
