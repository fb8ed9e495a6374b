#pragma once
// The on-screen administration behind the edit dialog's Administer button (AdministrationRunner.h):
// the full-screen navy background, and in front of it the administration window running the
// script file, shown modally until the respondent or the administrator closes it. A run without
// a display refuses with an error instead of waiting for a respondent who cannot see it.

#include "windows/AdministrationRunner.h"

namespace zeb {

class TScreenAdministration : public AdministrationRunner {
public:
    std::optional<std::string> Administer(const AdministrationRequest& request) override;
};

} // namespace zeb
