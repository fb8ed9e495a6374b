#include "FolderButton.h"

#include "FolderCaption.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace zeb {

TFolderButton::TFolderButton(const QString& prefix, int margin, QWidget* parent)
    : QPushButton(parent), m_prefix(prefix), m_margin(margin)
{
    UpdateCaption();
}

void TFolderButton::SetFolder(const QString& folder)
{
    m_folder = folder;
    UpdateCaption();
}

QSize TFolderButton::sizeHint() const
{
    return {PreferredWidth, QPushButton::sizeHint().height()};
}

QSize TFolderButton::minimumSizeHint() const
{
    return {PreferredWidth / 2, QPushButton::minimumSizeHint().height()};
}

void TFolderButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    UpdateCaption();
}

void TFolderButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The dialog takes the screen font when it becomes active: the caption is measured anew.
    if (event->type() == QEvent::FontChange)
        UpdateCaption();
}

void TFolderButton::UpdateCaption()
{
    // The prefix's "&" marks the access key and takes no room; a "&" in a folder name is shown
    // as itself.
    const QFontMetrics metrics(font());
    QString shownPrefix = m_prefix;
    shownPrefix.remove('&');
    const int room = width() - m_margin - metrics.horizontalAdvance(shownPrefix);
    const std::string shortened = ShortenFolder(
        m_folder.toStdString(),
        [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); }, room);
    setText(m_prefix + QString::fromStdString(shortened).replace('&', QStringLiteral("&&")));
}

} // namespace zeb
