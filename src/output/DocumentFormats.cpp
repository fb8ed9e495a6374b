/*
 * Translates between the program's value records for paragraphs, characters, shapes, pictures and
 * page margins and Qt's text formats. Lengths are held in twips in the records and converted with
 * TwipsToDocument and DocumentToTwips. Borders, shading and the data of shapes and pictures travel
 * as custom format properties. Each function that builds or applies a format has a Read
 * counterpart that recovers the record from it.
 */
#include "output/DocumentFormats.h"

#include "output/DocumentObjects.h"
#include "output/OutputUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QFont>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <algorithm>

namespace zeb::output {

// Codes 1, 2 and 2048 select centre, right and justify; every other code, including 0 and the 1024
// written for left, gives left.
Qt::Alignment AlignmentFromCode(int32_t code)
{
    switch (code) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    case 2048:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

int32_t AlignmentToCode(Qt::Alignment alignment)
{
    // Vertical bits are dropped first; centre is tested before right and justify, so the first
    // match decides the code.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return 1;
    if (horizontal & Qt::AlignRight)
        return 2;
    if (horizontal & Qt::AlignJustify)
        return 2048;
    return 1024;
}

int32_t BorderBits(const QTextBlockFormat& format)
{
    // intProperty gives 0 when the property is absent, which ApplyParagraphValues uses to mean no
    // borders.
    return format.intProperty(BorderBitsProperty);
}

int32_t ShadingPercent(const QTextBlockFormat& format)
{
    return format.intProperty(ShadingProperty);
}

namespace {

// Where Qt starts measuring the paragraph's tab stops: the start of its first line.
double FirstLineStart(const QTextBlockFormat& format)
{
    return format.leftMargin() + format.textIndent();
}

} // namespace

// Qt stores tab positions relative to the first line's start; these come back measured from the
// paragraph's edge. With left margin 36, indent 18 and a stored tab at 100, the result is 154.
QList<QTextOption::Tab> MarginTabs(const QTextBlockFormat& format)
{
    QList<QTextOption::Tab> tabs = format.tabPositions();
    const double start = FirstLineStart(format);
    for (QTextOption::Tab& tab : tabs)
        tab.position += start;
    return tabs;
}

// The inverse of MarginTabs against the format's current margins, so it must run after they are
// set.
void SetMarginTabs(QTextBlockFormat& format, QList<QTextOption::Tab> tabs)
{
    const double start = FirstLineStart(format);
    for (QTextOption::Tab& tab : tabs)
        tab.position -= start;
    format.setTabPositions(tabs);
}

void ApplyParagraphValues(QTextBlockFormat& format, const ParagraphValues& values)
{
    // Tabs are read against the old margins before they change and written back against the new
    // ones, so each stop keeps its place: a stop at 154 with a new start of 72 is stored as 82.
    const QList<QTextOption::Tab> tabs = MarginTabs(format);
    format.setAlignment(AlignmentFromCode(values.alignment));
    format.setLeftMargin(TwipsToDocument(values.leftTwips));
    format.setRightMargin(TwipsToDocument(values.rightTwips));
    // firstTwips is the first line's own start, so Qt's indent is taken relative to the left
    // margin: left 720 and first 360 give an indent of -360 twips, a hanging first line.
    format.setTextIndent(TwipsToDocument(values.firstTwips - values.leftTwips));
    if (!tabs.isEmpty())
        SetMarginTabs(format, tabs);
    // Bits outside BorderMask are dropped, and a zero result removes the property instead of
    // storing 0.
    const int32_t borders = values.borders & BorderMask;
    if (borders != 0)
        format.setProperty(BorderBitsProperty, borders);
    else
        format.clearProperty(BorderBitsProperty);
    // Shading is held to 0..100: 150 becomes 100, and -5 becomes 0, which clears the property.
    const int32_t shading = std::clamp(values.shading, 0, 100);
    if (shading != 0)
        format.setProperty(ShadingProperty, shading);
    else
        format.clearProperty(ShadingProperty);
}

ParagraphValues ReadParagraphValues(const QTextBlockFormat& format)
{
    ParagraphValues values;
    values.alignment = AlignmentToCode(format.alignment());
    values.borders = BorderBits(format);
    values.shading = ShadingPercent(format);
    values.leftTwips = DocumentToTwips(format.leftMargin());
    values.rightTwips = DocumentToTwips(format.rightMargin());
    // Recovers the first line's own start by adding the indent back to the left margin.
    values.firstTwips = values.leftTwips + DocumentToTwips(format.textIndent());
    return values;
}

QTextCharFormat ShapeFormat(const ShapeValues& shape)
{
    QTextCharFormat format;
    format.setObjectType(ShapeObject);
    format.setVerticalAlignment(QTextCharFormat::AlignTop);
    format.setProperty(ShapeKindProperty, static_cast<int>(shape.kind));
    format.setProperty(ShapeLeftProperty, shape.leftTwips);
    format.setProperty(ShapeTopProperty, shape.topTwips);
    format.setProperty(ShapeWidthProperty, shape.widthTwips);
    format.setProperty(ShapeHeightProperty, shape.heightTwips);
    format.setProperty(ShapeColourProperty, shape.colour);
    return format;
}

ShapeValues ReadShape(const QTextFormat& format)
{
    ShapeValues shape;
    // A stored kind of 0 reads as Rule and every other value as Bar.
    shape.kind = format.intProperty(ShapeKindProperty) == 0 ? ShapeKind::Rule : ShapeKind::Bar;
    shape.leftTwips = format.intProperty(ShapeLeftProperty);
    shape.topTwips = format.intProperty(ShapeTopProperty);
    shape.widthTwips = format.intProperty(ShapeWidthProperty);
    shape.heightTwips = format.intProperty(ShapeHeightProperty);
    shape.colour = format.intProperty(ShapeColourProperty);
    return shape;
}

QTextCharFormat PictureFormat(const PictureValues& picture)
{
    QTextCharFormat format;
    format.setObjectType(PictureObject);
    format.setProperty(PictureDataProperty, picture.data);
    format.setProperty(PictureTypeProperty, picture.type);
    format.setProperty(PictureWidthProperty, picture.widthTwips);
    format.setProperty(PictureHeightProperty, picture.heightTwips);
    format.setProperty(PictureFramedProperty, picture.framed);
    return format;
}

PictureValues ReadPicture(const QTextFormat& format)
{
    PictureValues picture;
    picture.data = format.property(PictureDataProperty).toByteArray();
    picture.type = format.property(PictureTypeProperty).toByteArray();
    picture.widthTwips = format.intProperty(PictureWidthProperty);
    picture.heightTwips = format.intProperty(PictureHeightProperty);
    picture.framed = format.boolProperty(PictureFramedProperty);
    return picture;
}

bool IsShape(const QTextFormat& format)
{
    return format.isCharFormat() && format.toCharFormat().objectType() == ShapeObject;
}

bool IsPicture(const QTextFormat& format)
{
    return format.isCharFormat() && format.toCharFormat().objectType() == PictureObject;
}

QTextCharFormat CharacterFormat(const CharacterValues& values)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{FromUtf8(values.face)});
    format.setFontPointSize(values.points);
    // Bold is written as exactly QFont::Bold or Normal, while ReadCharacter treats any weight from
    // DemiBold up as bold.
    format.setFontWeight(values.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(values.italic);
    format.setFontUnderline(values.underline);
    format.setForeground(ColourFromWindows(values.colour));
    return format;
}

CharacterValues ReadCharacter(const QTextCharFormat& format, const QTextDocument* document)
{
    CharacterValues values;
    // Properties the format does not set come from the document's default font, or from a default
    // QFont when there is no document.
    const QFont fallback = document ? document->defaultFont() : QFont();
    const QStringList families = format.fontFamilies().toStringList();
    values.face = ToUtf8(families.isEmpty() ? fallback.family() : families.front());
    values.points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : fallback.pointSizeF();
    values.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                               : fallback.weight() >= QFont::DemiBold;
    values.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : fallback.italic();
    // Underline has no fallback: an unset property reads as false.
    values.underline = format.fontUnderline();
    // A format without a foreground brush gives colour 0.
    values.colour = format.hasProperty(QTextFormat::ForegroundBrush) ? ColourToWindows(format.foreground().color()) : 0;
    return values;
}

void InstallObjectHandlers(QTextDocument* document)
{
    // One handler serves both object types, registered on the document's current layout.
    auto* handler = new DocumentObjectHandler(document);
    document->documentLayout()->registerHandler(ShapeObject, handler);
    document->documentLayout()->registerHandler(PictureObject, handler);
}

void SetPageMargins(QTextDocument* document, const PageMargins& margins)
{
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    format.setLeftMargin(TwipsToDocument(margins.leftTwips));
    format.setRightMargin(TwipsToDocument(margins.rightTwips));
    format.setTopMargin(TwipsToDocument(margins.topTwips));
    format.setBottomMargin(TwipsToDocument(margins.bottomTwips));
    // Padding and border are zeroed so that the margins alone place the text; GetPageMargins reads
    // back only the margins.
    format.setPadding(0);
    format.setBorder(0);
    document->rootFrame()->setFrameFormat(format);
}

PageMargins GetPageMargins(const QTextDocument* document)
{
    const QTextFrameFormat format = document->rootFrame()->frameFormat();
    PageMargins margins;
    margins.leftTwips = DocumentToTwips(format.leftMargin());
    margins.rightTwips = DocumentToTwips(format.rightMargin());
    margins.topTwips = DocumentToTwips(format.topMargin());
    margins.bottomTwips = DocumentToTwips(format.bottomMargin());
    return margins;
}

} // namespace zeb::output
