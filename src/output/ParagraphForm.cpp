/*
 * Builds the Format Paragraph dialog around a ParagraphEdit that holds every value the controls
 * show. Each control writes its value straight into that edit when the user changes it, so the
 * form keeps no copies of its own. While the dialog is active, an idle handler reruns the change
 * test that enables Yes. ChooseParagraph runs the dialog modally and reads the edit's result when
 * the user chooses Yes.
 */
#include "output/ParagraphForm.h"

#include "output/OneRowList.h"
#include "ui/ActionPanel.h"
#include "ui/Idle.h"
#include "ui/SectionPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb::output {

namespace {

QStringList AlignmentItems() { return {"Left", "Right", "Center", "Justify"}; }

QStringList ShadingItems()
{
    QStringList items;
    // There is one item per position, so item i reads i times ten percent: position 3 shows "30
    // percent".
    for (int position = 0; position < ParagraphEdit::ShadingPositions; ++position)
        items << QStringLiteral("%1 percent").arg(position * ParagraphEdit::ShadingStep);
    return items;
}

// The panel of a one-row list: the list centred vertically, never above the panel's top.
void PlaceList(QFrame* panel, TOneRowList* list)
{
    // Stretches above and below keep the list centred vertically as the section grows.
    auto* layout = new QVBoxLayout(panel);
    layout->addStretch();
    layout->addWidget(list);
    layout->addStretch();
}

} // namespace

// m_edit is set from `opened` before any control is built, because each control takes its first
// value from it.
TParagraphForm::TParagraphForm(const ParagraphChoice& opened, QWidget* parent) : QDialog(parent), m_edit(opened)
{
    setWindowTitle("Format Paragraph");
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;

    QFrame* indents = AddSection(left, "Indent (in inches) ...", this);
    auto* indentLayout = new QGridLayout(indents);
    // `value` is a member of m_edit, which lives as long as the dialog the connection is bound to,
    // so the lambda's reference stays valid.
    const auto addIndent = [&](const QString& caption, const std::string& text, std::string& value, int row) {
        auto* label = new QLabel(caption, indents);
        auto* box = new QLineEdit(QString::fromStdString(text), indents);
        // Wide enough for ten zero digits, plus 12 pixels.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance("0000000000") + 12);
        label->setBuddy(box);
        indentLayout->addWidget(label, row, 0);
        indentLayout->addWidget(box, row, 1);
        connect(box, &QLineEdit::textChanged, this, [&value](const QString& now) { value = now.toStdString(); });
        return box;
    };
    m_first = addIndent("&First Line", m_edit.firstText, m_edit.firstText, 0);
    m_left = addIndent("&Left", m_edit.leftText, m_edit.leftText, 1);
    m_right = addIndent("&Right", m_edit.rightText, m_edit.rightText, 2);
    // Only the first-line box is filtered; the left and right boxes take any text.
    m_first->installEventFilter(this);

    m_alignment = new TOneRowList(AlignmentItems(), this);
    QFrame* alignment = AddSection(left, "&Align ...", this);
    SectionHeading(alignment)->setBuddy(m_alignment);
    // The list is built before its section exists and is moved into the section's frame
    // afterwards.
    m_alignment->setParent(alignment);
    PlaceList(alignment, m_alignment);
    m_alignment->SetValue(m_edit.alignmentIndex);
    connect(m_alignment, &TOneRowList::ValueChanged, this, [this](int index) { m_edit.alignmentIndex = index; });

    QFrame* borders = AddSection(right, "Border ...", this);
    auto* borderLayout = new QVBoxLayout(borders);
    const char* sides[] = {"&Top", "&Bottom", "&Left", "&Right"};
    bool* values[] = {&m_edit.top, &m_edit.bottom, &m_edit.left, &m_edit.right};
    for (int side = 0; side < 4; ++side) {
        m_borders[side] = new QCheckBox(sides[side], borders);
        m_borders[side]->setChecked(*values[side]);
        borderLayout->addWidget(m_borders[side]);
        // Each connection keeps its own pointer to the edit's flag for this side.
        bool* value = values[side];
        connect(m_borders[side], &QCheckBox::toggled, this, [value](bool checked) { *value = checked; });
    }

    m_shading = new TOneRowList(ShadingItems(), this);
    QFrame* shading = AddSection(right, "&Shading ...", this);
    SectionHeading(shading)->setBuddy(m_shading);
    m_shading->setParent(shading);
    PlaceList(shading, m_shading);
    m_shading->SetValue(m_edit.shadingPosition);
    connect(m_shading, &TOneRowList::ValueChanged, this, [this](int position) { m_edit.shadingPosition = position; });

    left->addStretch();
    right->addStretch();

    m_actions = new TActionPanel(this);
    m_actions->SetHeading("Action");
    m_yes = m_actions->AddButton("&Yes");
    m_no = m_actions->AddButton("&No");
    // The dialog opens unchanged, so Yes starts disabled and No is the default button.
    m_yes->setEnabled(false);
    m_no->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addWidget(m_actions);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_idle = std::make_unique<ScopedIdleHandler>([this] {
        // The controls are updated only while the dialog is the active window.
        if (isActiveWindow())
            UpdateControls();
        return true;
    });
}

// The destructor is defined here, where ScopedIdleHandler is a complete type, so the unique_ptr
// can delete it.
TParagraphForm::~TParagraphForm() = default;

void TParagraphForm::UpdateControls()
{
    const bool changed = m_edit.Changed();
    m_yes->setEnabled(changed);
    // The default button follows the change test, so Enter accepts only when something has changed
    // and otherwise closes with No.
    m_yes->setDefault(changed);
    m_no->setDefault(!changed);
}

bool TParagraphForm::eventFilter(QObject* watched, QEvent* event)
{
    // The first-line box discards every typed key but control keys, "." and the digits.
    if (watched == m_first && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys held with Ctrl, Alt or Meta pass unchecked so that shortcuts still work. Keys with
        // no text, such as the arrows, also pass. A refused key is swallowed after the beep.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!text.isEmpty() && !shortcut && !ParagraphEdit::FirstLineKeyAllowed(text.toUcs4().value(0))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<ParagraphChoice> ChooseParagraph(const ParagraphChoice& current, QWidget* parent)
{
    TParagraphForm form(current, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog has closed but still exists here, so the edit still holds the final values.
    return form.Result();
}

} // namespace zeb::output
