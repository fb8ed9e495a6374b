#pragma once
// The walk the database window makes over its selected lines, for report runs in tests and
// benchmarks without the window: over a store and a list of identifiers, find, lock and read
// each respondent, hand it to the work, unlock; an error for one respondent is shown through the
// error display and the walk goes on. A timer, when set, sees each respondent's work start and
// end.

#include "reports/RespondentWalk.h"

#include <functional>
#include <string>
#include <vector>

namespace zeb {
class TZEBStore;
}

namespace zeb::test {

class StoreWalk : public RespondentWalk {
public:
    StoreWalk(TZEBStore& store, std::vector<std::string> keys) : m_store(store), m_keys(std::move(keys)) {}

    int SelectedCount() const override { return static_cast<int>(m_keys.size()); }
    void WalkSelected(const std::function<WalkStep(TRespData&)>& work) override;

    // Called with true before and false after the work for each respondent.
    std::function<void(bool started)> Timer;

private:
    TZEBStore& m_store;
    std::vector<std::string> m_keys;
};

} // namespace zeb::test
