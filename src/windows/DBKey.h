#pragma once
// TDBKey: what each line of the respondent list carries besides its text: the respondent's
// identifier in the store ("00001" .. "99999", at most five characters).

#include <string>

namespace zeb {

struct TDBKey {
    static constexpr std::size_t Capacity = 5;

    std::string Key;

    TDBKey() = default;
    explicit TDBKey(const std::string& key) : Key(key.substr(0, Capacity)) {}
};

} // namespace zeb
