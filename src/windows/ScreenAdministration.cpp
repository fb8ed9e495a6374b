#include "ScreenAdministration.h"

#include "AdminForm.h"
#include "BackForm.h"

#include "platform/ZebError.h"
#include "ui/NoDisplay.h"

#include <QApplication>

namespace zeb {

std::optional<std::string> TScreenAdministration::Administer(const AdministrationRequest& request)
{
    // Nobody could answer: a run without a display would wait for ever.
    if (RunsWithoutDisplay())
        throw ZebError("The questionnaire cannot be given on screen in a run without a display.");
    // The background belongs to the window that asked, so that it stays above that window, and
    // the administration belongs to the background, so that it stays above that.
    TBackForm back(QApplication::activeWindow());
    TAdminForm form(&back);
    form.SetAutosaveCallback(request.autosave);
    form.SetAnswers(request.answers);
    if (!form.LoadScript(request.scriptFile))
        return std::nullopt;
    form.SetItemCount(request.itemCount);
    back.ShowBehind();
    form.exec();
    back.hide();
    return form.GetAnswers();
}

} // namespace zeb
