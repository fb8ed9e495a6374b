/*
 * Builds the About box and records the box last constructed so Current() can reach it. The wait
 * panel sits outside the layout. SetTexts and resizeEvent stretch it over the whole client area,
 * so while shown it hides the logo, texts and OK button.
 */
#include "AboutForm.h"

#include "platform/HelpContexts.h"
#include "platform/Product.h"
#include "HelpViewer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb {

namespace {
// Each construction sets this and only the destructor of the box it points to clears it, so
// destroying an older box leaves a newer one reachable.
TAboutForm* g_current = nullptr;
}

// The customized hints keep only a title bar, without the usual window buttons.
TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    g_current = this;
    SetHelpContext(this, help::AboutBox);

    auto* productPanel = new QFrame(this);
    productPanel->setFrameShape(QFrame::StyledPanel);
    productPanel->setFrameShadow(QFrame::Sunken);
    m_logo = new QLabel(productPanel);
    m_logo->setPixmap(QPixmap(":/zeb/about/ZEBLOGO.png"));
    m_logo->setFixedSize(96, 96);
    m_product = new QLabel(productPanel);
    QFont productFont = m_product->font();
    productFont.setBold(true);
    productFont.setPointSizeF(productFont.pointSizeF() * 1.4);
    m_product->setFont(productFont);
    m_version = new QLabel(productPanel);

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(m_product);
    texts->addWidget(m_version);
    texts->addStretch();
    auto* panelLayout = new QHBoxLayout(productPanel);
    panelLayout->setContentsMargins(12, 12, 20, 12);
    panelLayout->setSpacing(16);
    panelLayout->addWidget(m_logo);
    panelLayout->addLayout(texts, 1);

    m_ok = new QPushButton("OK", this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(productPanel);
    layout->addLayout(buttons);

    // Not in a layout: it lies over everything else while shown.
    m_wait = new QLabel("Loading, please wait ...", this);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setAutoFillBackground(true);
    m_wait->setFrameShape(QFrame::Panel);
    m_wait->setFrameShadow(QFrame::Raised);
    m_wait->hide();

    // The wait panel starts hidden; a caller shows it by passing true here later.
    SetTexts(product::Name, product::VersionLabel, false);
    setMinimumWidth(360);
}

TAboutForm::~TAboutForm()
{
    if (g_current == this)
        g_current = nullptr;
}

TAboutForm* TAboutForm::Current() { return g_current; }

void TAboutForm::SetTexts(const QString& product, const QString& version, bool showWait)
{
    setWindowTitle(product);
    m_product->setText(product);
    m_version->setText(version);
    m_wait->setVisible(showWait);
    // Sized here as well as in resizeEvent, so showing it covers the box at its present size, and
    // raised above every other child.
    m_wait->setGeometry(rect());
    m_wait->raise();
}

void TAboutForm::HideWaitPanel() { m_wait->hide(); }

// isHidden follows SetTexts and HideWaitPanel even while the box itself is not on screen, where
// isVisible would be false.
bool TAboutForm::WaitPanelShown() const { return !m_wait->isHidden(); }

void TAboutForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_wait->setGeometry(rect());
}

} // namespace zeb
