#pragma once
// TAdminSetForm, "Administration Settings": the administration language, the administration
// font, the performance images (hidden in this program) and the two security switches of an
// administration. Its rules are in AdminSettingsEdit. The caller gives the language choices
// their captions (SetLanguageChoice), fills it from the global settings and security objects
// and, on Yes, takes GetSettings and GetSecurity back.

#include "AdminSettingsEdit.h"
#include "SettingsForm.h"

class QCheckBox;

namespace zeb {

class TLanguagePanel;

class TAdminSetForm : public TSettingsForm {
    Q_OBJECT

public:
    explicit TAdminSetForm(QWidget* parent = nullptr);

    // Gives choice k (1..10) its caption; the last call asks for the layout and says whether the
    // performance-images section is shown.
    void SetLanguageChoice(int choice, const QString& caption, bool arrange = false, bool showImages = true);
    void Fill(const TDefaults& settings, const TSecurity& security);
    bool Changed() const { return m_edit.Changed(); }
    TDefaults GetSettings() const { return m_edit.GetSettings(); }
    TSecurity& GetSecurity(TSecurity& security) const { return m_edit.GetSecurity(security); }

    TLanguagePanel* Languages() const { return m_languages; }
    QPushButton* FontButton() const { return m_font; }
    QFrame* ImagesPanel() const { return m_imagesPanel; }
    QCheckBox* ImagesCheckBox() const { return m_images; }
    QCheckBox* AdminEndCheckBox() const { return m_adminEnd; }
    QCheckBox* KeyLockCheckBox() const { return m_keyLock; }

private:
    AdminSettingsEdit m_edit;
    TLanguagePanel* m_languages;
    QPushButton* m_font;
    QFrame* m_imagesPanel;
    QCheckBox* m_images;
    QCheckBox* m_adminEnd;
    QCheckBox* m_keyLock;
};

} // namespace zeb
