#include "ScreenAdministration.h"

#include "AdminForm.h"
#include "BackForm.h"

#include <QApplication>

namespace zeb {

std::optional<std::string> TScreenAdministration::Administer(const AdministrationRequest& request)
{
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
