#include "AdminPanels.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace zeb {

namespace {

constexpr int SmallestFontPixels = 6;

QSize ScreenSize(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

int PixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, QFontInfo(font).pixelSize());
}

int LabelHeight(const QLabel* label, int width)
{
    if (label->text().isEmpty())
        return 0;
    return label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height();
}

QLabel* MakeLabel(QWidget* parent, bool wrap)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void Fill(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void MakeWhite(QWidget* widget) { Fill(widget, Qt::white); }

} // namespace

int ScreenInsetX(const QWidget* widget) { return ScreenSize(widget).width() / 100; }

int ScreenInsetY(const QWidget* widget) { return ScreenSize(widget).height() / 100; }

int FitLabelFont(QLabel* label, const QFont& font, int width, int height)
{
    QFont fitted = font;
    int pixels = PixelSize(font);
    fitted.setPixelSize(pixels);
    label->setFont(fitted);
    int needed = LabelHeight(label, width);
    while (needed > height && pixels > SmallestFontPixels) {
        fitted.setPixelSize(--pixels);
        label->setFont(fitted);
        needed = LabelHeight(label, width);
    }
    return needed;
}

// TTextPanel

TTextPanel::TTextPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    MakeWhite(this);
    m_label = MakeLabel(this, true);
    m_label->setObjectName("TextLabel");
}

QString TTextPanel::Text() const { return m_label->text(); }

void TTextPanel::SetText(const QString& text)
{
    if (m_label->text() == text)
        return;
    m_label->setText(text);
    LayOut();
}

void TTextPanel::SetBackground(const QColor& colour)
{
    if (palette().color(QPalette::Window) != colour)
        Fill(this, colour);
}

void TTextPanel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    LayOut();
}

void TTextPanel::LayOut()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int insetX = ScreenInsetX(this);
    const int insetY = ScreenInsetY(this);
    const int width = std::max(1, this->width() - 2 * insetX);
    if (m_autoSize) {
        m_label->setFont(font());
        const int height = std::max(LabelHeight(m_label, width), 1);
        m_label->setGeometry(insetX, insetY, width, height);
        resize(this->width(), height + 2 * insetY);
    } else {
        const int room = std::max(1, this->height() - 2 * insetY);
        const int height = std::max(FitLabelFont(m_label, font(), width, room), 1);
        const int top = std::max(1, (this->height() - height) / 2);
        m_label->setGeometry(insetX, top, width, height);
    }
    m_layingOut = false;
}

void TTextPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayOut();
}

void TTextPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOut();
}

// TInstructPanel

TInstructPanel::TInstructPanel(QWidget* parent) : TTextPanel(parent)
{
    // Lowered, and shaded a little, so that the instructions read apart from the statement.
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    SetBackground(QColor(0xF1, 0xF3, 0xF8));
    SetText("Instructions");
}

// TQuestionPanel

TQuestionPanel::TQuestionPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    MakeWhite(this);
    m_numberLabel = MakeLabel(this, false);
    m_numberLabel->setObjectName("NumberLabel");
    m_questionLabel = MakeLabel(this, true);
    m_questionLabel->setObjectName("QuestionLabel");
    SetNumber(1);
    SetQuestion("Question 1");
}

void TQuestionPanel::SetNumber(int number)
{
    m_number = number;
    const QString text = QString::number(number) + ".";
    if (m_numberLabel->text() == text)
        return;
    m_numberLabel->setText(text);
    LayOut();
}

QString TQuestionPanel::Question() const { return m_questionLabel->text(); }

void TQuestionPanel::SetQuestion(const QString& question)
{
    if (m_questionLabel->text() == question)
        return;
    m_questionLabel->setText(question);
    LayOut();
}

void TQuestionPanel::LayOut()
{
    const int inset = ScreenInsetX(this);
    const int insetY = ScreenInsetY(this);
    const int room = std::max(1, height() - 2 * insetY);
    // Number and text share one font, so that a text drawn smaller to fit keeps its number level
    // with it; the number's width is measured at the panel's font, the most it can need.
    m_numberLabel->setFont(font());
    const int numberWidth = m_numberLabel->sizeHint().width() + inset;
    const int left = inset + numberWidth;
    const int width = std::max(1, this->width() - left - inset);
    const int textHeight = std::max(FitLabelFont(m_questionLabel, font(), width, room), 1);
    m_numberLabel->setFont(m_questionLabel->font());
    const int top = std::max(1, (height() - textHeight) / 2);
    m_questionLabel->setGeometry(left, top, width, textHeight);
    m_numberLabel->setGeometry(inset, top, numberWidth, m_numberLabel->sizeHint().height());
}

void TQuestionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayOut();
}

void TQuestionPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOut();
}

// TChoiceButton

TChoiceButton::TChoiceButton(QWidget* parent) : QPushButton(parent)
{
    // Enter belongs to the page's default button, not to the choice that has the focus.
    setAutoDefault(false);
    // A chosen button also looks pressed in, which reads at a glance on any screen.
    setCheckable(true);
    UpdateGlyph();
}

void TChoiceButton::SetValue(bool value)
{
    // A click has toggled the pressed look already; Value decides it.
    setChecked(value);
    if (m_value == value)
        return;
    m_value = value;
    UpdateGlyph();
}

int TChoiceButton::GlyphSize(int buttonHeight)
{
    if (buttonHeight < 25)
        return 10;
    if (buttonHeight >= 45)
        return 40;
    return 20;
}

QString TChoiceButton::GlyphName() const
{
    return QString(m_value ? "ON" : "OFF") + QString::number(GlyphSize(height()));
}

void TChoiceButton::UpdateGlyph()
{
    static QHash<QString, QIcon> pictures;
    const QString name = GlyphName();
    auto found = pictures.find(name);
    if (found == pictures.end()) {
        QIcon icon(":/zeb/admin/" + name + ".png");
        // The largest pictures have a double-size copy, drawn from when a very large caption
        // asks for a larger mark (below). It is taken at its full size: an icon never enlarges
        // a picture, and the "@2x" name would otherwise count it as a 40-pixel one.
        if (name.endsWith("40")) {
            QPixmap large(":/zeb/admin/" + name + "@2x.png");
            large.setDevicePixelRatio(1);
            icon.addPixmap(large);
        }
        found = pictures.insert(name, icon);
    }
    // On a very large screen the caption's letters outgrow the largest picture; the mark then
    // grows with them, so that it never looks smaller than the digit beside it.
    const int size = GlyphSize(height());
    const int shown = std::max(size, std::min(fontMetrics().ascent(), height() - 8));
    setIcon(*found);
    setIconSize(QSize(shown, shown));
}

void TChoiceButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    UpdateGlyph();
}

} // namespace zeb
