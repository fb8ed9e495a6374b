#pragma once
// Reading PDF files in tests through poppler's tools (pdfinfo, pdftotext, pdftoppm, pdfimages)
// and LibreOffice for documents saved by the program.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace zeb::test {

// Runs a program to its end and gives its standard output; a failure is logged as a warning
// (the checks on the output then fail).
QString RunTool(const QString& program, const QStringList& arguments);

int PdfPages(const QString& pdf);
// The text of one page (1-based) laid out as on the page.
QString PdfPageText(const QString& pdf, int page);
// True when the parts stand in `text` in this order; the first missing part is logged.
bool InOrder(const QString& text, const QStringList& parts);
// One page rendered in grey at `dpi` dots per inch (the PNG is left in `folder`).
QImage RenderPdfPage(const QString& pdf, int page, int dpi, const QString& folder);

// The pictures of a PDF file as pdfimages lists them.
struct PdfPicture {
    int page = 0;
    int width = 0;
    int height = 0;
    QString colour; // "gray", "rgb", "index", ...
};
std::vector<PdfPicture> PdfPictures(const QString& pdf);

// Converts a document to PDF with LibreOffice, with a private user profile in `folder`; the PDF
// path, or an empty string when LibreOffice could not open the document.
QString LibreOfficeToPdf(const QString& document, const QString& folder);

} // namespace zeb::test
