#pragma once
// A report that drives the writer contract through the cases that matter to both writers: a
// boxed heading whose first line is a centred title written in two pieces, a table on right
// and centre tab stops, bars at 0, 50 and 100 percent drawn over the lines just written, a
// framed picture, a single word wider than the line, a paragraph long enough to spill onto a
// second page, and the closing notice.

#include "reports/ReportHandler.h"

#include <string>

namespace zeb::test {

class FixtureReport : public TReportHandler {
public:
    FixtureReport(ReportWriter& writer, std::string picture) : TReportHandler(writer), m_picture(std::move(picture)) {}

    bool NextStep() override;

    static constexpr int Steps = 9;
    // The long paragraph is made of sentences "Sentence 1." to "Sentence <LongSentences>.".
    static constexpr int LongSentences = 160;
    static std::string WideWord();
    static std::string LongParagraph();
    // Bar area: the bars start at BarLeft and are BarArea long at 100 percent.
    static constexpr double BarLeft = 2.5;
    static constexpr double BarArea = 3.0;

private:
    std::string m_picture;
};

} // namespace zeb::test
