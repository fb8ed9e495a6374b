/*
 * Keeps the installed runner in one file-level pointer, which it does not own, and forwards
 * RunAdministration to it. Without one it raises an error.
 */
#include "windows/AdministrationRunner.h"

#include "platform/ZebError.h"

namespace zeb {

namespace {
AdministrationRunner* g_runner = nullptr;
}

AdministrationRunner* CurrentAdministrationRunner() { return g_runner; }

void SetAdministrationRunner(AdministrationRunner* runner) { g_runner = runner; }

std::string AdministrationScriptFile(unsigned adminLanguage)
{
    // Only language 1 selects the CDN script; every other value gets USA.
    return adminLanguage == 1 ? "ZEBADMIN.CDN" : "ZEBADMIN.USA";
}

std::optional<std::string> RunAdministration(const AdministrationRequest& request)
{
    if (!g_runner)
        throw ZebError("On-screen administration is not available: " + request.scriptFile +
                       " cannot be run by this program.");
    return g_runner->Administer(request);
}

} // namespace zeb
