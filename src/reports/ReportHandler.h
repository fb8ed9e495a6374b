#pragma once
// TReportHandler: the base of every report. A report is a step machine: each NextStep writes
// the part of the report numbered Step through the writer contract, advances Step and
// recomputes Progress, and returns true once nothing is left. The base also supplies the parts
// every report shares: the running page header, the report date, gender words, the
// international and U.S. word variants and the ownership notices.
//
// Texts handed to the writer are Windows-1252, like the record strings they are built from.

#include "reports/ReportContent.h"

#include "writer/ReportSteps.h"
#include "writer/ReportWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

class TDefaults;
class TRespData;
class TZEBScoreResp;

class TReportHandler : public ReportSteps {
public:
    explicit TReportHandler(ReportWriter& writer) : m_writer(writer) {}
    virtual ~TReportHandler() = default;
    TReportHandler(const TReportHandler&) = delete;
    TReportHandler& operator=(const TReportHandler&) = delete;

    ReportProgress* Form = nullptr;   // the run dialog, or none; not owned
    int32_t Step = 0;                 // the next step to perform
    int32_t Progress = 0;             // percent done
    int32_t PageNumber = 1;           // number of the last running header written
    bool International = true;        // international spellings
    int32_t Destination = 0;          // 0 Output window, 1 printer, 2 PDF file
    TDefaults* Settings = nullptr;    // not owned; the global settings when none
    TRespData* Respondent = nullptr;  // not owned
    TZEBScoreResp* Scores = nullptr;  // not owned

    virtual void Reset();
    // Reset, then the record, its scores and the settings for the next report; International
    // from the report language (1 and 4 are the international editions). Returns International.
    virtual bool Attach(TRespData& respondent, TZEBScoreResp& scores, TDefaults& settings);
    // The destination the report goes to (0 Output window, 1 printer, 2 PDF file). The run
    // switches the Output window's writer to it.
    virtual void SetDestination(int32_t destination) { Destination = destination; }
    virtual std::string GenderText(std::string_view gender) const;
    virtual std::string FrenchGenderText(std::string_view gender) const;
    // The centred ownership notice of a report's first page.
    virtual void WriteOwnerNotice(std::string_view years);
    // The right-aligned notice line that ends a report.
    virtual void WriteClosingNotice(std::string_view years);
    // Writes the part of the report numbered Step; true once nothing is left. The base writes
    // nothing: steps 1 to 10 set Progress to 10 x step, any other step is the end.
    bool NextStep() override;
    int32_t PercentDone() const override { return Progress; }
    ReportProgress* ProgressDisplay() const override { return Form; }

    // Today's date: "le 5 mars, 2007" for report language 2, "March 5, 2007" otherwise.
    std::string ReportDate() const;
    // Page break and the running header of every page after the first.
    void StartPage(std::string_view title, std::string_view name);
    // The international word or the U.S. word, its first letter capitalised when asked.
    std::string SpellingVariant(std::string_view international, std::string_view us, bool capitalise) const;
    std::string Behaviour(bool capitalise) const { return SpellingVariant("behaviour", "behavior", capitalise); }
    std::string Humour(bool capitalise) const { return SpellingVariant("humour", "humor", capitalise); }
    std::string Centre(bool capitalise) const { return SpellingVariant("centre", "center", capitalise); }
    std::string Counsell(bool capitalise) const { return SpellingVariant("counsell", "counsel", capitalise); }
    // A content text with its spelling markers ("{behaviour}", "{Humour}", ...; ReportContent.h)
    // replaced by the words of the report language.
    std::string ExpandVariants(std::string_view text) const;

    ReportWriter& Writer() const { return m_writer; }
    // The attached settings, or the global settings when none are attached.
    const TDefaults& ReportSettings() const;
    // The report language of the attached settings.
    int32_t ReportLanguage() const;
    // The report font size, the base of every relative size.
    int32_t BaseSize() const;

private:
    ReportWriter& m_writer;
};

} // namespace zeb
