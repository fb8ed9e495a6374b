#pragma once
// The panels and buttons of the administration window: a text panel with one word-wrapping
// label, the instruction panel, the question panel with the item number and text, and the large
// choice button that shows whether it is chosen.
//
// Insets follow the screen, not the window: one hundredth of the screen width left and right,
// one hundredth of the screen height above and below, so that the same administration reads the
// same on a small and a very large screen. A text that does not fit its panel at the panel's
// font is drawn one pixel smaller at a time until it does, so that nothing is ever cut off.

#include <QFrame>
#include <QPushButton>

class QLabel;

namespace zeb {

// The one-hundredth insets of the screen `widget` is on.
int ScreenInsetX(const QWidget* widget);
int ScreenInsetY(const QWidget* widget);

// The font, from `font`'s pixel size down to 6 pixels, at which `label` wrapped at `width`
// needs at most `height` pixels; sets it on the label and returns the height it needs.
int FitLabelFont(QLabel* label, const QFont& font, int width, int height);

class TTextPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit TTextPanel(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    bool AutoSize() const { return m_autoSize; }
    // The panel's colour (white unless set).
    void SetBackground(const QColor& colour);
    void SetAutoSize(bool autoSize);
    QLabel* TextLabel() const { return m_label; }

    // Places the label: inset from the edges; with AutoSize the panel takes the label's size
    // plus the insets, otherwise the label is centred vertically (its top at least 1).
    void LayOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label;
    bool m_autoSize = false;
    bool m_layingOut = false;
};

// The instructions above the item: a text panel with a lowered bevel.
class TInstructPanel : public TTextPanel {
    Q_OBJECT

public:
    explicit TInstructPanel(QWidget* parent = nullptr);
};

class TQuestionPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Number READ Number WRITE SetNumber)
    Q_PROPERTY(QString Question READ Question WRITE SetQuestion)

public:
    explicit TQuestionPanel(QWidget* parent = nullptr);

    int Number() const { return m_number; }
    void SetNumber(int number);
    QString Question() const;
    void SetQuestion(const QString& question);
    QLabel* NumberLabel() const { return m_numberLabel; }
    QLabel* QuestionLabel() const { return m_questionLabel; }

    // The number label one inset from the left, as wide as its text plus the inset; the question
    // label in the rest less the inset, centred vertically; both tops level.
    void LayOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_numberLabel;
    QLabel* m_questionLabel;
    int m_number = 1;
};

class TChoiceButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool Value READ Value WRITE SetValue)

public:
    explicit TChoiceButton(QWidget* parent = nullptr);

    bool Value() const { return m_value; }
    void SetValue(bool value);
    // The picture size for a button height: 10 below 25 pixels, 40 from 45, otherwise 20.
    static int GlyphSize(int buttonHeight);
    // "ON20", "OFF40", ...
    QString GlyphName() const;
    void UpdateGlyph();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_value = false;
};

} // namespace zeb
