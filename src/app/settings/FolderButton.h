#pragma once
// TFolderButton: a button whose caption is a fixed prefix ("&Data: ") and a folder, the folder
// shortened (FolderCaption.h) so that the caption fits the button's width less a margin. The
// caption follows the button's width; the button asks for a fixed width, not for its caption's.

#include <QPushButton>

namespace zeb {

class TFolderButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int PreferredWidth = 300;

    TFolderButton(const QString& prefix, int margin, QWidget* parent = nullptr);

    void SetFolder(const QString& folder);
    const QString& Folder() const { return m_folder; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateCaption();

    QString m_prefix;
    int m_margin;
    QString m_folder;
};

} // namespace zeb
