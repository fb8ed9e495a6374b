#include "reports/ReportHandler.h"

#include "reports/OwnerNotice.h"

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

constexpr int32_t FrenchLanguage = 2;

} // namespace

void TReportHandler::Reset()
{
    Step = 0;
    Progress = 0;
    PageNumber = 1;
    International = true;
    Destination = 0;
}

std::string TReportHandler::GenderText(std::string_view gender) const
{
    if (gender == "M")
        return "Male";
    if (gender == "F")
        return "Female";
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
    const int32_t step = Step++;
    if (step >= 1 && step <= 10) {
        Progress = 10 * step;
        return false;
    }
    return true;
}

int32_t TReportHandler::ReportLanguage() const
{
    return (Settings ? *Settings : zeb::Settings()).ReportLanguage;
}

int32_t TReportHandler::BaseSize() const
{
    return (Settings ? *Settings : zeb::Settings()).OutputFont.Size;
}

std::string TReportHandler::ReportDate() const
{
    const std::tm now = LocalTime(CurrentClock().Now());
    const std::string day = std::to_string(now.tm_mday);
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
    w.SetTabStop(TabCentre, true, w.TextWidth() / 2);
    w.SetTabStop(TabRight, false, w.TextWidth());
    w.WriteText(std::string(title) + "\tDate: " + ReportDate() + "\tPage: " + std::to_string(PageNumber), 8, true,
                StyleItalic);
    w.DrawBox(ColourBlack, 0.01, w.TextWidth(), 0, 0);
    w.MoveToEnd();
    if (!name.empty()) {
        w.WriteText(ReportLanguage() == FrenchLanguage ? "Rapport de " : "Report for ", 8, false, StyleItalic);
        w.WriteText(std::string(name), 8, true, StyleBold);
    }
    w.WriteText(std::string(), 0, true, StylePlain);
    w.EndParagraph();
}

std::string TReportHandler::SpellingVariant(std::string_view international, std::string_view us,
                                            bool capitalise) const
{
    std::string word(International ? international : us);
    if (capitalise && !word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

void TReportHandler::WriteOwnerNotice(std::string_view years)
{
    const OwnerNotice& owner = OwnerFor(ReportLanguage());
    ReportWriter& w = m_writer;
    w.SetParagraph(AlignCentre, 0, 0, 0, 0, 0);
    const std::string by = ReportLanguage() == FrenchLanguage ? " par" : " by";
    w.WriteText(std::string(NoticeWording) + std::string(years) + by, 0, true, StyleItalic);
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
    w.SetTabStop(TabRight, true, w.TextWidth());
    w.WriteText("\t" + std::string(NoticeWording) + std::string(years) + ", " + std::string(owner.name), 8, true,
                StyleItalic);
    w.EndParagraph();
}

} // namespace zeb
