// zebfigure: paints a diagram of boxes and arrows from a plain description and writes it as a
// Windows bitmap. The build uses it for the Development report's figure, so that the picture is
// made again from content/reports/Figure.txt, never kept as a copy.
//
//   zebfigure DESCRIPTION BITMAP
//
// The description is read line by line ('#' starts a comment):
//
//   canvas WIDTH HEIGHT DOTS-PER-INCH        lengths in hundredths of an inch
//   box NAME LEFT TOP WIDTH HEIGHT GREY | Title | line | line ...
//   arrow FROM TO [| label]
//
// Boxes are rounded, filled with GREY (0 black to 255 white) and carry a bold title over their
// lines, all centred; text on a dark fill is white. An arrow runs on the line between the centres
// of its two boxes, from the edge of one to the edge of the other. A text that does not fit its
// box is an error, so a change of wording cannot spill out of the picture unnoticed.
//
// The bitmap has sixteen shades of grey (four bits a pixel): the picture prints the same on any
// printer, and the file stays small.

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* FontFamily = "Liberation Sans";
constexpr double TitlePoints = 12;
constexpr double LinePoints = 10;
constexpr double LabelPoints = 9;
// In hundredths of an inch.
constexpr double Padding = 8;
constexpr double Corner = 8;
constexpr double BorderWidth = 1.2;
constexpr double ArrowWidth = 1.5;
constexpr double ArrowGap = 3;
constexpr double HeadLength = 13;
constexpr double HeadHalfWidth = 5.5;
constexpr int Shades = 16;

struct Box {
    QRectF rect;
    int grey = 255;
    std::vector<std::string> text; // title, then lines
};

struct Arrow {
    std::string from, to, label;
    int line = 0;
};

struct Figure {
    double width = 0, height = 0;
    int dpi = 0;
    std::map<std::string, Box> boxes;
    std::vector<std::string> order; // boxes in the order described
    std::vector<Arrow> arrows;
};

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(Trimmed(part));
    if (!text.empty() && text.back() == separator)
        parts.push_back({});
    return parts;
}

double Number(const std::string& word, int line)
{
    try {
        size_t used = 0;
        const double value = std::stod(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    throw DescriptionError("line " + std::to_string(line) + ": \"" + word + "\" is not a number");
}

Figure Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw DescriptionError("cannot read " + path);
    Figure figure;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        if (Trimmed(text).empty())
            continue;
        std::vector<std::string> parts = Split(text, '|');
        std::istringstream head(parts[0]);
        std::vector<std::string> words;
        for (std::string word; head >> word;)
            words.push_back(word);
        parts.erase(parts.begin());
        if (words.empty())
            throw DescriptionError("line " + std::to_string(line) + ": text without a box");
        const std::string& kind = words[0];
        auto expect = [&](size_t count) {
            if (words.size() != count)
                throw DescriptionError("line " + std::to_string(line) + ": " + kind + " takes " +
                                       std::to_string(count - 1) + " values before its text");
        };
        auto rect = [&](size_t at) {
            return QRectF(Number(words[at], line), Number(words[at + 1], line), Number(words[at + 2], line),
                          Number(words[at + 3], line));
        };
        if (kind == "canvas") {
            expect(4);
            figure.width = Number(words[1], line);
            figure.height = Number(words[2], line);
            figure.dpi = static_cast<int>(Number(words[3], line));
            if (figure.width <= 0 || figure.height <= 0 || figure.dpi < 50 || figure.dpi > 600)
                throw DescriptionError("line " + std::to_string(line) + ": the canvas needs a size and 50 to 600 dots per inch");
        } else if (kind == "box") {
            expect(7);
            if (figure.boxes.count(words[1]))
                throw DescriptionError("line " + std::to_string(line) + ": a second box " + words[1]);
            if (parts.empty() || parts[0].empty())
                throw DescriptionError("line " + std::to_string(line) + ": box " + words[1] + " has no title");
            Box box{rect(2), static_cast<int>(Number(words[6], line)), parts};
            if (box.grey < 0 || box.grey > 255)
                throw DescriptionError("line " + std::to_string(line) + ": grey is 0 to 255");
            figure.boxes[words[1]] = box;
            figure.order.push_back(words[1]);
        } else if (kind == "arrow") {
            expect(3);
            figure.arrows.push_back({words[1], words[2], parts.empty() ? std::string() : parts[0], line});
        } else {
            throw DescriptionError("line " + std::to_string(line) + ": unknown kind \"" + kind + "\"");
        }
    }
    if (figure.dpi == 0)
        throw DescriptionError(path + " describes no canvas");
    const QRectF canvas(0, 0, figure.width, figure.height);
    for (const auto& [name, box] : figure.boxes)
        if (!canvas.contains(box.rect))
            throw DescriptionError("box " + name + " reaches outside the canvas");
    for (const Arrow& arrow : figure.arrows)
        for (const std::string& end : {arrow.from, arrow.to})
            if (!figure.boxes.count(end))
                throw DescriptionError("line " + std::to_string(arrow.line) + ": no box named " + end);
    return figure;
}

class Painter {
public:
    explicit Painter(const Figure& figure)
        : m_figure(figure), m_scale(figure.dpi / 100.0),
          m_image(static_cast<int>(std::lround(figure.width * m_scale)),
                  static_cast<int>(std::lround(figure.height * m_scale)), QImage::Format_RGB32)
    {
        // Fonts are given in points; at the bitmap's own resolution they come out at true size
        // when the picture fills its place on the page.
        const int dotsPerMetre = static_cast<int>(std::lround(figure.dpi / 0.0254));
        m_image.setDotsPerMeterX(dotsPerMetre);
        m_image.setDotsPerMeterY(dotsPerMetre);
        m_image.fill(Qt::white);
    }

    QImage Paint()
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (const Arrow& arrow : m_figure.arrows)
            PaintArrow(painter, arrow);
        for (const std::string& name : m_figure.order)
            PaintBox(painter, name, m_figure.boxes.at(name));
        painter.end();
        return Greys();
    }

private:
    QPointF Pixels(QPointF point) const { return point * m_scale; }
    QRectF Pixels(const QRectF& rect) const { return {rect.topLeft() * m_scale, rect.size() * m_scale}; }

    QFont Font(double points, bool bold, bool italic) const
    {
        QFont font(FontFamily);
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setItalic(italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    void PaintBox(QPainter& painter, const std::string& name, const Box& box)
    {
        QPainterPath outline;
        outline.addRoundedRect(Pixels(box.rect), Corner * m_scale, Corner * m_scale);
        painter.fillPath(outline, QColor(box.grey, box.grey, box.grey));
        painter.setPen(QPen(Qt::black, BorderWidth * m_scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        PaintText(painter, "box " + name, box.rect, box.text, box.grey < 128 ? Qt::white : Qt::black);
    }

    // Lines centred in `area` as one block, the first (the title) in bold.
    void PaintText(QPainter& painter, const std::string& what, const QRectF& area, const std::vector<std::string>& lines,
                   const QColor& colour)
    {
        std::vector<QFont> fonts;
        double height = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            fonts.push_back(Font(i == 0 ? TitlePoints : LinePoints, i == 0, false));
            const QFontMetricsF metrics(fonts.back(), &m_image);
            height += metrics.height() + (i == 0 ? metrics.height() * 0.25 : 0);
            const double width = metrics.horizontalAdvance(QString::fromStdString(lines[i]));
            if (width > (area.width() - 2 * Padding) * m_scale)
                throw DescriptionError(what + ": \"" + lines[i] + "\" is wider than its place");
        }
        if (height > (area.height() - 2 * Padding) * m_scale)
            throw DescriptionError(what + ": its lines are taller than its place");
        const QRectF pixels = Pixels(area);
        double y = pixels.center().y() - height / 2;
        painter.setPen(colour);
        for (size_t i = 0; i < lines.size(); ++i) {
            painter.setFont(fonts[i]);
            const QFontMetricsF metrics(fonts[i], &m_image);
            const QString text = QString::fromStdString(lines[i]);
            const double x = pixels.center().x() - metrics.horizontalAdvance(text) / 2;
            painter.drawText(QPointF(x, y + metrics.ascent()), text);
            y += metrics.height() + (i == 0 ? metrics.height() * 0.25 : 0);
        }
    }

    // Where the line from the centre of `rect` towards `target` leaves the rectangle.
    static QPointF Edge(const QRectF& rect, QPointF target)
    {
        const QPointF centre = rect.center();
        const QPointF d = target - centre;
        const double sx = d.x() == 0 ? 1e9 : (rect.width() / 2) / std::abs(d.x());
        const double sy = d.y() == 0 ? 1e9 : (rect.height() / 2) / std::abs(d.y());
        return centre + d * std::min(sx, sy);
    }

    void PaintArrow(QPainter& painter, const Arrow& arrow)
    {
        const QRectF from = m_figure.boxes.at(arrow.from).rect;
        const QRectF to = m_figure.boxes.at(arrow.to).rect;
        QPointF start = Edge(from, to.center());
        QPointF end = Edge(to, from.center());
        const QPointF d = end - start;
        const double length = std::hypot(d.x(), d.y());
        if (length < 2 * ArrowGap + HeadLength)
            throw DescriptionError("line " + std::to_string(arrow.line) + ": the boxes of the arrow are too close");
        const QPointF unit = d / length;
        const QPointF normal(-unit.y(), unit.x());
        start += unit * ArrowGap;
        end -= unit * ArrowGap;
        const QPointF headBase = end - unit * HeadLength;

        painter.setPen(QPen(Qt::black, ArrowWidth * m_scale, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(Pixels(start), Pixels(headBase));
        QPolygonF head({Pixels(end), Pixels(headBase + normal * HeadHalfWidth), Pixels(headBase - normal * HeadHalfWidth)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(head);

        if (!arrow.label.empty()) {
            // The label stands beside the middle of the arrow, on its right.
            const QFont font = Font(LabelPoints, false, true);
            const QFontMetricsF metrics(font, &m_image);
            const QPointF middle = Pixels((start + headBase) / 2);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const double x = middle.x() + 8 * m_scale;
            const double width = metrics.horizontalAdvance(QString::fromStdString(arrow.label));
            if (x + width > m_image.width())
                throw DescriptionError("line " + std::to_string(arrow.line) + ": the label runs off the canvas");
            painter.drawText(QPointF(x, middle.y() + metrics.ascent() / 2 - metrics.descent() / 2),
                             QString::fromStdString(arrow.label));
        }
    }

    // The painting in sixteen shades of grey.
    QImage Greys() const
    {
        QImage grey(m_image.size(), QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < Shades; ++i) {
            const int level = i * 255 / (Shades - 1);
            table.push_back(qRgb(level, level, level));
        }
        grey.setColorTable(table);
        grey.setDotsPerMeterX(m_image.dotsPerMeterX());
        grey.setDotsPerMeterY(m_image.dotsPerMeterY());
        for (int y = 0; y < m_image.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            uchar* out = grey.scanLine(y);
            for (int x = 0; x < m_image.width(); ++x)
                out[x] = static_cast<uchar>((qGray(in[x]) * (Shades - 1) + 127) / 255);
        }
        return grey;
    }

    const Figure& m_figure;
    double m_scale; // pixels per hundredth of an inch
    QImage m_image;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: zebfigure DESCRIPTION BITMAP\n"
                    "Paints the diagram described in DESCRIPTION and writes it as a Windows bitmap.\n");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zebfigure DESCRIPTION BITMAP\n");
        return 2;
    }
    // Painting needs no display; the offscreen platform keeps the tool usable on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        const Figure figure = Read(argv[1]);
        const QImage picture = Painter(figure).Paint();
        if (!picture.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
            std::fprintf(stderr, "zebfigure: cannot write %s\n", argv[2]);
            return 3;
        }
    } catch (const DescriptionError& error) {
        std::fprintf(stderr, "zebfigure: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
