/*
 * Gives the tool bar its button pictures. SpeedBarIcon looks up a button's object name in
 * SpeedBarPictures and asks the desktop's icon theme for the matching name, with
 * DrawnSpeedBarIcon's picture as the fallback. That fallback is painted on a 32 by 32 grid that
 * QPainter scales to each pixmap size. Draw chooses a drawing by the button's name and uses small
 * helpers for pages, text lines, letters and a magnifier.
 */
#include "SpeedBarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zeb {

// The bound of 14 has to agree with the extern declaration. A button not listed here gets an empty
// icon from SpeedBarIcon.
const SpeedBarPicture SpeedBarPictures[14] = {
    {"ButtonNew", "document-new"},         {"ButtonOpen", "document-open"},
    {"ButtonSave", "document-save"},       {"ButtonPrint", "document-print"},
    {"ButtonCut", "edit-cut"},             {"ButtonCopy", "edit-copy"},
    {"ButtonPaste", "edit-paste"},         {"ButtonFont", "preferences-desktop-font"},
    {"ButtonBold", "format-text-bold"},    {"ButtonItalic", "format-text-italic"},
    {"ButtonUnderline", "format-text-underline"}, {"ButtonZoomIn", "zoom-in"},
    {"ButtonZoomOut", "zoom-out"},         {"ButtonExit", "application-exit"},
};

namespace {

// The drawings are made on a 32 by 32 grid; Qt scales them to the bar's icon size.
constexpr int Grid = 32;
// The outline and text colour shared by the drawings; Paper fills sheets and blank areas.
const QColor Ink(0x40, 0x40, 0x40);
const QColor Paper(0xFF, 0xFF, 0xFF);

// The fold is 30 % of the width; for ButtonNew's sheet, 18 units wide, that is 5.4 units cut from
// the top right corner.
void Page(QPainter& p, const QRectF& r)
{
    // A sheet with its top right corner folded down.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    // The Paper brush stays on the painter after Page returns, so shapes the caller draws next are
    // filled with it unless the caller sets another brush.
    p.setBrush(Paper);
    p.drawPath(sheet);
    // The flap's two inner edges are drawn over the filled outline.
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

void Lines(QPainter& p, qreal left, qreal right, qreal top, int count)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 4 * i), QPointF(right, top + 4 * i));
}

void Letter(QPainter& p, const QString& letter, bool bold, bool italic, bool underline)
{
    QFont font(QStringLiteral("Times New Roman"));
    // The size is in grid pixels, so it scales with the painter: 26 of 32 units at every icon
    // size.
    font.setPixelSize(26);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    // Replaces the 1.5-wide outline pen that Draw set, so the text is drawn with Ink.
    p.setPen(Ink);
    p.drawText(QRectF(0, 0, Grid, Grid), Qt::AlignCenter, letter);
}

// The lens is centred at (13, 13) with radius 9, and the handle runs from (20, 20) to (28, 28).
// The horizontal bar is always drawn; plus adds the vertical one.
void Magnifier(QPainter& p, bool plus)
{
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    p.setPen(QPen(Ink, 3));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(Ink, 2.5));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    if (plus)
        p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
}

// A name no branch knows draws nothing, which leaves a transparent picture. Later shapes paint
// over earlier ones, so the drawing order decides what lies in front.
void Draw(QPainter& p, const QString& button)
{
    p.setPen(QPen(Ink, 1.5));
    if (button == QLatin1String("ButtonNew")) {
        Page(p, QRectF(7, 3, 18, 26));
    } else if (button == QLatin1String("ButtonOpen")) {
        // The back of the folder comes first, then the front flap drawn over it.
        p.setBrush(QColor(0xC9, 0x9A, 0x3C));
        p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(11, 8), QPointF(13, 11), QPointF(27, 11), QPointF(27, 27),
                                 QPointF(3, 27)}));
        p.setBrush(QColor(0xF0, 0xC8, 0x5A));
        p.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(8, 15), QPointF(31, 15), QPointF(27, 27)}));
    } else if (button == QLatin1String("ButtonSave")) {
        p.setBrush(QColor(0x3F, 0x6F, 0xB5));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(0xC8, 0xC8, 0xC8));
        p.drawRect(QRectF(10, 19, 12, 9));
    } else if (button == QLatin1String("ButtonPrint")) {
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(0x9A, 0x9A, 0x9A));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 19, 14, 10));
        Lines(p, 11, 21, 23, 2);
    } else if (button == QLatin1String("ButtonCut")) {
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(12, 20), QPointF(22, 3));
        p.drawLine(QPointF(20, 20), QPointF(10, 3));
        p.setBrush(QColor(0xD0, 0x40, 0x40));
        p.drawEllipse(QPointF(10, 24), 4.5, 4.5);
        p.drawEllipse(QPointF(22, 24), 4.5, 4.5);
    } else if (button == QLatin1String("ButtonCopy")) {
        // The second page is drawn later and covers part of the first.
        Page(p, QRectF(4, 3, 15, 20));
        Page(p, QRectF(13, 9, 15, 20));
    } else if (button == QLatin1String("ButtonPaste")) {
        p.setBrush(QColor(0xB0, 0x88, 0x50));
        p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawRoundedRect(QRectF(10, 2, 10, 6), 1.5, 1.5);
        Page(p, QRectF(13, 12, 15, 18));
    } else if (button == QLatin1String("ButtonFont")) {
        Letter(p, QStringLiteral("Aa"), false, false, false);
    } else if (button == QLatin1String("ButtonBold")) {
        Letter(p, QStringLiteral("B"), true, false, false);
    } else if (button == QLatin1String("ButtonItalic")) {
        Letter(p, QStringLiteral("I"), false, true, false);
    } else if (button == QLatin1String("ButtonUnderline")) {
        Letter(p, QStringLiteral("U"), false, false, true);
    } else if (button == QLatin1String("ButtonZoomIn") || button == QLatin1String("ButtonZoomOut")) {
        // Both zoom buttons share one drawing; only zoom-in adds the vertical bar.
        Magnifier(p, button == QLatin1String("ButtonZoomIn"));
    } else if (button == QLatin1String("ButtonExit")) {
        p.setBrush(QColor(0x9C, 0x6B, 0x3A));
        p.drawRect(QRectF(5, 3, 14, 26));
        // A wider, round-capped pen for the arrow that points right from the rectangle.
        p.setPen(QPen(QColor(0x20, 0x80, 0x30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
    }
}

} // namespace

QIcon DrawnSpeedBarIcon(const QString& button)
{
    QIcon icon;
    // Drawn at the sizes a tool bar uses, and twice that for screens with scaled pixels.
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // The transparent fill lets the bar's background show around the drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / double(Grid), size / double(Grid));
        Draw(painter, button);
        // The painter is ended before the pixmap is handed to the icon, so all the drawing is in
        // it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon SpeedBarIcon(const QString& button)
{
    for (const SpeedBarPicture& picture : SpeedBarPictures)
        if (button == QLatin1String(picture.button))
            return QIcon::fromTheme(QString::fromLatin1(picture.themeName), DrawnSpeedBarIcon(button));
    // A name missing from the table gets a null icon, not a drawn one.
    return {};
}

} // namespace zeb
