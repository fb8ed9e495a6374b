#pragma once
// TAboutForm, the About box: the program's logo, product name and version, an OK button, and a
// "Loading, please wait ..." panel that covers the whole box while the program is still
// starting. The main window's first idle pass hides that panel (HideWaitPanel on Current()).

#include <QDialog>

class QLabel;
class QPushButton;

namespace zeb {

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // The caption is the product name as well.
    void SetTexts(const QString& product, const QString& version, bool showWait);
    void HideWaitPanel();
    bool WaitPanelShown() const;

    QLabel* LogoLabel() const { return m_logo; }
    QLabel* ProductLabel() const { return m_product; }
    QLabel* VersionLabel() const { return m_version; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* WaitPanel() const { return m_wait; }

    // The About box now in existence, or nullptr.
    static TAboutForm* Current();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_logo;
    QLabel* m_product;
    QLabel* m_version;
    QPushButton* m_ok;
    QLabel* m_wait;
};

} // namespace zeb
