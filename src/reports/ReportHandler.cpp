/*
 * Shared behaviour of the report handlers. Attach binds a respondent, its scores and the settings
 * and resets the step counter; NextStep then advances one step per call while Progress tracks the
 * percentage. The helpers build the parts every report repeats: the localized date, the gender
 * words, the running header of each new page, the ownership and closing notices, and the expansion
 * of spelling markers in the content texts. Language 2 uses French wording, and languages 1 and 4
 * use the international spellings.
 */
#include "reports/ReportHandler.h"


#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <array>
#include <cctype>

namespace zeb {

namespace {

constexpr std::array<const char*, 12> EnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Windows-1252: "\xE9" is e acute, "\xFB" u circumflex. December is written without its accent
// in the reports, as it always has been.
constexpr std::array<const char*, 12> FrenchMonths = {
    "janvier", "f\xE9vrier", "mars",      "avril",   "mai",      "juin",
    "juillet", "ao\xFBt",    "septembre", "octobre", "novembre", "decembre",
};

// The report language whose dates, gender words and header use French wording.
constexpr int32_t FrenchLanguage = 2;

} // namespace

void TReportHandler::Reset()
{
    Step = 0;
    Progress = 0;
    // PageNumber is 1 for the report's first page. Each StartPage raises it before printing it, so
    // the first running header shows page 2.
    PageNumber = 1;
    International = true;
    Destination = 0;
}

bool TReportHandler::Attach(TRespData& respondent, TZEBScoreResp& scores, TDefaults& settings)
{
    Reset();
    Respondent = &respondent;
    Scores = &scores;
    Settings = &settings;
    // Only languages 1 and 4 keep the international spellings. Every other language, including 2,
    // gets the U.S. ones through SpellingVariant.
    International = settings.ReportLanguage == 1 || settings.ReportLanguage == 4;
    return International;
}

std::string TReportHandler::GenderText(std::string_view gender) const
{
    if (gender == "M")
        return "Male";
    if (gender == "F")
        return "Female";
    // Any other code, including an empty or lower-case one, reads as not specified.
    return "Not Specified";
}

std::string TReportHandler::FrenchGenderText(std::string_view gender) const
{
    if (gender == "M")
        return "masculin";
    if (gender == "F")
        return "f\xE9minin";
    return "?";
}

bool TReportHandler::NextStep()
{
    // Step is incremented after it is read: a call with Step 3 sets Progress to 30, returns false
    // and leaves Step at 4. Step 0 and values above 10 return true.
    const int32_t step = Step++;
    if (step >= 1 && step <= 10) {
        Progress = 10 * step;
        return false;
    }
    return true;
}

const TDefaults& TReportHandler::ReportSettings() const
{
    // Without Attach the program-wide settings answer, so the language and the font size can be
    // read before a respondent is bound.
    return Settings ? *Settings : zeb::Settings();
}

int32_t TReportHandler::ReportLanguage() const
{
    return ReportSettings().ReportLanguage;
}

int32_t TReportHandler::BaseSize() const
{
    return ReportSettings().OutputFont.Size;
}

std::string TReportHandler::ReportDate() const
{
    const std::tm now = LocalTime(CurrentClock().Now());
    const std::string day = std::to_string(now.tm_mday);
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon indexes the month tables directly.
    const std::string year = std::to_string(now.tm_year + 1900);
    if (ReportLanguage() == FrenchLanguage)
        return "le " + day + " " + FrenchMonths[now.tm_mon] + ", " + year;
    return std::string(EnglishMonths[now.tm_mon]) + " " + day + ", " + year;
}

void TReportHandler::StartPage(std::string_view title, std::string_view name)
{
    ReportWriter& w = m_writer;
    w.PageBreak();
    ++PageNumber;
    w.ResetParagraph();
    // A centre tab at half the text width and a right tab at its end place the date in the middle
    // and the page number at the right edge of the title line.
    w.SetTabStop(TabCentre, true, w.TextWidth() / 2);
    w.SetTabStop(TabRight, false, w.TextWidth());
    w.WriteText(std::string(title) + "\tDate: " + ReportDate() + "\tPage: " + std::to_string(PageNumber), 8, true,
                StyleItalic);
    // A thin black rule under the title line; writing then continues from the end, with the name
    // line.
    w.DrawBox(ColourBlack, 0.01, w.TextWidth(), 0, 0);
    w.MoveToEnd();
    if (!name.empty()) {
        w.WriteText(ReportLanguage() == FrenchLanguage ? "Rapport de " : "Report for ", 8, false, StyleItalic);
        w.WriteText(std::string(name), 8, true, StyleBold);
    }
    // An empty line ends the header before the paragraph is closed.
    w.WriteText(std::string(), 0, true, StylePlain);
    w.EndParagraph();
}

std::string TReportHandler::SpellingVariant(std::string_view international, std::string_view us,
                                            bool capitalise) const
{
    // Only the first byte is capitalised, so the marker {Centre} becomes "Center" in a U.S.
    // report.
    std::string word(International ? international : us);
    if (capitalise && !word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string TReportHandler::ExpandVariants(std::string_view text) const
{
    struct Variant {
        std::string_view international;
        std::string_view us;
    };
    static constexpr Variant Variants[] = {
        {"behaviour", "behavior"}, {"humour", "humor"}, {"centre", "center"}, {"counsell", "counsel"}};

    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        // Traced with U.S. spelling, "good {Behaviour}s" copies "good ", finds the marker
        // "Behaviour", writes "Behavior" and resumes after the brace, giving "good Behaviors".
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // A "{" with no "}" after it is copied unchanged, together with the rest of the text.
        if (close == std::string_view::npos) {
            result.append(text.substr(at));
            break;
        }
        result.append(text.substr(at, open - at));
        const std::string_view marker = text.substr(open + 1, close - open - 1);
        const bool capital = !marker.empty() && std::isupper(static_cast<unsigned char>(marker[0]));
        const Variant* found = nullptr;
        // The size is compared first, so an empty marker "{}" is never indexed. Only the first
        // letter's case is ignored, so "{BEHAVIOUR}" is not a marker and is kept as written.
        for (const Variant& variant : Variants)
            if (marker.size() == variant.international.size() &&
                std::tolower(static_cast<unsigned char>(marker[0])) == variant.international[0] &&
                marker.substr(1) == variant.international.substr(1))
                found = &variant;
        if (found) {
            result += SpellingVariant(found->international, found->us, capital);
        } else {
            // Not a marker: the text is kept as written.
            result.append(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return result;
}

void TReportHandler::WriteOwnerNotice(std::string_view years)
{
    const OwnerNotice& owner = OwnerFor(ReportLanguage());
    ReportWriter& w = m_writer;
    // Centred with zero margins and spacing, over four lines: the wording with the years, then the
    // owner's name and the two address lines.
    w.SetParagraph(AlignCentre, 0, 0, 0, 0, 0);
    const NoticeWords& words = NoticeWordsFor(ReportLanguage());
    w.WriteText(std::string(words.copyright) + std::string(years) + std::string(words.by), 0, true, StyleItalic);
    w.WriteText(std::string(owner.name), 0, true, StyleItalic);
    w.WriteText(std::string(owner.street), 0, true, StyleItalic);
    w.WriteText(std::string(owner.city), 0, true, StyleItalic);
    w.EndParagraph();
}

void TReportHandler::WriteClosingNotice(std::string_view years)
{
    const OwnerNotice& owner = OwnerFor(ReportLanguage());
    ReportWriter& w = m_writer;
    w.ResetParagraph();
    // A right tab at the full text width pushes the single notice line to the right margin.
    w.SetTabStop(TabRight, true, w.TextWidth());
    const NoticeWords& words = NoticeWordsFor(ReportLanguage());
    w.WriteText(std::string("\t") + std::string(words.copyright) + std::string(years) + ", " + std::string(owner.name), 8, true,
                StyleItalic);
    w.EndParagraph();
}

} // namespace zeb
