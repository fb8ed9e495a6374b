// Reading RTF into the Output window's document.
//
// What is read (everything else is skipped, with its text when it belongs to a skipped
// destination such as headers, footnotes, field instructions or \* groups):
//   document   \deff \uc \margl \margr \margt \margb; \fonttbl; \colortbl; \stylesheet
//              (paragraph and character styles are applied where \s and \cs name them)
//   paragraph  \pard \par \ql \qc \qr \qj \qd \li \ri \fi \sb \sa \tx \tqr \tqc \tqdec
//              \brdrt \brdrb \brdrl \brdrr \box \brdrnone \shading \pagebb \page; \row ends a
//              paragraph and \cell is a tab, so tables from other programs keep their text
//   character  \plain \f \fs \b \i \ul (and its kinds) \ulnone \cf \v (hidden text is left
//              out) \cs
//   text       \tab \line \~ \_ \emdash \endash \bullet \lquote \rquote \ldblquote
//              \rdblquote \'hh (Windows-1252) \uN with \uc replacement skipping; of \upr
//              only its Unicode twin \ud
//   objects    \shp rectangles (shape type 1) become bars and lines (type 20) rules, placed
//              from \shpleft \shptop \shpright \shpbottom with fillColor or lineColor;
//              \pict with \pngblip or \jpegblip (hex or \bin) scaled by \picwgoal \pichgoal
//              \picscalex \picscaley, framed when its \picprop says fLine 1; other picture
//              kinds are skipped
// The empty paragraph after the final \par is dropped, as word processors do.

#include "output/Rtf.h"

#include "output/OutputUnits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zeb::output {

namespace {

// RTF's own default margins, for files that give only some of them.
constexpr int DefaultSideMarginTwips = 1800;
// 1440 twips is one inch, so these defaults are 1.25 inches at the sides and 1 inch at top and
// bottom. They fill in only the sides a file leaves out once it gives at least one margin.
constexpr int DefaultTopMarginTwips = 1440;
// A rule read from a line shape is 0.01 inch high, as DrawBox makes it.
constexpr int RuleHeightTwips = 14;
// Numeric parameters are held within this bound (over 11 000 inches in twips), so that sums and
// products of lengths, scales and positions stay inside an int whatever a file says.
constexpr long long ParameterLimit = 1 << 24;

// Characters that carry nothing to show and that the document must not hold as text: control
// characters (a carriage return would even split the paragraph behind the reader's back), the
// paragraph separator and the object replacement character, which marks drawing objects.
bool Unshowable(QChar ch)
{
    // Tab is the one control character kept, because \tab and \cell feed it through TextChar; any
    // other code below 0x20 is dropped.
    return (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) || ch == QChar::ParagraphSeparator ||
           ch == QChar::ObjectReplacementCharacter;
}

int ScaledTwips(int twips, int percent)
{
    // The product is formed in long long before dividing, so even two values at ParameterLimit
    // cannot overflow, and the result is clamped back into range. Example: 2880 twips at 50
    // percent gives 1440.
    return static_cast<int>(std::clamp(static_cast<long long>(twips) * percent / 100, -ParameterLimit, ParameterLimit));
}

// Where the characters of the current group go: Text into the document, Skip nowhere, the table
// kinds into the reader's font, colour and style buffers, Picture into hex bytes, and the shape
// property kinds into the name and value buffers.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColourTable,
    StyleSheet,
    Picture,
    Shape,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
};

// Character properties as RTF words set them. They are compared as a whole, so a pending run ends
// as soon as any one of them changes.
struct CharState {
    int font = -1; // -1: the default font
    // \fs counts half-points; CharFormat halves it, so 24 gives 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int colour = 0; // index into the colour table, 0 automatic

    bool operator==(const CharState&) const = default;
};

// Paragraph properties in RTF's own units (twips); BlockFormat turns them into a QTextBlockFormat.
// The alignment codes are the ones ApplyParagraphValues takes.
struct ParaState {
    int alignment = 1024;
    int left = 0;
    int right = 0;
    int first = 0; // relative, as RTF gives it
    int before = 0;
    int after = 0;
    int borders = 0;
    // The side or sides the latest border word named, so that a following \brdrnone clears only
    // that side.
    int borderSide = 0;
    int shading = 0;
    bool pageBreak = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType tabKind = QTextOption::LeftTab;
};

// Everything RTF scopes to a group. PushGroup copies the enclosing group's state and PopGroup
// discards it, so a '}' undoes whatever was set inside.
struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    // Inside \upr: where the Unicode twin \ud of the skipped 8-bit text belongs.
    std::optional<Destination> beforeUpr;
};

// A paragraph style captured at its ';' in the style sheet; \s copies both halves into the current
// group.
struct Style {
    CharState chars;
    ParaState para;
};

// Destinations whose content never reaches the document. Their group's destination becomes Skip,
// and nested groups inherit Skip, so all their text and pictures drop out.
const std::set<QByteArray>& SkippedDestinations()
{
    static const std::set<QByteArray> words = {
        "info",         "header",        "headerl",    "headerr",     "headerf",   "footer",     "footerl",
        "footerr",      "footerf",       "footnote",   "annotation",  "xe",        "tc",         "txe",
        "rxe",          "private",       "themedata",  "colorschememapping",       "datastore",  "latentstyles",
        "listtable",    "listoverridetable",           "revtbl",      "rsidtbl",   "filetbl",    "generator",
        "xmlnstbl",     "pgdsctbl",      "fldinst",    "bkmkstart",   "bkmkend",   "nonshppict", "shprslt",
        "shptxt",       "pnseclvl",      "userprops",  "docvar",      "objdata",   "mmathPr",    "wgrffmtfilter",
        "ftnsep",       "ftnsepc",       "aftnsep",    "aftnsepc",    "pn",        "template",   "comment",
        "title",        "subject",       "author",     "operator",    "keywords",  "doccomm",    "company",
        "falt",         "panose",        "fname",      "passwordhash", "pgdsc",   "listpicture", "oldpprops",
        "oldcprops",    "oldsprops",     "oldtprops",  "tcn",         "atnid",     "atnauthor",  "atndate",
    };
    return words;
}

// Makes one pass over the bytes. Read splits the input into groups, control words, control symbols
// and plain text. ControlWord changes the top GroupState or the reader's tables, and text goes
// through TextChar into a pending run that FlushRun inserts with a single format. One Reader
// serves one ReadRtf call.
class Reader {
public:
    Reader(const QByteArray& rtf, QTextCursor& cursor) : m_rtf(rtf), m_cursor(cursor) {}

    RtfReadResult Read();

private:
    GroupState& State() { return m_stack.back(); }
    void PushGroup();
    void PopGroup();
    void ControlWord(const QByteArray& word, bool hasParameter, int parameter);
    void Text(const QString& text);
    void TextChar(QChar ch);
    void FlushRun();
    QTextCharFormat CharFormat(const CharState& chars) const;
    QTextBlockFormat BlockFormat(const ParaState& para) const;
    void EndParagraph();
    void Finish();
    void InsertObject(const QTextCharFormat& format);
    void FinishPicture();
    void FinishShape();
    void FinishShapeProperty();
    void SetDestination(Destination destination) { State().destination = destination; }

    // Both references are borrowed from ReadRtf's caller and must outlive the Reader.
    const QByteArray& m_rtf;
    QTextCursor& m_cursor;
    RtfReadResult m_result;
    std::vector<GroupState> m_stack;
    // Set by \* and consumed by the very next control word, whatever that word is.
    bool m_ignorable = false;
    int m_skipChars = 0;

    // Font names by number. The current name collects in m_fontName until its ';', the next \f, or
    // the end of its group.
    std::map<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    int m_defaultFont = 0;

    // Colour table in order. An entry without \red, \green or \blue stays empty, which means
    // automatic.
    std::vector<std::optional<QColor>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    std::map<int, Style> m_styles;
    std::map<int, CharState> m_charStyles;
    int m_styleNumber = 0;
    bool m_charStyle = false;

    // Text waiting to be inserted, all in m_runChars' format. Gathering characters into runs gives
    // one insertText per format change instead of one per character.
    QString m_run;
    CharState m_runChars;
    bool m_paragraphHasContent = false;
    // A \cell was read. Its separating tab is written only when more of the row follows, so a
    // row's last cell leaves no trailing tab.
    bool m_cellEnded = false;
    // A \page was read: the next paragraph to be formatted gets a page break before it.
    bool m_breakBeforeCurrent = false;
    bool m_firstParagraph = true;
    // The cursor began inside a block that already held text. That block then keeps its own
    // formats for the first paragraph read.
    bool m_startedInsideBlock = false;
    // Formats of the last ended paragraph, set back when Finish drops the empty paragraph after
    // the final \par.
    QTextBlockFormat m_lastBlockFormat;
    QTextCharFormat m_lastMarkFormat;

    // \margl, \margr, \margt and \margb by word; only the ones the file gives are present.
    std::map<QByteArray, int> m_margins;

    // picture being read
    QByteArray m_pictureType;
    // Hex digits of the picture data. Data read through \bin goes to m_pictureBinary and takes
    // precedence when both are present.
    QByteArray m_pictureHex;
    QByteArray m_pictureBinary;
    int m_pictureGoalWidth = 0, m_pictureGoalHeight = 0;
    int m_pictureScaleX = 100, m_pictureScaleY = 100;
    bool m_pictureFramed = false;
    // Set from \pict until its group closes. While it is set, \sp properties belong to the picture
    // (only fLine is used) rather than to a shape.
    bool m_inPicture = false;

    // shape being read
    std::map<QByteArray, int> m_shapeValues;
    // Shape properties from \sn/\sv pairs; a later pair with the same name replaces the earlier
    // one.
    std::map<QString, QString> m_shapeProperties;
    QString m_propertyName;
    QString m_propertyValue;
};

void Reader::PushGroup()
{
    // Copying the enclosing group's state is how formatting set before a '{' applies inside it and
    // ends at the matching '}'.
    GroupState state = m_stack.empty() ? GroupState{} : m_stack.back();
    m_stack.push_back(state);
}

void Reader::PopGroup()
{
    // Read pushes a base state before the file's first '{', so the stack never empties. A '}' that
    // would pop the base, including any stray extra one, is ignored.
    if (m_stack.size() <= 1) {
        // The end of the outermost group is the end of the document.
        return;
    }
    const Destination closing = State().destination;
    const Destination parent = m_stack[m_stack.size() - 2].destination;
    if (closing == Destination::Text)
        FlushRun();
    // A font entry whose group closes without a ';' is still recorded, provided it has a name.
    if (closing == Destination::FontTable && !m_fontName.trimmed().isEmpty()) {
        m_fonts[m_fontNumber] = m_fontName.trimmed();
        m_fontName.clear();
    }
    if (closing == Destination::StyleSheet && parent == Destination::StyleSheet) {
        // an entry without its closing ";"
    }
    m_stack.pop_back();
    // The finishing calls run after the pop, so InsertObject sees the enclosing destination. They
    // run only when the parent is a different destination, so groups nested inside a picture or
    // shape (\picprop, \shpinst, \sp) do not end it early; each object finishes once, when its
    // outermost group closes.
    if (closing == Destination::ShapeProperty && parent != Destination::ShapeProperty)
        FinishShapeProperty();
    if (closing == Destination::Picture && parent != Destination::Picture)
        FinishPicture();
    if (closing == Destination::Shape && parent != Destination::Shape)
        FinishShape();
    m_skipChars = 0;
}

QTextCharFormat Reader::CharFormat(const CharState& chars) const
{
    CharacterValues values;
    // The font is the run's \f entry, else the \deff entry, else the document's default family; a
    // \f number missing from the table falls back the same way.
    auto font = m_fonts.find(chars.font < 0 ? m_defaultFont : chars.font);
    if (font == m_fonts.end())
        font = m_fonts.find(m_defaultFont);
    values.face = ToUtf8(font != m_fonts.end() ? font->second : m_cursor.document()->defaultFont().family());
    // Half-points are halved: \fs21 gives 10.5 points.
    values.points = chars.halfPoints / 2.0;
    values.bold = chars.bold;
    values.italic = chars.italic;
    values.underline = chars.underline;
    QTextCharFormat format = CharacterFormat(values);
    const size_t index = static_cast<size_t>(chars.colour);
    // The foreground is set only for a table entry above 0 that has RGB values. \cf0, an
    // out-of-range index or an empty entry clears it instead.
    if (chars.colour > 0 && index < m_colours.size() && m_colours[index])
        format.setForeground(*m_colours[index]);
    else
        format.clearForeground();
    return format;
}

QTextBlockFormat Reader::BlockFormat(const ParaState& para) const
{
    QTextBlockFormat format;
    ParagraphValues values;
    values.alignment = para.alignment;
    values.borders = para.borders;
    values.shading = para.shading;
    values.leftTwips = para.left;
    values.rightTwips = para.right;
    // \fi is relative to \li, while ParagraphValues takes the first line's indent as an absolute
    // value: \li720\fi-360 gives 360.
    values.firstTwips = para.left + para.first;
    ApplyParagraphValues(format, values);
    if (para.before != 0)
        format.setTopMargin(TwipsToDocument(para.before));
    if (para.after != 0)
        format.setBottomMargin(TwipsToDocument(para.after));
    if (!para.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs = para.tabs;
        // RTF need not list its stops in order, so they are sorted by position; the sort is
        // stable, so equal positions keep their reading order.
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
        SetMarginTabs(format, tabs);
    }
    // The break comes either from the paragraph's own \pagebb or from a pending \page.
    if (para.pageBreak || m_breakBeforeCurrent)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

void Reader::FlushRun()
{
    if (m_run.isEmpty())
        return;
    // The run is inserted with the state it started under; the current state may already differ.
    m_cursor.insertText(m_run, CharFormat(m_runChars));
    m_run.clear();
}

void Reader::TextChar(QChar ch)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (State().destination) {
    case Destination::Text:
        // Hidden (\v) text and unshowable characters are left out; they neither start a run nor
        // mark the paragraph as having content.
        if (State().chars.hidden || Unshowable(ch))
            return;
        // A pending cell gets its tab only now that more of the row arrives. The recursive call
        // passes the same checks with m_cellEnded already cleared.
        if (m_cellEnded) {
            m_cellEnded = false;
            TextChar(QLatin1Char('\t'));
        }
        // A change of character state ends the current run, so each run carries one format.
        if (!m_run.isEmpty() && !(m_runChars == State().chars))
            FlushRun();
        if (m_run.isEmpty())
            m_runChars = State().chars;
        m_run += ch;
        m_paragraphHasContent = true;
        return;
    case Destination::FontTable:
        if (Unshowable(ch))
            return;
        // ';' ends a font entry, for example "{\f1 Arial;}" stores "Arial" as font 1.
        if (ch == QLatin1Char(';')) {
            m_fonts[m_fontNumber] = m_fontName.trimmed();
            m_fontName.clear();
        } else {
            m_fontName += ch;
        }
        return;
    case Destination::ColourTable:
        // Each ';' closes one entry, even an empty one: "{\colortbl;\red255\green0\blue0;}" gives
        // an empty (automatic) entry 0 and a red entry 1.
        if (ch == QLatin1Char(';')) {
            m_colours.push_back(m_colourSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue)) : std::nullopt);
            m_red = m_green = m_blue = 0;
            m_colourSet = false;
        }
        return;
    case Destination::StyleSheet:
        // At the ';' the group's state so far becomes the style. The number and kind are then
        // reset for the next entry.
        if (ch == QLatin1Char(';')) {
            if (m_charStyle)
                m_charStyles[m_styleNumber] = State().chars;
            else
                m_styles[m_styleNumber] = Style{State().chars, State().para};
            m_styleNumber = 0;
            m_charStyle = false;
        }
        return;
    case Destination::Picture:
        // Only hex digits are kept, so spaces inside the hex dump drop out.
        if (std::isxdigit(static_cast<unsigned char>(ch.toLatin1())))
            m_pictureHex += ch.toLatin1();
        return;
    case Destination::ShapePropertyName:
        m_propertyName += ch;
        return;
    case Destination::ShapePropertyValue:
        m_propertyValue += ch;
        return;
    default:
        return;
    }
}

void Reader::Text(const QString& text)
{
    for (const QChar ch : text)
        TextChar(ch);
}

void Reader::InsertObject(const QTextCharFormat& format)
{
    // Objects inside a skipped destination are not inserted.
    if (State().destination == Destination::Skip)
        return;
    // The run is flushed first so the object lands after the text that came before it. The object
    // replacement character itself carries the object's format.
    FlushRun();
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    m_paragraphHasContent = true;
}

void Reader::FinishPicture()
{
    m_inPicture = false;
    // Data read through \bin, when there is any, wins over the hex dump.
    QByteArray data = m_pictureBinary.isEmpty() ? QByteArray::fromHex(m_pictureHex) : m_pictureBinary;
    // Other kinds (metafiles, bitmaps) are read through and dropped, as is a picture with no data.
    if ((m_pictureType != "png" && m_pictureType != "jpeg") || data.isEmpty())
        return;
    PictureValues picture;
    picture.data = data;
    picture.type = m_pictureType;
    int width = m_pictureGoalWidth;
    int height = m_pictureGoalHeight;
    // Without goal sizes, the image's own pixels are taken at 96 per inch: a 192-pixel-wide PNG is
    // 2 inches (2880 twips) before scaling.
    if (width <= 0 || height <= 0) {
        QImage image = QImage::fromData(data);
        width = InchesToTwips(image.width() / 96.0);
        height = InchesToTwips(image.height() / 96.0);
    }
    // The \picscalex and \picscaley percentages apply to the goal size: \picwgoal2880\picscalex50
    // gives 1440 twips.
    picture.widthTwips = ScaledTwips(width, m_pictureScaleX);
    picture.heightTwips = ScaledTwips(height, m_pictureScaleY);
    picture.framed = m_pictureFramed;
    InsertObject(PictureFormat(picture));
}

void Reader::FinishShapeProperty()
{
    const QString name = m_propertyName.trimmed();
    const QString value = m_propertyValue.trimmed();
    m_propertyName.clear();
    m_propertyValue.clear();
    // A property without a name is dropped.
    if (name.isEmpty())
        return;
    // Inside a picture only fLine matters, and it turns the frame on for any nonzero value; other
    // picture properties are ignored.
    if (m_inPicture) {
        if (name == QLatin1String("fLine"))
            m_pictureFramed = value.toInt() != 0;
        return;
    }
    m_shapeProperties[name] = value;
}

void Reader::FinishShape()
{
    auto property = [this](const char* name, const QString& fallback) {
        auto found = m_shapeProperties.find(QString::fromLatin1(name));
        return found == m_shapeProperties.end() ? fallback : found->second;
    };
    auto value = [this](const char* name) {
        auto found = m_shapeValues.find(name);
        return found == m_shapeValues.end() ? 0 : found->second;
    };
    // A shape without shapeType is read as a rectangle (type 1). Types other than 1 and 20 are
    // dropped.
    const int type = property("shapeType", QStringLiteral("1")).toInt();
    ShapeValues shape;
    shape.leftTwips = value("shpleft");
    shape.topTwips = value("shptop");
    // The width is right minus left; missing positions count as 0.
    shape.widthTwips = value("shpright") - shape.leftTwips;
    if (type == 1) {
        shape.kind = ShapeKind::Bar;
        shape.heightTwips = value("shpbottom") - shape.topTwips;
        shape.colour = property("fillColor", QString::number(0xFFFFFF)).toInt();
    } else if (type == 20) {
        shape.kind = ShapeKind::Rule;
        // A line shape's own height is not used; each rule gets the fixed RuleHeightTwips.
        shape.heightTwips = RuleHeightTwips;
        shape.colour = property("lineColor", QStringLiteral("0")).toInt();
    } else {
        return;
    }
    // A right edge to the left of the left edge is swapped round: shpleft 2000 and shpright 1000
    // give left 1000 and width 1000.
    if (shape.widthTwips < 0) {
        shape.leftTwips += shape.widthTwips;
        shape.widthTwips = -shape.widthTwips;
    }
    InsertObject(ShapeFormat(shape));
}

void Reader::EndParagraph()
{
    m_cellEnded = false;
    FlushRun();
    // The paragraph takes the state current at its \par, not the state at its start, as RTF
    // defines it.
    const QTextBlockFormat blockFormat = BlockFormat(State().para);
    const QTextCharFormat markFormat = CharFormat(State().chars);
    // When the insertion began inside a block that held text, the first paragraph keeps that
    // block's formats.
    if (!(m_firstParagraph && m_startedInsideBlock)) {
        m_cursor.setBlockFormat(blockFormat);
        m_cursor.setBlockCharFormat(markFormat);
    }
    m_lastBlockFormat = blockFormat;
    m_lastMarkFormat = markFormat;
    // The new block starts from the same format without the page break, so a \pagebb or \page does
    // not carry over; its own formats are set again when it ends.
    QTextBlockFormat next = blockFormat;
    next.clearProperty(QTextFormat::PageBreakPolicy);
    m_cursor.insertBlock(next, markFormat);
    m_firstParagraph = false;
    m_breakBeforeCurrent = false;
    m_paragraphHasContent = false;
    ++m_result.paragraphs;
}

void Reader::Finish()
{
    FlushRun();
    // The open paragraph is kept and formatted when it has content, when no \par was read at all,
    // or when a \page is pending. Otherwise it is the empty paragraph after the final \par.
    if (m_paragraphHasContent || m_result.paragraphs == 0 || m_breakBeforeCurrent) {
        if (!(m_firstParagraph && m_startedInsideBlock)) {
            m_cursor.setBlockFormat(BlockFormat(State().para));
            m_cursor.setBlockCharFormat(CharFormat(State().chars));
        }
        return;
    }
    // The paragraph opened by the final \par holds nothing: drop it, unless the text after
    // the insertion point lives in it.
    if (m_cursor.block().length() == 1) {
        m_cursor.deletePreviousChar();
        m_cursor.setBlockFormat(m_lastBlockFormat);
        m_cursor.setBlockCharFormat(m_lastMarkFormat);
    }
}

void Reader::ControlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    // Destination words only change the current group's destination, which nested groups inherit.
    // Other words update the group's paragraph and character state or the reader's tables. value
    // is the parameter, or 1 when there is none; on is false only for an explicit 0, as in \b0.
    GroupState& state = State();
    // \* applies only to the word right after it, so the flag is taken and cleared first.
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    const int value = hasParameter ? parameter : 1;
    const bool on = !hasParameter || parameter != 0;

    // Destinations.
    if (word == "fonttbl") {
        SetDestination(Destination::FontTable);
        return;
    }
    if (word == "colortbl") {
        SetDestination(Destination::ColourTable);
        return;
    }
    if (word == "stylesheet") {
        SetDestination(Destination::StyleSheet);
        return;
    }
    if (word == "pict") {
        // A picture inside a skipped destination (\nonshppict, for example) stays skipped, and the
        // picture buffers are left alone.
        if (state.destination == Destination::Skip)
            return;
        SetDestination(Destination::Picture);
        m_inPicture = true;
        m_pictureType.clear();
        m_pictureHex.clear();
        m_pictureBinary.clear();
        m_pictureGoalWidth = m_pictureGoalHeight = 0;
        m_pictureScaleX = m_pictureScaleY = 100;
        m_pictureFramed = false;
        return;
    }
    if (word == "shppict" || word == "picprop" || word == "shpinst")
        return; // their contents are read in the enclosing destination
    if (word == "shp") {
        if (state.destination == Destination::Skip)
            return;
        SetDestination(Destination::Shape);
        m_shapeValues.clear();
        m_shapeProperties.clear();
        return;
    }
    if (word == "sp") {
        // \sp opens a property only inside a shape or a picture.
        if (state.destination == Destination::Shape || state.destination == Destination::Picture) {
            SetDestination(Destination::ShapeProperty);
            m_propertyName.clear();
            m_propertyValue.clear();
        }
        return;
    }
    if (word == "sn" || word == "sv") {
        if (state.destination == Destination::ShapeProperty)
            SetDestination(word == "sn" ? Destination::ShapePropertyName : Destination::ShapePropertyValue);
        return;
    }
    if (SkippedDestinations().count(word) != 0) {
        SetDestination(Destination::Skip);
        return;
    }
    // These groups hold visible text. They are checked before the \* test, so their contents are
    // read in the enclosing destination even when the word is marked ignorable.
    if (word == "fldrslt" || word == "field" || word == "pntext" || word == "listtext" || word == "result" ||
        word == "object")
        return;
    if (word == "upr") {
        // {\upr{8-bit text}{\*\ud{the same in Unicode}}}: only the Unicode twin is read.
        state.beforeUpr = state.destination;
        SetDestination(Destination::Skip);
        return;
    }
    if (word == "ud") {
        if (state.beforeUpr)
            SetDestination(*state.beforeUpr);
        return;
    }
    if (ignorable && word != "cs") {
        // An unknown destination marked ignorable (character styles are read in the sheet).
        SetDestination(Destination::Skip);
        return;
    }

    ParaState& para = state.para;
    CharState& chars = state.chars;
    const bool fontTable = state.destination == Destination::FontTable;
    const bool styleSheet = state.destination == Destination::StyleSheet;

    // Document.
    if (word == "deff") {
        // \deff names the font used when no \f is given; Read also returns it as the default face.
        m_defaultFont = value;
    } else if (word == "uc") {
        state.unicodeSkip = value;
    } else if (word == "margl" || word == "margr" || word == "margt" || word == "margb") {
        m_margins[word] = value;
    }
    // Font and colour tables.
    else if (word == "f" && fontTable) {
        // Inside the font table \f starts a new entry. The previous name, if any, is stored first,
        // in case its ';' was missing.
        if (!m_fontName.trimmed().isEmpty())
            m_fonts[m_fontNumber] = m_fontName.trimmed();
        m_fontName.clear();
        m_fontNumber = value;
    } else if (word == "red" || word == "green" || word == "blue") {
        if (state.destination == Destination::ColourTable) {
            (word == "red" ? m_red : word == "green" ? m_green : m_blue) = std::clamp(value, 0, 255);
            m_colourSet = true;
        }
    }
    // Styles.
    else if (word == "s") {
        if (styleSheet) {
            m_styleNumber = value;
            m_charStyle = false;
        } else if (auto style = m_styles.find(value); style != m_styles.end()) {
            para = style->second.para;
            chars = style->second.chars;
        }
    } else if (word == "cs") {
        if (styleSheet) {
            m_styleNumber = value;
            m_charStyle = true;
        } else if (auto style = m_charStyles.find(value); style != m_charStyles.end()) {
            chars = style->second;
        }
    }
    // Paragraph.
    else if (word == "par") {
        if (state.destination == Destination::Text)
            EndParagraph();
    } else if (word == "row") {
        m_cellEnded = false;
        if (state.destination == Destination::Text)
            EndParagraph();
    } else if (word == "pard") {
        // \pard resets the paragraph state, tabs and borders included, but leaves the character
        // state as it is.
        para = ParaState{};
    } else if (word == "ql") {
        para.alignment = 1024;
    } else if (word == "qc") {
        para.alignment = 1;
    } else if (word == "qr") {
        para.alignment = 2;
    } else if (word == "qj" || word == "qd") {
        para.alignment = 2048;
    } else if (word == "li") {
        para.left = value;
    } else if (word == "ri") {
        para.right = value;
    } else if (word == "fi") {
        para.first = value;
    } else if (word == "sb") {
        para.before = value;
    } else if (word == "sa") {
        para.after = value;
    } else if (word == "tqr") {
        para.tabKind = QTextOption::RightTab;
    } else if (word == "tqc") {
        para.tabKind = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        para.tabKind = QTextOption::DelimiterTab;
    } else if (word == "tx") {
        QTextOption::Tab tab;
        tab.position = TwipsToDocument(value);
        tab.type = para.tabKind;
        if (tab.type == QTextOption::DelimiterTab)
            tab.delimiter = QLatin1Char('.');
        // Writers repeat the tabs of a paragraph's style: one stop per position.
        para.tabs.removeIf([&](const QTextOption::Tab& other) { return other.position == tab.position; });
        para.tabs.append(tab);
        para.tabKind = QTextOption::LeftTab;
    } else if (word == "tb") {
        para.tabKind = QTextOption::LeftTab;
    } else if (word == "brdrt") {
        // Each side word adds its side and also becomes the side that later border words such as
        // \brdrnone refer to.
        para.borderSide = BorderTopBit;
        para.borders |= BorderTopBit;
    } else if (word == "brdrb") {
        para.borderSide = BorderBottomBit;
        para.borders |= BorderBottomBit;
    } else if (word == "brdrl") {
        para.borderSide = BorderLeftBit;
        para.borders |= BorderLeftBit;
    } else if (word == "brdrr") {
        para.borderSide = BorderRightBit;
        para.borders |= BorderRightBit;
    } else if (word == "box") {
        para.borderSide = BorderMask;
        para.borders = BorderMask;
    } else if (word == "brdrbtw" || word == "brdrbar" || word == "chbrdr" || word.startsWith("clbrdr") ||
               word.startsWith("trbrdr")) {
        // Borders between paragraphs, bars, and character or table borders are not shown. Clearing
        // borderSide keeps their \brdrnone from removing a paragraph side read earlier.
        para.borderSide = 0;
    } else if (word == "brdrnone" || word == "brdrnil") {
        // Removes only the side named last: \box\brdrb\brdrnone keeps the top, left and right
        // borders.
        para.borders &= ~para.borderSide;
    } else if (word == "shading") {
        // \shading is in hundredths of a percent: \shading2500 gives 25, and the result is held
        // within 0..100.
        para.shading = std::clamp(value / 100, 0, 100);
    } else if (word == "pagebb") {
        para.pageBreak = on;
    } else if (word == "page") {
        // Outside the text \page is ignored. After text it ends that paragraph, so the next
        // paragraph starts on a new page. In a paragraph that is still empty, that same paragraph
        // is marked.
        if (state.destination != Destination::Text)
            return;
        if (m_paragraphHasContent)
            EndParagraph();
        m_breakBeforeCurrent = true;
    } else if (word == "sect") {
        if (state.destination == Destination::Text)
            EndParagraph();
    }
    // Character.
    else if (word == "plain") {
        chars = CharState{};
    } else if (word == "f") {
        chars.font = value;
    } else if (word == "fs") {
        // \fs0 or a negative size falls back to 24 half-points.
        chars.halfPoints = value > 0 ? value : 24;
    } else if (word == "b") {
        chars.bold = on;
    } else if (word == "i") {
        chars.italic = on;
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "uldashd" ||
               word == "uldashdd" || word == "ulw" || word == "ulwave" || word == "ulth" || word == "ulhair" ||
               word == "ulthd" || word == "ulthdash" || word == "ulldash" || word == "uldbwave") {
        chars.underline = on;
    } else if (word == "cf") {
        chars.colour = value;
    } else if (word == "v") {
        chars.hidden = on;
    }
    // Special characters.
    else if (word == "cell" || word == "nestcell") {
        // Cells are separated by tabs; the tab is written when more of the row follows.
        if (m_cellEnded)
            TextChar(QLatin1Char('\t'));
        m_cellEnded = true;
    } else if (word == "tab") {
        TextChar(QLatin1Char('\t'));
    } else if (word == "line") {
        TextChar(QChar::LineSeparator);
    } else if (word == "emdash") {
        TextChar(QChar(0x2014));
    } else if (word == "endash") {
        TextChar(QChar(0x2013));
    } else if (word == "bullet") {
        TextChar(QChar(0x2022));
    } else if (word == "lquote") {
        TextChar(QChar(0x2018));
    } else if (word == "rquote") {
        TextChar(QChar(0x2019));
    } else if (word == "ldblquote") {
        TextChar(QChar(0x201C));
    } else if (word == "rdblquote") {
        TextChar(QChar(0x201D));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        TextChar(QLatin1Char(' '));
    } else if (word == "u" && hasParameter) {
        int code = parameter;
        if (code < 0)
            code += 65536;
        TextChar(QChar(static_cast<char16_t>(code)));
        m_skipChars = state.unicodeSkip;
    }
    // Pictures.
    else if (word == "pngblip" || word == "jpegblip" || word == "wmetafile" || word == "emfblip" ||
             word == "dibitmap" || word == "wbitmap" || word == "macpict" || word == "pmmetafile") {
        // Any picture kind is recorded, but FinishPicture keeps only png and jpeg.
        m_pictureType = word == "pngblip" ? "png" : word == "jpegblip" ? "jpeg" : word;
    } else if (word == "picwgoal") {
        m_pictureGoalWidth = value;
    } else if (word == "pichgoal") {
        m_pictureGoalHeight = value;
    } else if (word == "picscalex") {
        // A zero or negative scale means 100 percent.
        m_pictureScaleX = value > 0 ? value : 100;
    } else if (word == "picscaley") {
        m_pictureScaleY = value > 0 ? value : 100;
    }
    // Shapes.
    else if (word == "shpleft" || word == "shptop" || word == "shpright" || word == "shpbottom") {
        // Positions in twips, read when the shape's group closes.
        m_shapeValues[word] = value;
    }
}

RtfReadResult Reader::Read()
{
    m_result.isRtf = LooksLikeRtf(m_rtf);
    // Bytes that are not RTF leave the document untouched.
    if (!m_result.isRtf)
        return m_result;
    // The insertion counts as inside a block when the cursor is not at its block's start, or when
    // that block already holds text.
    m_startedInsideBlock = !m_cursor.atBlockStart() || m_cursor.block().length() > 1;
    m_stack.push_back(GroupState{});

    const qsizetype size = m_rtf.size();
    qsizetype i = 0;
    QByteArray plain;
    // Plain bytes are gathered until the next special character and converted from Windows-1252
    // together.
    auto flushPlain = [&] {
        if (!plain.isEmpty()) {
            Text(FromCp1252(plain.toStdString()));
            plain.clear();
        }
    };
    while (i < size) {
        const char c = m_rtf[i];
        if (c == '{') {
            flushPlain();
            PushGroup();
            ++i;
        } else if (c == '}') {
            flushPlain();
            PopGroup();
            ++i;
        } else if (c == '\\') {
            flushPlain();
            ++i;
            if (i >= size)
                break;
            const char next = m_rtf[i];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                const qsizetype start = i;
                while (i < size && std::isalpha(static_cast<unsigned char>(m_rtf[i])))
                    ++i;
                const QByteArray word = m_rtf.mid(start, i - start);
                bool hasParameter = false;
                long long number = 0; // saturates far beyond any real parameter
                if (i < size && (m_rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[i])))) {
                    const bool negative = m_rtf[i] == '-';
                    if (negative)
                        ++i;
                    while (i < size && std::isdigit(static_cast<unsigned char>(m_rtf[i]))) {
                        // Digits are capped at 2^40 while reading, so a long digit string cannot
                        // overflow. ParameterLimit then clamps what ControlWord gets, while \bin
                        // uses the fuller number.
                        number = std::min(number * 10 + (m_rtf[i] - '0'), 1LL << 40);
                        ++i;
                    }
                    if (negative)
                        number = -number;
                    hasParameter = true;
                }
                const int parameter = static_cast<int>(std::clamp(number, -ParameterLimit, ParameterLimit));
                // One space after a control word is its delimiter, not text.
                if (i < size && m_rtf[i] == ' ')
                    ++i;
                // \bin N takes the next N raw bytes, or fewer at the end of the data. They are
                // kept only inside a picture; elsewhere they are passed over, never read as text.
                if (word == "bin" && hasParameter && number > 0) {
                    const QByteArray data = m_rtf.mid(i, static_cast<qsizetype>(std::min<long long>(number, size - i)));
                    if (State().destination == Destination::Picture)
                        m_pictureBinary += data;
                    i += data.size();
                    continue;
                }
                if (m_skipChars > 0 && word != "u") {
                    --m_skipChars;
                    continue;
                }
                ControlWord(word, hasParameter, parameter);
            } else {
                ++i;
                switch (next) {
                case '\'': {
                    // Up to two hex digits follow; when they are not valid hex, nothing is
                    // inserted.
                    const QByteArray hex = m_rtf.mid(i, 2);
                    i += hex.size();
                    bool ok = false;
                    const int byte = hex.toInt(&ok, 16);
                    if (ok)
                        Text(FromCp1252(std::string(1, static_cast<char>(byte))));
                    break;
                }
                case '*':
                    m_ignorable = true;
                    break;
                case '~':
                    TextChar(QChar::Nbsp);
                    break;
                case '_':
                    TextChar(QLatin1Char('-'));
                    break;
                case '-':
                    break; // optional hyphen
                // A backslash before a line break ends a paragraph, as \par does.
                case '\n':
                case '\r':
                    if (State().destination == Destination::Text)
                        EndParagraph();
                    break;
                case '\\':
                case '{':
                case '}':
                    TextChar(QLatin1Char(next));
                    break;
                default:
                    break; // other control symbols (index and formula marks) carry no text
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Bare line breaks in the data are not text.
            ++i;
        } else {
            plain += c;
            ++i;
        }
    }
    flushPlain();
    // Finish runs after the last byte, whether or not the groups were balanced.
    Finish();

    // Margins are reported only when the file gives at least one; the missing sides take RTF's
    // defaults.
    if (!m_margins.empty()) {
        auto margin = [this](const char* name, int fallback) {
            auto found = m_margins.find(name);
            return found == m_margins.end() ? fallback : found->second;
        };
        PageMargins margins;
        margins.leftTwips = margin("margl", DefaultSideMarginTwips);
        margins.rightTwips = margin("margr", DefaultSideMarginTwips);
        margins.topTwips = margin("margt", DefaultTopMarginTwips);
        margins.bottomTwips = margin("margb", DefaultTopMarginTwips);
        m_result.margins = margins;
    }
    // The default face is reported only when \deff names a font that is in the table.
    if (auto font = m_fonts.find(m_defaultFont); font != m_fonts.end())
        m_result.defaultFace = font->second;
    return m_result;
}

} // namespace

RtfReadResult ReadRtf(const QByteArray& rtf, QTextCursor& cursor)
{
    Reader reader(rtf, cursor);
    // The whole insertion is one edit block, so it undoes as a single step.
    cursor.beginEditBlock();
    RtfReadResult result = reader.Read();
    cursor.endEditBlock();
    return result;
}

} // namespace zeb::output
