// RTF as this program writes it.
//
//   {\rtf1\ansi\ansicpg1252\deff0\uc1
//   {\fonttbl{\f0\froman\fcharset0 Times New Roman;}...}     faces in order of first use
//   {\colortbl;\red0\green0\blue0;\red255\green255\blue255;...}  1 black, 2 white, then others
//   \paperw12240\paperh15840\margl..\margr..\margt..\margb..  Letter, margins in twips
//   one line per paragraph:
//     \pard\plain [\pagebb] \ql|\qc|\qr|\qj [\li \ri \fi \sb \sa]
//       [tab stops: (\tqr|\tqc|\tqdec) \txN ...]
//       [borders: \brdrt|\brdrb|\brdrl|\brdrr \brdrs\brdrw10\brsp29 ...]
//       [shading: \cfpat1\cbpat2\shadingN  (N = percent x 100)]
//       paragraph mark: \fN\fsN[\b][\i][\ul]\cfN      (what an empty line's height comes from)
//       runs: {\plain\fN\fsN[\b][\i][\ul]\cfN text}   text: \tab \line \~ \'hh \uN? escapes
//       rule or bar: {\shp{\*\shpinst\shpleft..\shptop..\shpright..\shpbottom..\shpbxmargin
//         \shpbxignore\shpbypara\shpbyignore\shpwr3\shpwrk0\shpfblwtxt0\shpzN\shplidN
//         {\sp{\sn shapeType}{\sv 20 line | 1 rectangle}} colour, fill and line properties}}
//         positions from the margin (x) and the paragraph top (y); wrap 3 lets it lie over text
//       picture: {\pict{\*\picprop{\sp{\sn fLine}{\sv 1|0}}}\picwN\pichN\picwgoalN\pichgoalN
//         \pngblip|\jpegblip hex...}
//     \par
//   }
// Every paragraph, the last one included, ends with \par; a reader drops the empty paragraph
// after the final \par, as word processors do.

#include "output/Rtf.h"

#include "output/OutputUnits.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <map>
#include <vector>

namespace zeb::output {

namespace {

// A rule is 0.01 inch wide: 9144 EMU.
constexpr int RuleWidthEmu = 9144;
// Space between a paragraph's text and its border: 0.02 inch.
constexpr int BorderSpaceTwips = 29;
// Each shape's \shplid is this number plus the count of shapes already written, so the first shape
// gets 1025, the second 1026 and so on.
constexpr int FirstShapeId = 1025;
// Picture hex is broken into lines of 128 characters, that is 64 bytes of picture data per line.
constexpr int HexLineLength = 128;

// Looks up the RTF font family keyword for a face name by exact, case-sensitive match, so "arial"
// or "Arial Narrow" falls back to \fnil.
const char* FontFamilyKeyword(const QString& face)
{
    static const std::map<QString, const char*> families = {
        {"Times New Roman", "\\froman"}, {"Times", "\\froman"},          {"Liberation Serif", "\\froman"},
        {"Georgia", "\\froman"},         {"Garamond", "\\froman"},       {"Arial", "\\fswiss"},
        {"Helvetica", "\\fswiss"},       {"Liberation Sans", "\\fswiss"}, {"MS Sans Serif", "\\fswiss"},
        {"Verdana", "\\fswiss"},         {"Tahoma", "\\fswiss"},         {"Courier New", "\\fmodern"},
        {"Courier", "\\fmodern"},        {"Liberation Mono", "\\fmodern"},
    };
    auto found = families.find(face);
    return found == families.end() ? "\\fnil" : found->second;
}

// Text of a run, escaped. Characters of the Windows-1252 set above ASCII are written as \'hh,
// everything else as \uN with "?" for readers without Unicode.
void AppendText(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Backslash and braces are RTF syntax, so each is preceded by a backslash to be read as
        // text.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            // control characters carry nothing a word processor could show
        } else {
            const std::string single = ToCp1252(QString(ch));
            if (single.size() == 1 && single[0] != '?') {
                out += "\\'";
                out += QByteArray(1, single[0]).toHex();
            } else {
                out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
            }
        }
    }
}

// Builds the RTF in two passes over the document: one that fills the font and colour tables, then
// one that writes the paragraphs, with the header put in front afterwards.
class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_document(document) {}

    QByteArray Write();

private:
    // A stretch of text plus the character keywords it is written with; props is the same string
    // CharProps returns, which is what lets neighbours be compared.
    struct Run {
        QByteArray props;
        QString text;
    };

    void CollectTables();
    int FontIndex(const QString& face);
    int ColourIndex(int32_t colour);
    QByteArray CharProps(const QTextCharFormat& format);
    void WriteParagraph(const QTextBlock& block);
    void WriteParagraphProps(const QTextBlockFormat& format);
    void WriteShape(const QTextFormat& format);
    void WritePicture(const QTextFormat& format);

    const QTextDocument& m_document;
    // Output buffer; during Write it briefly holds the body and is then swapped back to hold the
    // whole file.
    QByteArray m_out;
    // Font faces in order of first use; the position is the \f number.
    std::vector<QString> m_fonts;
    // Black and white are registered first so that they are always colour-table entries 1 and 2,
    // which the shading keywords \cfpat1\cbpat2 rely on.
    std::vector<int32_t> m_colours{0x000000, 0xFFFFFF};
    // Number of shapes written so far; gives each shape its z-order and id.
    int m_shapes = 0;
};

// Returns the zero-based position of the face, appending it if it has not been seen, so repeated
// calls with one face always give the same \f number.
int Writer::FontIndex(const QString& face)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == face)
            return static_cast<int>(i);
    m_fonts.push_back(face);
    return static_cast<int>(m_fonts.size() - 1);
}

// Returns a one-based index because the colour table begins with an empty entry; black gives 1,
// white 2, and the first other colour 3.
int Writer::ColourIndex(int32_t colour)
{
    for (size_t i = 0; i < m_colours.size(); ++i)
        if (m_colours[i] == colour)
            return static_cast<int>(i + 1);
    m_colours.push_back(colour);
    return static_cast<int>(m_colours.size());
}

// Turns a character format into keywords and, as a side effect, registers its face and colour in
// the tables.
QByteArray Writer::CharProps(const QTextCharFormat& format)
{
    const CharacterValues values = ReadCharacter(format, &m_document);
    QByteArray props = "\\f" + QByteArray::number(FontIndex(FromUtf8(values.face)));
    // A missing or non-positive size is written as 12 points.
    const double points = values.points > 0 ? values.points : 12;
    // \fs counts half-points, so 10.5 points becomes \fs21 and the 12-point default \fs24.
    props += "\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
    if (values.bold)
        props += "\\b";
    if (values.italic)
        props += "\\i";
    if (values.underline)
        props += "\\ul";
    props += "\\cf" + QByteArray::number(ColourIndex(values.colour));
    return props;
}

void Writer::CollectTables()
{
    // One pass that only registers faces and colours, so the tables can precede the text.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // Mirrors the CharProps calls WriteParagraph makes, block mark and text fragments but not
        // shapes or pictures, so no new face or colour turns up after the tables are written.
        CharProps(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!IsShape(fragment.charFormat()) && !IsPicture(fragment.charFormat()))
                CharProps(fragment.charFormat());
        }
    }
    // Makes sure font 0 exists for \deff0 even when nothing registered a face.
    if (m_fonts.empty())
        FontIndex(m_document.defaultFont().family());
}

// Writes \pard\plain first so nothing from the previous paragraph carries over, then only the
// keywords whose values differ from the RTF defaults.
void Writer::WriteParagraphProps(const QTextBlockFormat& format)
{
    m_out += "\\pard\\plain";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_out += "\\pagebb";
    const ParagraphValues values = ReadParagraphValues(format);
    switch (values.alignment) {
    case 1:
        m_out += "\\qc";
        break;
    case 2:
        m_out += "\\qr";
        break;
    case 2048:
        m_out += "\\qj";
        break;
    default:
        m_out += "\\ql";
        break;
    }
    if (values.leftTwips != 0)
        m_out += "\\li" + QByteArray::number(values.leftTwips);
    if (values.rightTwips != 0)
        m_out += "\\ri" + QByteArray::number(values.rightTwips);
    // RTF measures the first-line indent from the left indent, so a left indent of 720 with a
    // first line at 360 gives \fi-360; equal values write nothing.
    if (values.firstTwips != values.leftTwips)
        m_out += "\\fi" + QByteArray::number(values.firstTwips - values.leftTwips);
    const int32_t before = DocumentToTwips(format.topMargin());
    const int32_t after = DocumentToTwips(format.bottomMargin());
    if (before != 0)
        m_out += "\\sb" + QByteArray::number(before);
    if (after != 0)
        m_out += "\\sa" + QByteArray::number(after);
    // A left tab writes only its \tx position; right, centre and decimal tabs put their kind
    // keyword in front of it.
    for (const QTextOption::Tab& tab : MarginTabs(format)) {
        switch (tab.type) {
        case QTextOption::RightTab:
            m_out += "\\tqr";
            break;
        case QTextOption::CenterTab:
            m_out += "\\tqc";
            break;
        case QTextOption::DelimiterTab:
            m_out += "\\tqdec";
            break;
        default:
            break;
        }
        m_out += "\\tx" + QByteArray::number(DocumentToTwips(tab.position));
    }
    const std::pair<int32_t, const char*> sides[] = {
        {BorderTopBit, "\\brdrt"}, {BorderBottomBit, "\\brdrb"}, {BorderLeftBit, "\\brdrl"}, {BorderRightBit, "\\brdrr"}};
    for (const auto& [bit, keyword] : sides)
        if (values.borders & bit)
            m_out += QByteArray(keyword) + "\\brdrs\\brdrw10\\brsp" + QByteArray::number(BorderSpaceTwips);
    // A shading of 25 percent is written as \shading2500.
    if (values.shading > 0)
        m_out += "\\cfpat1\\cbpat2\\shading" + QByteArray::number(values.shading * 100);
}

// Writes a rule or bar as a floating shape positioned from the margin horizontally and the
// paragraph top vertically, in twips.
void Writer::WriteShape(const QTextFormat& format)
{
    const ShapeValues shape = ReadShape(format);
    const int id = FirstShapeId + m_shapes;
    const bool rule = shape.kind == ShapeKind::Rule;
    // A rule is a line of no height, so its bottom equals its top; a bar with top 100 and height
    // 200 gets \shpbottom300. With left 1440 and width 2880, \shpright is 4320.
    const int32_t bottom = rule ? shape.topTwips : shape.topTwips + shape.heightTwips;
    m_out += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(shape.leftTwips) + "\\shptop" +
             QByteArray::number(shape.topTwips) + "\\shpright" +
             QByteArray::number(shape.leftTwips + shape.widthTwips) + "\\shpbottom" + QByteArray::number(bottom) +
             "\\shpfhdr0\\shpbxmargin\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" +
             QByteArray::number(m_shapes) + "\\shplid" + QByteArray::number(id);
    auto property = [this](const char* name, const QByteArray& value) {
        m_out += "{\\sp{\\sn " + QByteArray(name) + "}{\\sv " + value + "}}";
    };
    // Rules take this value as line colour, bars as fill colour; bars get no outline.
    const QByteArray colour = QByteArray::number(shape.colour);
    if (rule) {
        property("shapeType", "20");
        property("lineColor", colour);
        property("lineWidth", QByteArray::number(RuleWidthEmu));
        property("fLine", "1");
    } else {
        property("shapeType", "1");
        property("fillColor", colour);
        property("fFilled", "1");
        property("fLine", "0");
    }
    property("fBehindDocument", "0");
    property("fLayoutInCell", "1");
    m_out += "}}";
    ++m_shapes;
}

// Embeds image bytes unchanged as hex; \picw and \pich come from the image header, while the goal
// sizes carry the display size in twips.
void Writer::WritePicture(const QTextFormat& format)
{
    const PictureValues picture = ReadPicture(format);
    // A picture with no data writes nothing at all, not even an empty group.
    if (picture.data.isEmpty())
        return;
    QBuffer buffer;
    buffer.setData(picture.data);
    buffer.open(QIODevice::ReadOnly);
    // QImageReader reads only the header here, so the image is not decoded.
    const QSize pixels = QImageReader(&buffer).size();
    m_out += "{\\pict{\\*\\picprop{\\sp{\\sn fLine}{\\sv " + QByteArray(picture.framed ? "1" : "0") + "}}}";
    m_out += "\\picw" + QByteArray::number(pixels.width()) + "\\pich" + QByteArray::number(pixels.height());
    m_out += "\\picwgoal" + QByteArray::number(picture.widthTwips) + "\\pichgoal" +
             QByteArray::number(picture.heightTwips);
    m_out += picture.type == "jpeg" ? "\\jpegblip\n" : "\\pngblip\n";
    // A 200-byte picture gives 400 hex characters, written as lines of 128, 128, 128 and 16.
    const QByteArray hex = picture.data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += HexLineLength) {
        m_out += hex.mid(i, HexLineLength);
        m_out += '\n';
    }
    m_out += "}";
}

// Writes one paragraph line: properties, the paragraph mark's character keywords, runs, shapes and
// pictures in document order, then \par.
void Writer::WriteParagraph(const QTextBlock& block)
{
    WriteParagraphProps(block.blockFormat());
    // Written outside any group so it applies to the paragraph mark itself.
    m_out += CharProps(block.charFormat());

    std::vector<Run> runs;
    auto flushRuns = [&] {
        for (const Run& run : runs) {
            // \plain inside the group clears the mark's keywords before the run's own; the space
            // ends the last keyword so text starting with a letter is not read as part of it.
            m_out += "{\\plain" + run.props + ' ';
            AppendText(m_out, run.text);
            m_out += '}';
        }
        runs.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        // Pending text is flushed first so the object lands between the same text as in the
        // document.
        if (IsShape(format) || IsPicture(format)) {
            flushRuns();
            // A fragment can hold several adjacent objects of one format, one replacement
            // character each, so each one is written.
            for (const QChar ch : text) {
                if (ch != QChar::ObjectReplacementCharacter)
                    continue;
                if (IsShape(format))
                    WriteShape(format);
                else
                    WritePicture(format);
            }
            continue;
        }
        const QByteArray props = CharProps(format);
        // Neighbouring runs that read back alike are written as one, so that a file written
        // from what was read is the same file.
        if (!runs.empty() && runs.back().props == props)
            runs.back().text += text;
        else
            runs.push_back(Run{props, text});
    }
    // Runs after the last object or text still need writing before \par.
    flushRuns();
    m_out += "\\par\n";
}

// Meant to be called once per Writer: the tables, the shape count and m_out all keep what earlier
// calls left.
QByteArray Writer::Write()
{
    // The tables must be complete before any of the header is written, since it lists them in
    // full.
    CollectTables();
    QByteArray body;
    // The paragraphs are written into m_out, which now starts empty, and then moved into body, so
    // the header can be written first and the body appended.
    std::swap(body, m_out);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        WriteParagraph(block);
    std::swap(body, m_out);

    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(static_cast<int>(i)) + FontFamilyKeyword(m_fonts[i]) + "\\fcharset0 ";
        AppendText(m_out, m_fonts[i]);
        m_out += ";}";
    }
    m_out += "}\n{\\colortbl;";
    for (int32_t colour : m_colours) {
        const QColor c = ColourFromWindows(colour);
        m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                 QByteArray::number(c.blue()) + ';';
    }
    m_out += "}\n";
    const PageMargins margins = GetPageMargins(&m_document);
    m_out += "\\paperw" + QByteArray::number(InchesToTwips(LetterWidthInches)) + "\\paperh" +
             QByteArray::number(InchesToTwips(LetterHeightInches)) + "\\margl" +
             QByteArray::number(margins.leftTwips) + "\\margr" + QByteArray::number(margins.rightTwips) + "\\margt" +
             QByteArray::number(margins.topTwips) + "\\margb" + QByteArray::number(margins.bottomTwips) + '\n';
    m_out += body;
    m_out += "}\n";
    return m_out;
}

} // namespace

// Converts a whole document to RTF bytes using a fresh Writer, so no table or shape count is
// shared between calls.
QByteArray WriteRtf(const QTextDocument& document)
{
    return Writer(document).Write();
}

// Checks only the opening "{\rtf" bytes, not whether the rest parses.
bool LooksLikeRtf(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

} // namespace zeb::output
