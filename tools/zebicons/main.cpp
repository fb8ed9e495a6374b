// zebicons: paints the program's logo (a gold dial ring with a white Z on a navy tile) as PNG
// icons of the given sizes, for the desktop menu and the window. The logo is drawn from shapes,
// not scaled from one bitmap, so that every size is sharp.
//
//   zebicons FOLDER SIZE...     writes FOLDER/zeb-SIZE.png for each size

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QImage PaintLogo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size, size); // draw in a unit square

    // The tile: a rounded square in two shades of navy.
    QLinearGradient navy(0, 0, 0, 1);
    navy.setColorAt(0, QColor(0x24, 0x3a, 0x80));
    navy.setColorAt(1, QColor(0x0c, 0x17, 0x40));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.02, 0.02, 0.96, 0.96), 0.18, 0.18);
    painter.fillPath(tile, navy);

    // The dial: a gold ring with four ticks pointing outwards. Small icons keep the ring only,
    // as ticks of less than a pixel would only blur it.
    const QColor gold(0xe3, 0xb3, 0x2e);
    QPen ringPen(gold, 0.065);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0.5, 0.5), 0.34, 0.34);
    if (size >= 32) {
        QPen tickPen(gold, 0.05, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(tickPen);
        painter.drawLine(QPointF(0.5, 0.06), QPointF(0.5, 0.17));
        painter.drawLine(QPointF(0.5, 0.83), QPointF(0.5, 0.94));
        painter.drawLine(QPointF(0.06, 0.5), QPointF(0.17, 0.5));
        painter.drawLine(QPointF(0.83, 0.5), QPointF(0.94, 0.5));
    }

    // The Z: top bar, diagonal and bottom bar as one polygon.
    const QPolygonF z({{0.31, 0.29}, {0.69, 0.29}, {0.69, 0.38}, {0.44, 0.62}, {0.69, 0.62}, {0.69, 0.71},
                       {0.31, 0.71}, {0.31, 0.62}, {0.56, 0.38}, {0.31, 0.38}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(z);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zebicons FOLDER SIZE...\n");
        return 2;
    }
    // Painting needs no display; the offscreen platform keeps the tool usable on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "zebicons: %s is not an icon size (8 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string name = folder + "/zeb-" + std::to_string(size) + ".png";
        if (!PaintLogo(size).save(QString::fromStdString(name), "PNG")) {
            std::fprintf(stderr, "zebicons: cannot write %s\n", name.c_str());
            return 3;
        }
    }
    return 0;
}
