#pragma once
// TReportTypeForm: asks which report to produce before a report run. Three radio buttons,
// Development (type 1, selected at first), Basic (2) and Data (3); OK (default button) accepts,
// Cancel (Escape, close box) rejects. The caller presets the type from the settings'
// LastReportType and, on OK, reads it back with GetType.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zeb {

inline constexpr int ReportTypeDevelopment = 1;
inline constexpr int ReportTypeBasic = 2;
inline constexpr int ReportTypeData = 3;

class TReportTypeForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3071;

    explicit TReportTypeForm(QWidget* parent = nullptr);

    // 1, 2 or 3 selects that report; any other code leaves the selection as it is.
    void SetType(int type);
    // 3 when Data is selected, else 2 when Basic is, else 1.
    int GetType() const;

    QRadioButton* DevelopmentButton() const { return m_development; }
    QRadioButton* BasicButton() const { return m_basic; }
    QRadioButton* DataButton() const { return m_data; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QWidget* TypePanel() const { return m_panel; }

private:
    QLabel* m_label;
    QWidget* m_panel;
    QRadioButton* m_development;
    QRadioButton* m_basic;
    QRadioButton* m_data;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace zeb
