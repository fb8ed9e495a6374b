/*
 * Builds an error box's text and help context from a message, then shows it either in the
 * system-modal form or through the current interaction. Which one depends on a file-local flag set
 * by the administration window and on the open password form. Exceptions are sorted by type by
 * rethrowing them.
 */
#include "ErrorDisplay.h"

#include "PasswordForm.h"
#include "SysModMessageForm.h"

#include "platform/HelpContexts.h"
#include "platform/Interaction.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "ui/Idle.h"

namespace zeb {

namespace {

bool g_administrationRunning = false;
std::function<void()> g_prepare;

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count)
{
    // With count 2, "héllo" keeps "hé": the lead byte of the first "l" is the third character
    // start and returns the bytes before it. A text of count characters or fewer comes back whole.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte (10xxxxxx).
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

StandardErrorBox MakeStandardErrorBox(const std::string& message)
{
    const NumberedMessage parts = SplitNumberedMessage(message);
    StandardErrorBox box;
    if (!IsAllDigits(parts.numberText)) {
        // A failure of the system without a number of ours: its own words, and the page that
        // explains errors in general.
        box.text = "Error: " + FirstCharacters(message, 255);
        box.helpContext = help::GeneralError;
        return box;
    }
    box.text = "Error " + parts.numberText + ": " + FirstCharacters(parts.text, 255);
    // A number whose last three digits exceed 500 gets the general page: 1502 leaves 502, so the
    // general page is used, while 1320 keeps 1320.
    box.helpContext = parts.number % 1000 > 500 ? help::GeneralError : parts.number;
    return box;
}

void SetAdministrationRunning(bool running) { g_administrationRunning = running; }

bool AdministrationRunning() { return g_administrationRunning; }

bool SystemModalErrorsWanted()
{
    const TPasswordForm* form = TPasswordForm::OpenForm();
    // A password form counts only while OpenForm returns one that is in admin mode.
    return g_administrationRunning || (form && form->InAdminMode());
}

void SetBeforeErrorDisplay(std::function<void()> prepare) { g_prepare = std::move(prepare); }

void ShowErrorMessage(const std::string& message, const QFont& font)
{
    if (g_prepare)
        g_prepare();
    // An empty handler is swapped in until this function returns, so idle passes do nothing while
    // the message is up. The previous handler comes back afterwards.
    const ScopedIdleHandler paused{IdleHandler()};
    const StandardErrorBox box = MakeStandardErrorBox(message);
    if (SystemModalErrorsWanted()) {
        ShowSysModalMessage("Error", QString::fromStdString(box.text), "Ok", font);
        return;
    }
    CurrentInteraction().ShowMessage({MessageType::Error, box.text, ButtonOk | ButtonHelp, box.helpContext, {}});
}

void ShowException(std::exception_ptr error, const QFont& font)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what(), font);
    } catch (...) {
        ShowErrorMessage("Unknown error", font);
    }
}

} // namespace zeb
