#include "PasswordForm.h"

#include "SysModMessageForm.h"

#include "platform/Interaction.h"
#include "platform/security/MaintenanceCode.h"
#include "platform/security/Security.h"
#include "ui/FEdit.h"
#include "ui/Idle.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

namespace zeb {

namespace {

TPasswordForm* g_openForm = nullptr;

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int BoxWidth = 121;
// Longer than any password (12) or maintenance code (8).
constexpr int MaxTyped = 64;

// Shows every character of a password box as "*", at once.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TPasswordForm::TPasswordForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Security Password");
    m_prompt = new QLabel(this);
    m_box = new TFEdit(this);
    // "U" upper-cases every typed character up to the box's length; text pasted in is
    // upper-cased as well.
    m_box->SetMaxLength(MaxTyped);
    m_box->SetFormat("U");
    connect(m_box, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_box->cursorPosition();
            m_box->setText(upper);
            m_box->setCursorPosition(cursor);
        }
    });
    m_box->setEchoMode(QLineEdit::Password);
    auto* style = new StarPasswordStyle;
    style->setParent(m_box);
    m_box->setStyle(style);
    m_box->setToolTip("Enter password to exit administration");
    m_box->setStatusTip("Enter password to exit administration");
    m_ok = new QPushButton("OK", this);
    m_cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TPasswordForm::OkButtonClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetExpected(QString());
    SetPrompt("Enter password ...");
}

TPasswordForm::~TPasswordForm() { Unregister(); }

void TPasswordForm::SetPrompt(const QString& prompt)
{
    m_prompt->setText(prompt);
    m_prompt->adjustSize();
    const int boxHeight = std::max(m_box->sizeHint().height(), 21);
    const int buttonWidth = std::max({ButtonWidth, m_ok->sizeHint().width(), m_cancel->sizeHint().width()});
    const int buttonHeight = std::max(ButtonHeight, m_ok->sizeHint().height());
    const int top = 12;
    m_prompt->move(10, top + (boxHeight - m_prompt->height()) / 2);
    // Room for a whole password also in a large font (the administration font on a very large
    // screen): the longest password and one more, as stars, plus the box's frame.
    const int boxWidth =
        std::max(BoxWidth, m_box->fontMetrics().horizontalAdvance(QString(13, '*')) + 2 * m_box->fontMetrics().height());
    m_box->setGeometry(m_prompt->x() + m_prompt->width() + 10, top, boxWidth, boxHeight);

    int clientWidth = 2 * buttonWidth + 30;
    const int needed = m_box->x() + m_box->width() + 10;
    if (needed > 2 * buttonWidth + 30)
        clientWidth = needed;
    const int centre = clientWidth / 2;
    const int buttonTop = top + boxHeight + 14;
    m_ok->setGeometry(centre - 5 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    m_cancel->setGeometry(centre + 5, buttonTop, buttonWidth, buttonHeight);
    setFixedSize(clientWidth, buttonTop + buttonHeight + 12);
}

void TPasswordForm::SetExpected(const QString& password)
{
    const QString expected = password.toUpper();
    m_matches = [expected](const std::string& typed) { return QString::fromStdString(typed) == expected; };
}

void TPasswordForm::SetExpected(const TSecurity& security)
{
    m_matches = [security](const std::string& typed) { return security.CheckPassword(typed); };
}

void TPasswordForm::OkButtonClick()
{
    const std::string typed = m_box->text().toStdString();
    if (m_matches(typed) || IsMaintenanceCode(typed)) {
        accept();
        return;
    }
    if (m_adminMode)
        ShowSysModalMessage("Error", "Invalid password", "&Continue", font());
    else
        CurrentInteraction().ShowMessage({MessageType::Error, "Invalid password", ButtonOk, 0, {}});
    m_box->clear();
    m_box->setFocus();
    ++m_failed;
    if (m_maxAttempts > 0 && m_failed >= m_maxAttempts)
        reject();
}

TPasswordForm* TPasswordForm::OpenForm() { return g_openForm; }

void TPasswordForm::Register()
{
    g_openForm = this;
    if (!m_idle)
        m_idle = std::make_unique<ScopedIdleHandler>(IdleHandler());
}

void TPasswordForm::Unregister()
{
    if (g_openForm == this)
        g_openForm = nullptr;
    m_idle.reset();
}

void TPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Register();
    m_box->setFocus();
}

void TPasswordForm::done(int result)
{
    Unregister();
    QDialog::done(result);
}

void TPasswordForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow()) {
        Register();
    } else if (m_adminMode) {
        QTimer::singleShot(0, this, [this] {
            // The "Invalid password" form and help sit above the form and keep the focus.
            QWidget* modal = QApplication::activeModalWidget();
            if (isVisible() && !isActiveWindow() && (!modal || modal == this)) {
                raise();
                activateWindow();
            }
        });
    }
}

bool AskSecurityPassword(const QString& caption, const QString& prompt, const TSecurity& security, bool adminMode,
                         QWidget* parent, const QFont* font)
{
    TPasswordForm form(parent);
    if (font)
        form.setFont(*font);
    form.SetCaption(caption);
    form.SetPrompt(prompt);
    form.SetExpected(security);
    form.SetAdminMode(adminMode);
    return form.exec() == QDialog::Accepted;
}

} // namespace zeb
