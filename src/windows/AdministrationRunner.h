#pragma once
// The on-screen administration as the edit dialog starts it. The edit dialog knows only this
// interface; the administration window (with its background and script) implements it and is
// installed once at start-up. Without an installed administration, asking for one reports that
// it is not available and changes nothing.
//
// Use: the edit dialog fills a request with the working responses, the script file for the
// administration language and the autosave callback, and calls Administer. The administration
// is shown modally; it calls the autosave callback after every Next and Back with its answers as
// they stand, and gives back all of its answers however it ended. When the script cannot be
// loaded, the reason is shown, nothing is displayed and the result is empty: the working
// responses stay as they were.

#include <functional>
#include <optional>
#include <string>

namespace zeb {

struct AdministrationRequest {
    std::string answers;     // the starting answers, one character per item, item 1 first
    std::string scriptFile;  // "ZEBADMIN.USA", or "ZEBADMIN.CDN" for administration language 1
    int itemCount = 96;
    std::function<void(const std::string& answers)> autosave;
};

class AdministrationRunner {
public:
    virtual ~AdministrationRunner() = default;
    // The answers as they stand when the administration closed, or nothing when it could not
    // start (the error has been shown).
    virtual std::optional<std::string> Administer(const AdministrationRequest& request) = 0;
};

// The installed administration (not owned); nullptr when none is.
AdministrationRunner* CurrentAdministrationRunner();
void SetAdministrationRunner(AdministrationRunner* runner);

// The script file of an administration language.
std::string AdministrationScriptFile(unsigned adminLanguage);

// Runs the installed administration. Without one, raises an error saying that on-screen
// administration is not available.
std::optional<std::string> RunAdministration(const AdministrationRequest& request);

} // namespace zeb
