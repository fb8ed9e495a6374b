#pragma once
// How the Output window's document keeps what the writer contract writes, on top of
// QTextDocument's own formats.
//
// Paragraphs (QTextBlockFormat):
//   alignment, left and right margins, text indent (first line, relative to the left margin)
//   and tab positions are Qt's own, in document units. Qt measures tab stops from where the
//   paragraph's first line starts, the program (and RTF, and the page writer) from the left
//   margin: MarginTabs and SetMarginTabs convert. QTextBlockFormat has no borders, so the
//   border bits (16 top, 32 bottom, 64 left, 128 right) and the shading percentage are user
//   properties, painted by ParagraphDecorations; a page break is PageBreak_AlwaysBefore.
// Characters (QTextCharFormat): face, point size, bold, italic, underline, colour.
// Drawing objects: one object replacement character (U+FFFC) whose char format carries
//   ObjectType ShapeObject: a rule or a filled bar, drawn `top` below the top of the line the
//     character sits on and `left` from the margin; it takes no room in the line, so the
//     profile chart's bars lie over the line just written;
//   ObjectType PictureObject: an inline picture of the stored size, optionally framed; the
//     picture bytes (PNG or JPEG) travel in the format, so copies and RTF keep them.
// Every stored length is in twips.

#include <QByteArray>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

#include <cstdint>
#include <string>

class QTextDocument;

namespace zeb::output {

enum DocumentProperty {
    BorderBitsProperty = QTextFormat::UserProperty + 1,
    ShadingProperty,
    ShapeKindProperty,
    ShapeLeftProperty,
    ShapeTopProperty,
    ShapeWidthProperty,
    ShapeHeightProperty,
    ShapeColourProperty,
    PictureDataProperty,
    PictureTypeProperty,
    PictureWidthProperty,
    PictureHeightProperty,
    PictureFramedProperty,
};

enum DocumentObjectType {
    ShapeObject = QTextFormat::UserObject + 1,
    PictureObject,
};

enum class ShapeKind { Rule = 0, Bar = 1 };

// Border bits as the contract numbers them.
constexpr int32_t BorderTopBit = 16;
constexpr int32_t BorderBottomBit = 32;
constexpr int32_t BorderLeftBit = 64;
constexpr int32_t BorderRightBit = 128;
constexpr int32_t BorderMask = 240;

// A paragraph format in the terms of the writer contract (twips, absolute first-line indent).
struct ParagraphValues {
    int32_t alignment = 1024; // 1024 left, 1 centre, 2 right, 2048 justify
    int32_t borders = 0;
    int32_t shading = 0;      // percent
    int32_t leftTwips = 0;
    int32_t rightTwips = 0;
    int32_t firstTwips = 0;   // absolute: from the margin

    bool operator==(const ParagraphValues&) const = default;
};

// Applies the values to a block format, keeping its page break and its tab stops where they
// stand on the page.
void ApplyParagraphValues(QTextBlockFormat& format, const ParagraphValues& values);
ParagraphValues ReadParagraphValues(const QTextBlockFormat& format);

// A paragraph's tab stops measured from the left margin, in document units, in the order kept.
QList<QTextOption::Tab> MarginTabs(const QTextBlockFormat& format);
// Sets the paragraph's tab stops from positions measured from the left margin.
void SetMarginTabs(QTextBlockFormat& format, QList<QTextOption::Tab> tabs);

// Qt alignment flags <-> the contract's alignment codes.
Qt::Alignment AlignmentFromCode(int32_t code);
int32_t AlignmentToCode(Qt::Alignment alignment);

int32_t BorderBits(const QTextBlockFormat& format);
int32_t ShadingPercent(const QTextBlockFormat& format);

struct ShapeValues {
    ShapeKind kind = ShapeKind::Bar;
    int32_t leftTwips = 0;
    int32_t topTwips = 0;
    int32_t widthTwips = 0;
    int32_t heightTwips = 0;
    int32_t colour = 0; // Windows colour number

    bool operator==(const ShapeValues&) const = default;
};

struct PictureValues {
    QByteArray data;        // encoded image
    QByteArray type;        // "png" or "jpeg"
    int32_t widthTwips = 0;
    int32_t heightTwips = 0;
    bool framed = false;
};

QTextCharFormat ShapeFormat(const ShapeValues& shape);
ShapeValues ReadShape(const QTextFormat& format);
QTextCharFormat PictureFormat(const PictureValues& picture);
PictureValues ReadPicture(const QTextFormat& format);
bool IsShape(const QTextFormat& format);
bool IsPicture(const QTextFormat& format);

// Character format of report text.
struct CharacterValues {
    std::string face;   // UTF-8
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t colour = 0; // Windows colour number

    bool operator==(const CharacterValues&) const = default;
};
QTextCharFormat CharacterFormat(const CharacterValues& values);
CharacterValues ReadCharacter(const QTextCharFormat& format, const QTextDocument* document = nullptr);

// Registers the drawing-object painters with the document's layout; needed once for every
// document that shows or prints objects (clones included).
void InstallObjectHandlers(QTextDocument* document);

// The document's page: Letter, with the margins (in twips) as the root frame's margins.
struct PageMargins {
    int32_t leftTwips = 1440;
    int32_t rightTwips = 1440;
    int32_t topTwips = 1080;
    int32_t bottomTwips = 1080;

    bool operator==(const PageMargins&) const = default;
};
void SetPageMargins(QTextDocument* document, const PageMargins& margins);
PageMargins GetPageMargins(const QTextDocument* document);

} // namespace zeb::output
