#pragma once
// The hourglass while a long step runs: shown for the lifetime of the object, so that it goes
// away on every way out, an exception included.

#include <QGuiApplication>

namespace zeb {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zeb
