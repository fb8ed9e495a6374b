#pragma once
// TScaleEditForm: the modal editor of the seven raw scale scores of a hand-scored answer sheet
// (the six content scales and Scale A); the eighth value, Total Type A, is always the sum of the
// six content scales. Yes checks each value against its range (0 to 5 x the scale's items) and
// stays open on the first one outside it; No leaves the scores.

#include "model/ScaleValues.h"
#include "ui/Idle.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace zeb {

class TActionPanel;
class TFEdit;

// Raises the error 3541 "Value must fall between 0 and <bound>" for the first of the values 1..7
// outside 0 .. 5 x its scale's item count.
void CheckScaleScoreRanges(const TScaleValues& values);
// The first of the values 1..7 outside its range, or 0.
int FirstScaleScoreOutOfRange(const TScaleValues& values);

class TScaleEditForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3081;
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;
    static constexpr int EditCount = 7;

    explicit TScaleEditForm(QWidget* parent = nullptr);
    ~TScaleEditForm() override;

    // Keeps a copy; the edits show values 1..7.
    void LoadScores(const TScaleValues& scores);
    // Values 1..7 from the edits (0 for an empty edit), value 8 their first six summed.
    TScaleValues GetScores() const;
    bool IsModified() const;

    TFEdit* ScaleEdit(int index) const { return m_edits[static_cast<std::size_t>(index - 1)]; }
    QLabel* ScaleLabel(int index) const { return m_labels[static_cast<std::size_t>(index - 1)]; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    TActionPanel* ActionPanel() const { return m_actionPanel; }

    void done(int result) override;
    void reject() override { done(ResultNo); }

private:
    bool IdlePass();

    std::array<TFEdit*, EditCount> m_edits{};
    std::array<QLabel*, EditCount> m_labels{};
    TScaleValues m_loaded;
    TActionPanel* m_actionPanel;
    QPushButton* m_yes;
    QPushButton* m_no;
    std::unique_ptr<ScopedIdleHandler> m_idle;
};

} // namespace zeb
