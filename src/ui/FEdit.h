#pragma once
// TFEdit: a one-line edit box whose Format decides, position by position, which keys may be
// typed (FEditFormat.h). A refused key is dropped with the system's beep.

#include <QLineEdit>

#include <string>

namespace zeb {

class TFEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)

public:
    explicit TFEdit(QWidget* parent = nullptr);

    QString Format() const { return m_format; }
    void SetFormat(const QString& format);

    // 0: no limit. A limit longer than the format stretches the format's last character.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

    // Refused keys since creation; lets tests see the beep without a sound device.
    int RefusedKeys() const { return m_refused; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_format;
    int m_maxLength = 0;
    std::string m_effective = "X";
    int m_refused = 0;
};

} // namespace zeb
