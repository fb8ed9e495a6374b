/*
 * Runs the administration from the script. RunStep looks up a step body, RunBody parses each of
 * its lines, and RunCommand writes each command into m_screen or m_notice, or into the answers
 * through ShowItem. The answers live in m_answers, one character per item, and AnswerOf grows them
 * on demand. ChoiceButtonClick keeps at most one choice on and writes it as the answer of the item
 * shown. The button handlers move through the script with m_currentStep and m_previousStep, so
 * Back reruns the step that Next left.
 */
#include "AdminSession.h"

#include "platform/HelpContexts.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <cstdlib>
#include <exception>

namespace zeb {

namespace {

bool IsAnswer(char c) { return c >= '1' && c <= '5'; }

void SetButton(TAdminButton& button, const std::string& caption) { button.caption = caption; }

} // namespace

// Starts with 96 NUL characters, which IsAnswer rejects, so every item counts as unanswered until
// it is answered.
TAdminSession::TAdminSession() : m_answers(static_cast<std::size_t>(AdminItemCount), '\0') {}

void TAdminSession::SetAnswers(const std::string& answers) { m_answers = answers; }

// Only pads with blanks; a longer answer text is never cut to the count.
void TAdminSession::SetItemCount(int count)
{
    m_itemCount = count;
    if (m_answers.size() < static_cast<std::size_t>(count))
        m_answers.resize(static_cast<std::size_t>(count), ' ');
}

bool TAdminSession::RunStep(int step)
{
    try {
        const auto body = m_script.StepBody(step);
        // A missing marker is an error only before the last item; at or past it, the closing
        // section runs instead.
        if (!body && m_screen.questionNumber < m_itemCount)
            throw ZebError(help::UnexpectedEndOfAdministration, "Unexpected end of administration.");
        // The step is recorded before its body runs, so a body that throws part way still counts
        // as the current step.
        m_currentStep = step;
        if (body) {
            RunBody(*body);
        } else {
            m_screen.page = TAdminPage::Done;
            RunBody(m_script.ClosingSection());
        }
        return true;
    } catch (const std::exception& error) {
        if (m_onError)
            m_onError(error.what());
        return false;
    }
}

void TAdminSession::RunBody(TScriptRange body)
{
    const auto& lines = m_script.Lines();
    for (int i = body.first; i < body.end; ++i)
        if (const auto command = ParseAdminCommand(lines[static_cast<std::size_t>(i)]))
            RunCommand(*command);
}

void TAdminSession::RunCommand(const TAdminCommand& command)
{
    const std::string& text = command.text;
    const char target = command.target;
    TAdminScreen& screen = m_screen;
    switch (command.group) {
    case 'C':
        screen.caption = text;
        break;
    case 'D':
        // Targets '1' to '3' index 0 to 2, so "@D2Thanks" sets doneLines[1].
        if (target >= '1' && target <= '0' + AdminDoneLineCount) {
            screen.doneLines[static_cast<std::size_t>(target - '1')] = text;
        } else if (target == 'L') {
            SetButton(screen.doneLeft, text);
            // An empty caption hides the button and leaves the default unchanged; when both L and
            // R are shown, the later command in file order decides.
            if (screen.doneLeft.Visible())
                screen.doneRightIsDefault = false;
        } else if (target == 'R') {
            SetButton(screen.doneRight, text);
            if (screen.doneRight.Visible())
                screen.doneRightIsDefault = true;
        }
        break;
    case 'H':
        if (target >= '1' && target <= '0' + AdminHelpLineCount) {
            screen.helpLines[static_cast<std::size_t>(target - '1')] = text;
        } else if (target == 'M') {
            SetButton(screen.helpMiddle, text);
        }
        break;
    case 'I':
        if (target >= '1' && target <= '0' + AdminChoiceCount) {
            screen.choiceCaptions[static_cast<std::size_t>(target - '1')] = text;
        } else if (target >= 'V' && target <= 'V' + AdminChoiceCount - 1) {
            screen.choiceTexts[static_cast<std::size_t>(target - 'V')] = text;
        } else if (target == 'E') {
            // Fields 1, 2 and 3 of the text split at '|' become title, message and button caption.
            m_notice = {ExtractField(text, '|', 1), ExtractField(text, '|', 2), ExtractField(text, '|', 3)};
        } else if (target == 'I') {
            screen.instructions = text;
        } else if (target == 'L') {
            SetButton(screen.itemLeft, text);
        } else if (target == 'M') {
            SetButton(screen.itemMiddle, text);
        } else if (target == 'R') {
            SetButton(screen.itemRight, text);
        } else if (target == 'N') {
            ShowItem(text);
        } else if (target == 'Q') {
            screen.question = text;
        }
        break;
    default:
        // Lines of other groups are notes for whoever keeps the file.
        break;
    }
}

void TAdminSession::ShowItem(const std::string& numberText)
{
    const std::string trimmed = TrimSpaces(numberText);
    // Nine digits at most: every such number fits an int.
    if (!IsAllDigits(trimmed) || trimmed.size() > 9)
        throw ZebError("'" + numberText + "' is not a valid item number");
    const int number = std::atoi(trimmed.c_str());
    // This test comes before the one for numbers below 1, so any number above the count ends on
    // the closing page without changing questionNumber, while "0" throws.
    if (number > m_itemCount) {
        m_screen.page = TAdminPage::Done;
        return;
    }
    if (number < 1)
        throw ZebError("There is no item " + trimmed);
    m_screen.questionNumber = number;
    const char stored = AnswerOf(number);
    // The 0 clears every choice and stores '*'; clicking the stored choice then turns it on again.
    // For a stored '3' the answer goes '*' and then '3'.
    ChoiceButtonClick(0);
    if (IsAnswer(stored))
        ChoiceButtonClick(stored - '0');
}

char& TAdminSession::AnswerOf(int item)
{
    // Answers handed in shorter than the items shown count as blanks.
    if (m_answers.size() < static_cast<std::size_t>(item))
        m_answers.resize(static_cast<std::size_t>(item), ' ');
    return m_answers[static_cast<std::size_t>(item - 1)];
}

char TAdminSession::CurrentAnswer() const
{
    const int item = m_screen.questionNumber;
    // Unlike AnswerOf, this never grows the answers; an item outside them reads as '\0'.
    if (item < 1 || item > static_cast<int>(m_answers.size()))
        return '\0';
    return m_answers[static_cast<std::size_t>(item - 1)];
}

void TAdminSession::ChoiceButtonClick(int button)
{
    auto& values = m_screen.choiceValues;
    // The clicked choice flips, the loop turns every other one off, and the answer is the one left
    // on. With 2 on, a click on 4 gives '4'; a second click on 4 gives '*'.
    if (button >= 1 && button <= AdminChoiceCount)
        values[static_cast<std::size_t>(button - 1)] = !values[static_cast<std::size_t>(button - 1)];
    char answer = '*';
    for (int k = 1; k <= AdminChoiceCount; ++k) {
        if (k != button)
            values[static_cast<std::size_t>(k - 1)] = false;
        if (values[static_cast<std::size_t>(k - 1)])
            answer = static_cast<char>('0' + k);
    }
    if (m_screen.questionNumber >= 1)
        AnswerOf(m_screen.questionNumber) = answer;
}

TAdminSession::Outcome TAdminSession::RightButtonClick(bool* unanswered)
{
    if (unanswered)
        *unanswered = false;
    // Finished closes whatever the answers hold.
    if (m_screen.page == TAdminPage::Done)
        return Outcome::Close;
    // On the help page Next does nothing.
    if (m_screen.page != TAdminPage::Item)
        return Outcome::Stay;
    if (!IsAnswer(CurrentAnswer())) {
        if (unanswered)
            *unanswered = true;
        return Outcome::Stay;
    }
    // The step being left is remembered for Back; whether the next step succeeds or fails, the
    // window stays.
    m_previousStep = m_currentStep;
    RunStep(m_currentStep + 1);
    return Outcome::Stay;
}

TAdminSession::Outcome TAdminSession::LeftButtonClick()
{
    m_screen.page = TAdminPage::Item;
    // When Back follows Back, there is no newer step to return from, so it goes one step further
    // back.
    if (m_previousStep >= m_currentStep)
        m_previousStep = m_currentStep - 1;
    // A failed step, such as one with no marker before the last item, ends the administration.
    return RunStep(m_previousStep) ? Outcome::Stay : Outcome::Close;
}

void TAdminSession::MiddleButtonClick()
{
    // Page p becomes |p - 1|: item and help swap; the closing page has no middle button.
    m_screen.page = static_cast<TAdminPage>(std::abs(static_cast<int>(m_screen.page) - 1));
}

} // namespace zeb
