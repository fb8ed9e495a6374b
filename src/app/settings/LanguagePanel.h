#pragma once
// TLanguagePanel: the language choices of the administration and report dialogs, a white framed
// panel with ten radio buttons, all hidden until the caller gives one a caption. Choice k
// stands for the language value k - 1. Laid out, the shown choices stand 20 pixels apart from 5
// pixels below the top, 10 pixels from the left and as wide as the panel less 20; the panel is
// 20 pixels per shown choice plus 10 high, so that the sections below follow it.

#include <QFrame>

#include <array>

class QRadioButton;

namespace zeb {

class LanguageChoices;

class TLanguagePanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int ChoiceSpacing = 20;
    static constexpr int ChoiceTop = 5;
    static constexpr int ChoiceLeft = 10;

    explicit TLanguagePanel(QWidget* parent = nullptr);

    // Shows the choices that have captions and lays the panel out.
    void ShowChoices(const LanguageChoices& choices);
    // Checks the choice of a value; None (or a hidden choice) checks nothing.
    void CheckValue(int value);
    QRadioButton* Choice(int choice) const { return m_choices.at(choice - 1); }

signals:
    // The user checked the choice of a language value.
    void ValueChosen(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    std::array<QRadioButton*, 10> m_choices{};
};

} // namespace zeb
