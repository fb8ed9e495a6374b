#include "output/CharacterDialog.h"

#include "output/OutputUnits.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb::output {

std::optional<CharacterValues> ChooseCharacter(const CharacterValues& current, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Character"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(&dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont font(FromUtf8(current.face));
    font.setPointSizeF(current.points);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    font.setUnderline(current.underline);
    fonts->setCurrentFont(font);
    layout->addWidget(fonts);

    QColor colour = ColourFromWindows(current.colour);
    auto* colourButton = new QPushButton(QObject::tr("&Colour..."));
    auto showColour = [colourButton, &colour] {
        colourButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(colour.name()));
    };
    showColour();
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(colour, &dialog);
        if (chosen.isValid()) {
            colour = chosen;
            showColour();
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(colourButton, QDialogButtonBox::ActionRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const QFont chosen = fonts->currentFont();
    CharacterValues values;
    values.face = ToUtf8(chosen.family());
    values.points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : current.points;
    values.bold = chosen.bold();
    values.italic = chosen.italic();
    values.underline = chosen.underline();
    values.colour = ColourToWindows(colour);
    return values;
}

} // namespace zeb::output
