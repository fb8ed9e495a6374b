#pragma once
// Units and small conversions shared by the Output window and the page writer.
//
// The document keeps lengths in twips (1/1440 inch) wherever they are stored: the RTF file
// writes them as twips, and every inch length of the writer contract becomes twips truncated
// toward zero. Qt's text layout works in document units, which are pixels at the default
// screen resolution; the layout scales them to its paint device (zoom, printer, PDF).

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>

namespace zeb::output {

constexpr int32_t TwipsPerInch = 1440;

// Letter paper, the page of the Output window's document and of every PDF report.
constexpr double LetterWidthInches = 8.5;
constexpr double LetterHeightInches = 11.0;

// inches x 1440, truncated toward zero.
int32_t InchesToTwips(double inches);
double TwipsToInches(int32_t twips);

// The screen resolution Qt's text layout takes document units in (normally 96).
double DocumentDpi();
double TwipsToDocument(double twips);
int32_t DocumentToTwips(double units);

// Windows colour numbers are 0x00BBGGRR.
QColor ColourFromWindows(int32_t colour);
int32_t ColourToWindows(const QColor& colour);

// Record and report texts are Windows-1252; Qt text is UTF-16.
QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);
// File names and messages are UTF-8.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

} // namespace zeb::output
