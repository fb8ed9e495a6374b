/*
 * Installs a focus-in filter on an edit that selects all its text one event-loop pass later, after
 * a focusing click has placed the caret.
 */
#include "windows/SelectOnEntry.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace zeb {

namespace {

class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

} // namespace

// The filter is parented to the edit, so Qt deletes it with the edit.
void SelectTextOnEntry(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocus(edit)); }

} // namespace zeb
