#pragma once
// TDBKey: what each line of the respondent list carries besides its text: the respondent's
// identifier in the store ("00001" .. "99999", at most five characters), held in the line
// itself so that a list of 99 999 lines costs no allocation per key.

#include <cstring>
#include <string>
#include <string_view>

namespace zeb {

struct TDBKey {
    static constexpr std::size_t Capacity = 5;

    char Key[Capacity + 1] = {};

    TDBKey() = default;
    explicit TDBKey(std::string_view key)
    {
        const std::size_t n = key.size() < Capacity ? key.size() : Capacity;
        std::memcpy(Key, key.data(), n);
    }
    // A full key (the usual case) is taken as it stands, without looking for its end.
    std::string_view View() const { return std::string_view(Key, Key[Capacity - 1] != 0 ? Capacity : std::strlen(Key)); }
    std::string Str() const { return Key; }
};

} // namespace zeb
