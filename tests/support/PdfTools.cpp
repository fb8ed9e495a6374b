/*
 * Wraps poppler's command-line tools and LibreOffice for checks on PDF output. Each helper starts
 * a tool through RunTool, which waits for it to end and logs any failure, then parses the tool's
 * standard output or reads back a file the tool wrote.
 */
#include "PdfTools.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace zeb::test {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 180000 ms (three minutes). A timeout or a nonzero exit only logs a warning;
    // whatever output there is gets returned anyway.
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption).match(RunTool("pdfinfo", {pdf}));
    // -1 when pdfinfo printed no "Pages:" line, for example because it failed.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& pdf, int page)
{
    return RunTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
}

bool InOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts) {
        // Each search starts just past the previous match, so parts cannot overlap: in "abc",
        // {"ab","bc"} fails because "bc" is searched for from index 2.
        at = text.indexOf(part, at);
        if (at < 0) {
            qWarning() << "not found in order:" << part;
            return false;
        }
        at += part.size();
    }
    return true;
}

QImage RenderPdfPage(const QString& pdf, int page, int dpi, const QString& folder)
{
    const QString prefix = folder + "/page" + QString::number(page);
    // -singlefile writes prefix.png with no page-number suffix, which is the name read back below.
    RunTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                         QString::number(page), pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

std::vector<PdfPicture> PdfPictures(const QString& pdf)
{
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::vector<PdfPicture> pictures;
    const QStringList lines = RunTool("pdfimages", {"-list", pdf}).split('\n');
    // Starts at 2 to skip the header line and its dashed separator; only rows of type "image" are
    // kept, so masks are left out.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 6 && fields[2] == "image")
            pictures.push_back({fields[0].toInt(), fields[3].toInt(), fields[4].toInt(), fields[5]});
    }
    return pictures;
}

QString LibreOfficeToPdf(const QString& document, const QString& folder)
{
    RunTool("soffice", {"-env:UserInstallation=file://" + folder + "/lo-profile", "--headless", "--convert-to", "pdf",
                        "--outdir", folder, document});
    // The PDF is named after the document's complete base name: "report.v2.odt" gives
    // "report.v2.pdf".
    const QString pdf = folder + "/" + QFileInfo(document).completeBaseName() + ".pdf";
    return QFileInfo::exists(pdf) ? pdf : QString();
}

} // namespace zeb::test
