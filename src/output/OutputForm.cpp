#include "output/OutputForm.h"

#include "output/FindReplaceDialog.h"
#include "output/OutputTextEdit.h"
#include "output/OutputUnits.h"
#include "output/Pagination.h"
#include "output/PrinterDestination.h"

#include "writer/ReportSteps.h"

#include "platform/Defaults.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zeb::output {

namespace {

constexpr int MinimumSide = 320;
constexpr int PageReportError = 2512;

} // namespace

TOutputForm::TOutputForm(QWidget* parent)
    : QWidget(parent), m_edit(new OutputTextEdit(this)), m_documentWriter(*this)
{
    setMinimumSize(MinimumSide, MinimumSide);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    m_chooseCharacter = [this](const CharacterValues& current) { return ChooseCharacter(current, this); };
    PrepareOutput(nullptr);
    UpdateCaption();
}

TOutputForm::~TOutputForm() = default;

QTextDocument* TOutputForm::Document()
{
    return m_edit->document();
}

// ---- Properties

void TOutputForm::UpdateCaption()
{
    const QString caption = QStringLiteral("Output - ") + FromUtf8(m_fileName);
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TOutputForm::SetPDFFileName(const std::string& name)
{
    m_pdfFileName = name;
    if (!name.empty())
        m_engineFileName = name;
}

// The window's document holds unsaved changes whatever the report destination is: a report
// sent to pages leaves the window's text as unsaved as it was. The flag is stored every time
// it is set, so that it stays set until the document is saved, cleared or replaced, even when
// the editor's own modified state is reset.
bool TOutputForm::ReportChanged() const
{
    return m_changed || m_edit->document()->isModified();
}

void TOutputForm::SetReportChanged(bool changed)
{
    m_changed = changed;
    m_edit->document()->setModified(changed);
}

void TOutputForm::SetDestination(int destination)
{
    m_destination = destination;
}

void TOutputForm::PrepareOutput(ReportSteps* report)
{
    m_report = report;
    m_pdfFileName.clear();
    if (IsPageDestination()) {
        // A report on pages leaves the window's document, and so its file name, alone.
        m_pageWriter.Reset();
        m_bin = Settings().PaperBin;
    } else {
        // The window's document now takes new report text; saving it asks for a new name
        // rather than overwriting the file it was opened from. Page margins and the default
        // font are not changes of their own: what the document holds stays unsaved if it was
        // and saved if it was (the report settings dialog prepares the window too).
        m_fileName = Untitled;
        QTextDocument* document = m_edit->document();
        const bool modified = document->isModified();
        m_documentWriter.Prepare(Settings());
        // Text typed into an empty document is written in the report font, with its style and
        // colour.
        if (document->isEmpty())
            m_edit->setCurrentCharFormat(InsertionFormat());
        document->setModified(modified);
    }
    UpdateCaption();
}

int TOutputForm::RunPageReport()
{
    if (!m_report)
        throw ZebError("No report is prepared for the page writer.");
    std::unique_ptr<PageDestination> destination;
    if (m_destination == 2) {
        if (m_engineFileName.empty())
            throw ZebError(ErrorPrefix(PageReportError) + "No PDF file name was given for the report.");
        destination = std::make_unique<PdfDestination>(m_engineFileName);
    } else if (m_destination == 1) {
        destination = m_printerDestination ? m_printerDestination()
                                           : std::make_unique<PrinterDestination>(Settings(), m_bin);
    } else {
        throw ZebError("The Output window is not writing to pages.");
    }
    if (m_showHint)
        m_showHint("Printing Report");
    return output::RunPageReport(*destination, m_pageWriter, *m_report, Settings());
}

// ---- Writer contract

ReportWriter& TOutputForm::Writer()
{
    if (IsPageDestination())
        return m_pageWriter;
    return m_documentWriter;
}

void TOutputForm::SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent,
                               double leftIndent, double firstIndent)
{
    Writer().SetParagraph(alignment, borders, shading, rightIndent, leftIndent, firstIndent);
}

void TOutputForm::ResetParagraph()
{
    Writer().ResetParagraph();
}

void TOutputForm::BeginHeading()
{
    Writer().BeginHeading();
}

void TOutputForm::EndParagraph()
{
    Writer().EndParagraph();
}

void TOutputForm::SetTabStop(int32_t kind, bool clearFirst, double position)
{
    Writer().SetTabStop(kind, clearFirst, position);
}

void TOutputForm::WriteText(const std::string& text, int32_t size, bool endLine, int32_t style)
{
    Writer().WriteText(text, size, endLine, style);
}

void TOutputForm::BlankLine()
{
    Writer().BlankLine();
}

void TOutputForm::DrawBox(int32_t colour, double height, double width, double top, double left)
{
    Writer().DrawBox(colour, height, width, top, left);
}

void TOutputForm::InsertPicture(const std::string& fileName, bool framed, double height, double width)
{
    Writer().InsertPicture(fileName, framed, height, width);
}

void TOutputForm::SavePosition()
{
    Writer().SavePosition();
}

void TOutputForm::RestorePosition()
{
    Writer().RestorePosition();
}

void TOutputForm::MoveToEnd()
{
    Writer().MoveToEnd();
}

void TOutputForm::PageBreak()
{
    Writer().PageBreak();
}

double TOutputForm::TextWidth()
{
    return Writer().TextWidth();
}

double TOutputForm::TextHeight()
{
    return Writer().TextHeight();
}

void TOutputForm::PaintOff()
{
    Writer().PaintOff();
}

void TOutputForm::PaintOn()
{
    Writer().PaintOn();
}

void TOutputForm::Refresh()
{
    Writer().Refresh();
}

void TOutputForm::Flush()
{
    Writer().Flush();
}

int32_t TOutputForm::CursorPosition()
{
    return Writer().CursorPosition();
}

// ---- DocumentHost

QTextCursor TOutputForm::Cursor()
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    return cursor;
}

void TOutputForm::SetCursor(const QTextCursor& cursor)
{
    m_edit->setTextCursor(cursor);
}

void TOutputForm::SetPainting(bool on)
{
    m_edit->setUpdatesEnabled(on);
}

void TOutputForm::RefreshView()
{
    if (m_active)
        m_edit->viewport()->update();
}

void TOutputForm::ProcessEvents()
{
    QCoreApplication::processEvents();
}

// ---- State

bool TOutputForm::HasSelection() const
{
    return m_edit->textCursor().hasSelection();
}

int TOutputForm::CurrentStyle() const
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    int style = StylePlain;
    if (format.fontWeight() >= QFont::DemiBold)
        style |= StyleBold;
    if (format.fontItalic())
        style |= StyleItalic;
    if (format.fontUnderline())
        style |= StyleUnderline;
    return style;
}

int TOutputForm::PageCount() const
{
    return output::PageCount(*m_edit->document());
}

void TOutputForm::SetCursorPosition(int position)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(std::clamp(position, 0, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    m_edit->setFocus();
}

void TOutputForm::SetActive(bool active)
{
    m_active = active;
    if (active)
        Refresh();
}

void TOutputForm::ReportError(const std::exception& error)
{
    if (m_reportError) {
        m_reportError(error);
        return;
    }
    const NumberedMessage message = SplitNumberedMessage(error.what());
    const int help = message.number % 1000 > 500 ? 500 : message.number;
    ShowMessage(MessageType::Error, "Error " + message.numberText + ": " + message.text.substr(0, 255),
                ButtonOk | ButtonHelp, help);
}

} // namespace zeb::output
