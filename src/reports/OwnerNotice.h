#pragma once
// The owner of the instrument content as the reports name it. Reports in languages 1 and 2
// (the Canadian editions) name the Canadian publisher, every other language the U.S. one.
// Texts are Windows-1252 ("\xA9" is the copyright sign).

#include <cstdint>
#include <string_view>

namespace zeb {

struct OwnerNotice {
    std::string_view name;
    std::string_view street;
    std::string_view city;
};

inline constexpr std::string_view NoticeWording = "Copyright \xA9 ";

inline constexpr OwnerNotice CanadianOwner = {
    "Halvard Assessment Press Ltd.",
    "410 Marlowe Street, Suite 12",
    "Kingsbridge, Ontario  K7Q 2Z9",
};

inline constexpr OwnerNotice UsOwner = {
    "Halvard Assessment Press, Inc.",
    "88 Wexley Avenue",
    "Brookfield, Ohio  44403",
};

inline const OwnerNotice& OwnerFor(int32_t reportLanguage)
{
    return reportLanguage == 1 || reportLanguage == 2 ? CanadianOwner : UsOwner;
}

} // namespace zeb
