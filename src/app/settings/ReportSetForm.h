#pragma once
// TReportSetForm, "Report Settings": the report language, the report font, the printer and page
// set-up, the report destination and how missing responses are reported. Its rules are in
// ReportSettingsEdit. The caller gives the language choices their captions
// (SetLanguageChoice), fills it from the global settings and, on Yes, takes GetSettings back.

#include "ReportSettingsEdit.h"
#include "SettingsForm.h"

#include <functional>
#include <optional>

class QRadioButton;

namespace zeb {

class TFEdit;
class TLanguagePanel;

class TReportSetForm : public TSettingsForm {
    Q_OBJECT

public:
    // The printer and page set-up dialog opened on the working copy: its settings when it
    // closed with Yes, nothing when it closed with No.
    using PageSetup = std::function<std::optional<TDefaults>(const TDefaults& settings, QWidget* parent)>;

    explicit TReportSetForm(QWidget* parent = nullptr);

    void SetLanguageChoice(int choice, const QString& caption, bool arrange = false);
    // Without a page set-up dialog the page button is disabled.
    void SetPageSetup(PageSetup pageSetup);
    void Fill(const TDefaults& settings);
    bool Changed() const { return m_edit.Changed(); }
    TDefaults GetSettings() const { return m_edit.GetSettings(); }

    TLanguagePanel* Languages() const { return m_languages; }
    QPushButton* FontButton() const { return m_font; }
    QPushButton* PageButton() const { return m_page; }
    QRadioButton* DestinationButton(int destination) const { return m_destinations.at(destination); }
    QRadioButton* MissingButton(int value) const { return m_missing.at(value); }
    TFEdit* MaxMissingBox() const { return m_maxMissing; }

private:
    ReportSettingsEdit m_edit;
    PageSetup m_pageSetup;
    TLanguagePanel* m_languages;
    QPushButton* m_font;
    QPushButton* m_page;
    std::array<QRadioButton*, 3> m_destinations{};
    std::array<QRadioButton*, 2> m_missing{};
    TFEdit* m_maxMissing;
};

} // namespace zeb
