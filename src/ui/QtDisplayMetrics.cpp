#include "QtDisplayMetrics.h"

#include "platform/Defaults.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace zeb {

void InstallQtDisplayMetrics()
{
    DisplayMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
    }
    metrics.textWidth = [](const std::string& face, bool bold, bool italic, int pixelHeight, const std::string& text) {
        QFont font(QString::fromStdString(face));
        font.setPixelSize(pixelHeight);
        font.setBold(bold);
        font.setItalic(italic);
        return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
    };
    SetDisplayMetrics(metrics);
}

} // namespace zeb
