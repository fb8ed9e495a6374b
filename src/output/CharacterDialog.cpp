#include "output/CharacterDialog.h"

#include "output/OutputUnits.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>

namespace zeb::output {

namespace {

// The size a text without one of its own is shown in.
constexpr double FallbackPoints = 12;

} // namespace

std::optional<CharacterValues> ChooseCharacter(const CharacterValues& current, QWidget* parent)
{
    // The dialog lists installed families; a stored face such as "Times New Roman" is shown as
    // the family that stands in for it.
    const QString shownFamily = QFontInfo(QFont(FromUtf8(current.face))).family();
    QFont font(shownFamily);
    font.setPointSizeF(current.points > 0 ? current.points : FallbackPoints);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    font.setUnderline(current.underline);

    // The standard font dialog as it is (face, style, size, underline), with one button more
    // for the colour of the text.
    QFontDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CharacterDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(font);
    QColor colour = ColourFromWindows(current.colour);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        auto* colourButton = buttons->addButton(QObject::tr("&Colour..."), QDialogButtonBox::ActionRole);
        colourButton->setObjectName(QStringLiteral("ColourButton"));
        const auto showColour = [colourButton, &colour] {
            QPixmap swatch(14, 14);
            swatch.fill(colour);
            colourButton->setIcon(QIcon(swatch));
        };
        showColour();
        QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&dialog, &colour, showColour] {
            const QColor chosen = QColorDialog::getColor(colour, &dialog, QObject::tr("Colour"),
                                                         QColorDialog::DontUseNativeDialog);
            if (chosen.isValid()) {
                colour = chosen;
                showColour();
            }
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const QFont chosen = dialog.selectedFont();
    CharacterValues values;
    // A face left as it was keeps its stored name.
    values.face = chosen.family() == shownFamily ? current.face : ToUtf8(chosen.family());
    values.points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : font.pointSizeF();
    values.bold = chosen.bold();
    values.italic = chosen.italic();
    values.underline = chosen.underline();
    values.colour = ColourToWindows(colour);
    return values;
}

} // namespace zeb::output
