#include "AdminForm.h"

#include "AdminPanels.h"
#include "KeyboardGrab.h"
#include "ScreenSaverInhibit.h"

#include "platform/Cp1252.h"
#include "platform/Defaults.h"
#include "platform/HelpContexts.h"
#include "platform/KeyboardHook.h"
#include "platform/security/EncryptedStringList.h"
#include "platform/security/Security.h"
#include "ui/ErrorDisplay.h"
#include "ui/FontConversion.h"
#include "ui/HelpViewer.h"
#include "ui/Idle.h"
#include "ui/PasswordForm.h"
#include "ui/SysModMessageForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace zeb {

namespace {

// Shown when the administration file gives no notice of its own: the respondent must still be
// told why Next did nothing, and must never meet a button without a caption.
constexpr char FallbackNoticeMessage[] = "Please choose one of the answers before you go on.";
constexpr char FallbackButton[] = "Ok";
constexpr char StepErrorPrefix[] = "Please contact test administrator. ";
const QColor ChosenShade(0xDD, 0xE3, 0xF3);

QString Text(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

void ShowButton(QPushButton* button, const TAdminButton& state)
{
    const QString caption = Text(state.caption);
    if (button->text() != caption)
        button->setText(caption);
    button->setHidden(!state.Visible());
}

QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Enter belongs to the page's default button, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeTextLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The underlined letter of a caption ("&Next >" -> 'N'), or a null character.
QChar Mnemonic(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Lays a column of texts out from `top`, `gap` apart, wrapped at `width`, in `font` made one
// pixel smaller at a time until the last one ends at or above `limit`.
void FitTextColumn(const std::vector<QLabel*>& labels, const QFont& font, int left, int top, int width, int gap,
                   int limit)
{
    QFont fitted = font;
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (;; --pixels) {
        fitted.setPixelSize(std::max(pixels, 1));
        int y = top;
        for (QLabel* label : labels) {
            label->setFont(fitted);
            const int height = label->text().isEmpty() ? 0 : label->heightForWidth(width);
            label->setGeometry(left, y, width, height);
            y += height + gap;
        }
        const QLabel* last = labels.back();
        if (last->geometry().bottom() + 1 <= limit || pixels <= 6)
            return;
    }
}

} // namespace

TAdminForm::TAdminForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("AdminForm");
    // The main window gives every window it sees become active the screen font, but this one,
    // which keeps the administration font.
    setProperty("administration", true);
    setModal(true);
    SetHelpContext(this, help::OnScreenAdministration);

    // The application's hooks while this window exists: idle work only ends the hourglass, and a
    // switch to another program brings the administration back.
    m_idle = std::make_unique<ScopedIdleHandler>([] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return true;
    });
    m_deactivationWatch = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                  [this](Qt::ApplicationState state) {
                                      if (state != Qt::ApplicationActive && m_showing)
                                          QTimer::singleShot(0, this, &TAdminForm::PullBackToFront);
                                  });

    m_adminFont = FontFromHeight(Settings().AdminFont);
    if (m_adminFont.pixelSize() <= 0)
        m_adminFont.setPixelSize(15);
    setFont(m_adminFont);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, ColorFromNumber(Settings().AdminFont.Color));
    setPalette(palette);
    setAutoFillBackground(true);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("Notebook");
    CreateItemPage();
    CreateHelpPage();
    CreateDonePage();

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    resize(available.width() / 10 * 9, available.height() / 10 * 9);
    move(available.center() - rect().center());

    m_session.SetErrorHandler([this](const std::string& message) { ShowStepError(message); });
    ShowScreen();

    if (Security().DisableWindowsKeys) {
        UseKeyboardGrabLock();
        InstallHook(0);
        m_hookInstalled = true;
    }
}

TAdminForm::~TAdminForm()
{
    disconnect(m_deactivationWatch);
    FormClose();
    if (m_hookInstalled)
        RemoveHook();
}

void TAdminForm::CreateItemPage()
{
    auto* page = new QWidget;
    page->setObjectName("ItemPage");
    m_instruct = new TInstructPanel(page);
    m_instruct->setObjectName("InstructPanel");
    m_question = new TQuestionPanel(page);
    m_question->setObjectName("QuestionPanel");
    QFont bold = m_adminFont;
    bold.setBold(true);
    m_question->setFont(bold);
    m_choiceHolder = new QWidget(page);
    m_choiceHolder->setObjectName("ChoiceHolderPanel");
    for (int k = 1; k <= AdminChoiceCount; ++k) {
        auto* button = new TChoiceButton(m_choiceHolder);
        button->setObjectName(QString("ChoiceButton%1").arg(k));
        button->setProperty("tag", k);
        connect(button, &QPushButton::clicked, this, [this, k] { ChoiceButtonClick(k); });
        m_choiceButtons[static_cast<std::size_t>(k - 1)] = button;
        auto* panel = new TTextPanel(m_choiceHolder);
        panel->setObjectName(QString("ChoicePanel%1").arg(k));
        m_choicePanels[static_cast<std::size_t>(k - 1)] = panel;
    }
    m_itemButtonPanel = new QWidget(page);
    m_itemButtonPanel->setObjectName("ItemButtonPanel");
    m_itemLeft = MakeButton(m_itemButtonPanel, "ItemLeftButton");
    m_itemMiddle = MakeButton(m_itemButtonPanel, "ItemMiddleButton");
    m_itemRight = MakeButton(m_itemButtonPanel, "ItemRightButton");
    connect(m_itemLeft, &QPushButton::clicked, this, &TAdminForm::LeftButtonClick);
    connect(m_itemMiddle, &QPushButton::clicked, this, &TAdminForm::MiddleButtonClick);
    connect(m_itemRight, &QPushButton::clicked, this, &TAdminForm::RightButtonClick);
    m_pages->addWidget(page);
}

void TAdminForm::CreateHelpPage()
{
    auto* page = new QWidget;
    page->setObjectName("HelpPage");
    for (int k = 1; k <= AdminHelpLineCount; ++k)
        m_helpLabels[static_cast<std::size_t>(k - 1)] = MakeTextLabel(page, QString("InstructLabel%1").arg(k));
    m_helpButtonPanel = new QWidget(page);
    m_helpButtonPanel->setObjectName("HelpButtonPanel");
    m_helpMiddle = MakeButton(m_helpButtonPanel, "HelpMiddleButton");
    connect(m_helpMiddle, &QPushButton::clicked, this, &TAdminForm::MiddleButtonClick);
    m_pages->addWidget(page);
}

void TAdminForm::CreateDonePage()
{
    auto* page = new QWidget;
    page->setObjectName("DonePage");
    for (int k = 1; k <= AdminDoneLineCount; ++k)
        m_doneLabels[static_cast<std::size_t>(k - 1)] = MakeTextLabel(page, QString("DoneLabel%1").arg(k));
    m_doneButtonPanel = new QWidget(page);
    m_doneButtonPanel->setObjectName("DoneButtonPanel");
    m_doneLeft = MakeButton(m_doneButtonPanel, "DoneLeftButton");
    m_doneRight = MakeButton(m_doneButtonPanel, "DoneRightButton");
    connect(m_doneLeft, &QPushButton::clicked, this, &TAdminForm::LeftButtonClick);
    connect(m_doneRight, &QPushButton::clicked, this, &TAdminForm::RightButtonClick);
    m_pages->addWidget(page);
}

bool TAdminForm::LoadScript(const std::string& fileName)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TEncryptedStringList list;
        list.LoadFromFile(fileName);
        m_session.SetScript(TAdminScript(list.Lines()));
        return true;
    } catch (...) {
        ShowException(std::current_exception(), m_adminFont);
        return false;
    }
}

// Showing the session's screen

void TAdminForm::ShowScreen()
{
    const TAdminScreen& screen = m_session.Screen();
    const QString caption = Text(screen.caption);
    if (windowTitle() != caption)
        setWindowTitle(caption);

    m_instruct->SetText(Text(screen.instructions));
    m_question->SetNumber(screen.questionNumber);
    m_question->SetQuestion(Text(screen.question));
    for (int k = 0; k < AdminChoiceCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        TChoiceButton* button = m_choiceButtons[index];
        const QString choiceCaption = Text(screen.choiceCaptions[index]);
        if (button->text() != choiceCaption)
            button->setText(choiceCaption);
        m_choicePanels[index]->SetText(Text(screen.choiceTexts[index]));
    }
    ShowChoices();
    ShowButton(m_itemLeft, screen.itemLeft);
    ShowButton(m_itemMiddle, screen.itemMiddle);
    ShowButton(m_itemRight, screen.itemRight);

    for (int k = 0; k < AdminHelpLineCount; ++k)
        m_helpLabels[static_cast<std::size_t>(k)]->setText(Text(screen.helpLines[static_cast<std::size_t>(k)]));
    ShowButton(m_helpMiddle, screen.helpMiddle);

    for (int k = 0; k < AdminDoneLineCount; ++k)
        m_doneLabels[static_cast<std::size_t>(k)]->setText(Text(screen.doneLines[static_cast<std::size_t>(k)]));
    ShowButton(m_doneLeft, screen.doneLeft);
    ShowButton(m_doneRight, screen.doneRight);

    m_pages->setCurrentIndex(static_cast<int>(screen.page));
    if (QPushButton* button = PageDefaultButton())
        button->setDefault(true);
    LayOutPage();
}

QPushButton* TAdminForm::PageDefaultButton() const
{
    switch (m_session.Screen().page) {
    case TAdminPage::Item:
        return m_itemRight;
    case TAdminPage::Help:
        return m_helpMiddle;
    case TAdminPage::Done:
        return m_session.Screen().doneRightIsDefault ? m_doneRight : m_doneLeft;
    }
    return nullptr;
}

// Layout

void TAdminForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOutPage();
}

void TAdminForm::LayOutPage()
{
    m_pages->setGeometry(rect());
    switch (m_session.Screen().page) {
    case TAdminPage::Item:
        LayOutItemPage();
        break;
    case TAdminPage::Help:
        LayOutHelpPage();
        break;
    case TAdminPage::Done:
        LayOutDonePage();
        break;
    }
}

void TAdminForm::LayOutItemPage()
{
    const int width = m_pages->width();
    const int height = m_pages->height();
    const int quarter = height / 4;
    const int bar = height / 8;
    m_instruct->setGeometry(0, 0, width, quarter);
    m_question->setGeometry(0, quarter, width, quarter);
    const int choiceHeight = height - 2 * quarter - bar;
    m_choiceHolder->setGeometry(0, 2 * quarter, width, choiceHeight);
    m_itemButtonPanel->setGeometry(0, height - bar, width, bar);

    const int buttonWidth = width / 4;
    const int buttonHeight = bar - 10;
    m_itemLeft->setGeometry(5, 5, buttonWidth, buttonHeight);
    m_itemMiddle->setGeometry((width - buttonWidth) / 2, 5, buttonWidth, buttonHeight);
    m_itemRight->setGeometry(width - 5 - buttonWidth, 5, buttonWidth, buttonHeight);

    const int choiceButtonHeight = std::max(1, (choiceHeight - 60) / 5);
    const int choiceButtonWidth = std::max(1, width / 7 - 10);
    const int textLeft = 10 + choiceButtonWidth + 10;
    for (int k = 0; k < AdminChoiceCount; ++k) {
        const int top = 10 + k * (choiceButtonHeight + 10);
        TChoiceButton* button = m_choiceButtons[static_cast<std::size_t>(k)];
        button->setGeometry(10, top, choiceButtonWidth, choiceButtonHeight);
        button->UpdateGlyph();
        m_choicePanels[static_cast<std::size_t>(k)]->setGeometry(textLeft, top - 5, std::max(1, width - textLeft),
                                                                 choiceButtonHeight + 10);
    }
}

void TAdminForm::LayOutHelpPage()
{
    const int width = m_pages->width();
    const int height = m_pages->height();
    const int bar = height / 8;
    m_helpButtonPanel->setGeometry(0, height - bar, width, bar);
    const int buttonWidth = width / 4;
    m_helpMiddle->setGeometry((width - buttonWidth) / 2, 5, buttonWidth, bar - 10);
    FitTextColumn({m_helpLabels.begin(), m_helpLabels.end()}, m_adminFont, 20, 10, std::max(1, width - 40), 20,
                  height - bar);
}

void TAdminForm::LayOutDonePage()
{
    const int width = m_pages->width();
    const int height = m_pages->height();
    const int bar = height / 8;
    m_doneButtonPanel->setGeometry(0, height - bar, width, bar);
    const int buttonWidth = width / 4;
    m_doneLeft->setGeometry(5, 5, buttonWidth, bar - 10);
    m_doneRight->setGeometry(width - 5 - buttonWidth, 5, buttonWidth, bar - 10);
    FitTextColumn({m_doneLabels.begin(), m_doneLabels.end()}, m_adminFont, 10, 10, std::max(1, width - 20), 20,
                  height - bar);
}

// Running steps and the buttons

bool TAdminForm::RunStep(int step)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = m_session.RunStep(step);
    QGuiApplication::restoreOverrideCursor();
    ShowScreen();
    return ran;
}

void TAdminForm::ShowStepError(const std::string& message)
{
    // The respondent sees what the step set up before the error behind the message.
    ShowScreen();
    if (!m_showing || message.empty()) {
        ShowErrorMessage(message, m_adminFont);
        return;
    }
    // Worded as every error box of the program words it ("Error 3501: ..."), so that the test
    // administrator can look the number up.
    const std::string readable = MakeStandardErrorBox(message).text;
    const TAdminNotice& notice = m_session.Notice();
    ShowSysModalMessage(Text(notice.title.empty() ? m_session.Screen().caption : notice.title),
                        Text(StepErrorPrefix + readable), Text(notice.button.empty() ? FallbackButton : notice.button),
                        m_adminFont);
}

void TAdminForm::ShowUnansweredNotice()
{
    const TAdminNotice& notice = m_session.Notice();
    ShowSysModalMessage(Text(notice.title.empty() ? m_session.Screen().caption : notice.title),
                        Text(notice.message.empty() ? FallbackNoticeMessage : notice.message),
                        Text(notice.button.empty() ? FallbackButton : notice.button), m_adminFont);
}

void TAdminForm::ChoiceButtonClick(int button)
{
    m_session.ChoiceButtonClick(button);
    ShowChoices();
}

void TAdminForm::ShowChoices()
{
    // The chosen answer's text is shaded as well as its button marked, so that the choice reads
    // from across the room.
    const auto& values = m_session.Screen().choiceValues;
    for (int k = 0; k < AdminChoiceCount; ++k) {
        const bool chosen = values[static_cast<std::size_t>(k)];
        m_choiceButtons[static_cast<std::size_t>(k)]->SetValue(chosen);
        m_choicePanels[static_cast<std::size_t>(k)]->SetBackground(chosen ? ChosenShade : QColor(Qt::white));
    }
}

void TAdminForm::RightButtonClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool unanswered = false;
    const TAdminSession::Outcome outcome = m_session.RightButtonClick(&unanswered);
    QGuiApplication::restoreOverrideCursor();
    ShowScreen();
    if (unanswered)
        ShowUnansweredNotice();
    if (outcome == TAdminSession::Outcome::Close)
        CloseWith(QDialog::Accepted);
    Autosave();
}

void TAdminForm::LeftButtonClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TAdminSession::Outcome outcome = m_session.LeftButtonClick();
    QGuiApplication::restoreOverrideCursor();
    ShowScreen();
    if (outcome == TAdminSession::Outcome::Close)
        CloseWith(QDialog::Accepted);
    Autosave();
}

void TAdminForm::MiddleButtonClick()
{
    m_session.MiddleButtonClick();
    ShowScreen();
}

void TAdminForm::Autosave()
{
    if (m_autosave)
        m_autosave(m_session.GetAnswers());
}

// Showing and closing

void TAdminForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_showing = true;
    SetAdministrationRunning(true);
    m_screenSaver = std::make_unique<TScreenSaverInhibit>("A questionnaire is being answered",
                                                          static_cast<unsigned>(winId()));
    RunStep(1);
}

bool TAdminForm::FormCloseQuery()
{
    if (!Security().CheckAtAdminEnd)
        return true;
    return AskSecurityPassword("Talvex ZEB for Windows", "Enter security password ... ", Security(), true, this,
                               &m_adminFont);
}

void TAdminForm::CloseWith(int result)
{
    if (m_closing || !isVisible())
        return;
    const bool finishing = result == QDialog::Accepted && m_session.Screen().page == TAdminPage::Done;
    if (!FormCloseQuery())
        return;
    m_closing = true;
    m_finished = finishing;
    FormClose();
    QDialog::done(result);
    m_closing = false;
}

void TAdminForm::FormClose()
{
    if (!m_showing)
        return;
    m_showing = false;
    SetAdministrationRunning(false);
    m_screenSaver.reset();
}

void TAdminForm::closeEvent(QCloseEvent* event)
{
    // The close box asks like every other way out; the window closes (or not) through CloseWith.
    event->ignore();
    if (!m_closing)
        CloseWith(QDialog::Rejected);
}

void TAdminForm::reject()
{
    // Escape does not end an administration.
}

void TAdminForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        QPushButton* button = PageDefaultButton();
        if (button && button->isVisible() && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && key >= Qt::Key_1 && key <= Qt::Key_5 &&
        m_session.Screen().page == TAdminPage::Item) {
        ChoiceButton(key - Qt::Key_0)->click();
        event->accept();
        return;
    }
    if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && !event->text().isEmpty() &&
        PressMnemonic(event->text().at(0))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAdminForm::PressMnemonic(QChar key)
{
    const QChar wanted = key.toUpper();
    if (wanted.isNull() || wanted.isSpace())
        return false;
    for (QPushButton* button : m_pages->currentWidget()->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->isEnabled() && Mnemonic(button->text()) == wanted) {
            button->click();
            return true;
        }
    }
    return false;
}

void TAdminForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Some window managers offer to minimise any window; a minimised administration would leave
    // the respondent before an empty background with the keyboard let go.
    if (event->type() == QEvent::WindowStateChange && m_showing && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            if (!m_showing || !(windowState() & Qt::WindowMinimized))
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        });
}

void TAdminForm::PullBackToFront()
{
    if (!m_showing || QGuiApplication::applicationState() == Qt::ApplicationActive)
        return;
    if (QWidget* behind = parentWidget())
        behind->window()->raise();
    raise();
    activateWindow();
    // A message or password form above the administration keeps the keyboard.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace zeb
