// The Output window's Edit commands: clipboard, selection, character styles, the Character
// and Paragraph formats, page breaks, zoom, Find and Replace.

#include "output/OutputForm.h"

#include "output/FindReplaceDialog.h"
#include "output/OutputTextEdit.h"
#include "output/OutputUnits.h"
#include "output/TextSearch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zeb::output {

bool TOutputForm::CanPaste() const
{
    // The clipboard may hold no data; only text counts as something to paste.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void TOutputForm::Cut()
{
    if (!HasSelection())
        return;
    m_edit->cut();
    SetReportChanged(true);
    // When the cut empties the document, PrepareOutput resets it: the name becomes Untitled and
    // typing takes the report font again.
    if (m_edit->document()->isEmpty())
        PrepareOutput(nullptr);
}

void TOutputForm::Copy()
{
    if (!HasSelection())
        return;
    m_edit->copy();
    SetReportChanged(true);
}

void TOutputForm::Paste()
{
    if (!CanPaste())
        return;
    m_edit->paste();
    SetReportChanged(true);
}

void TOutputForm::SelectAll()
{
    m_edit->selectAll();
}

void TOutputForm::DeselectAll()
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
}

void TOutputForm::ToggleBold()
{
    QTextCharFormat format;
    // CurrentStyle counts DemiBold or heavier as bold, so any such weight toggles to Normal; the
    // merge changes only the weight.
    format.setFontWeight((CurrentStyle() & StyleBold) ? QFont::Normal : QFont::Bold);
    m_edit->mergeCurrentCharFormat(format);
}

void TOutputForm::ToggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic((CurrentStyle() & StyleItalic) == 0);
    m_edit->mergeCurrentCharFormat(format);
}

void TOutputForm::ToggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline((CurrentStyle() & StyleUnderline) == 0);
    m_edit->mergeCurrentCharFormat(format);
}

void TOutputForm::FormatCharacter()
{
    if (!m_chooseCharacter)
        return;
    // A chooser that returns nothing (cancelled) leaves the text unchanged.
    const CharacterValues current = ReadCharacter(m_edit->currentCharFormat(), m_edit->document());
    const std::optional<CharacterValues> chosen = m_chooseCharacter(current);
    if (!chosen)
        return;
    m_edit->mergeCurrentCharFormat(CharacterFormat(*chosen));
}

void TOutputForm::FormatParagraph()
{
    if (!m_chooseParagraph)
        return;
    QTextCursor cursor = m_edit->textCursor();
    const ParagraphChoice current = ToParagraphChoice(ReadParagraphValues(cursor.blockFormat()));
    const std::optional<ParagraphChoice> chosen = m_chooseParagraph(current);
    if (!chosen)
        return;
    const ParagraphRequest request = FromParagraphChoice(*chosen);
    ParagraphValues values;
    values.alignment = request.alignment;
    values.borders = request.borders;
    values.shading = request.shading;
    // The dialog gives indents in inches; the block format stores them in twips.
    values.leftTwips = InchesToTwips(request.leftIndent);
    values.rightTwips = InchesToTwips(request.rightIndent);
    values.firstTwips = InchesToTwips(request.firstIndent);
    // Every paragraph the selection touches takes the format; each keeps its tabs.
    const QTextDocument* document = m_edit->document();
    // With no selection both ends are the caret's paragraph, so only it changes; the loop also
    // stops at the document's last block.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // One edit block around all the format changes lets a single undo take the whole change back.
    QTextCursor editor(document->findBlock(cursor.selectionStart()));
    editor.beginEditBlock();
    for (;; block = block.next()) {
        // The format is read from the block and only the chosen values are applied, which is why
        // tab stops survive.
        QTextBlockFormat format = block.blockFormat();
        ApplyParagraphValues(format, values);
        QTextCursor(block).setBlockFormat(format);
        if (block == last || !block.next().isValid())
            break;
    }
    editor.endEditBlock();
    SetReportChanged(true);
    Refresh();
}

void TOutputForm::InsertPageBreak()
{
    // This goes through the document writer whatever the destination, so the break lands at the
    // window's caret.
    m_documentWriter.PageBreak();
}

void TOutputForm::ChangeZoom(int value)
{
    // An unchanged or out-of-range zoom is ignored: ZoomIn at 150 asks for 160 and nothing
    // happens.
    if (value == m_zoom || value < MinZoom || value > MaxZoom)
        return;
    m_zoom = value;
    m_edit->SetZoomPercent(value);
    Refresh();
}

bool TOutputForm::FindNext(const QString& text, bool matchCase)
{
    QTextCursor caret = m_edit->textCursor();
    const bool found = output::FindNext(caret, SearchText{text, QString(), matchCase});
    // The caret moves only on a match; on a miss it and its selection stay put.
    if (found)
        m_edit->setTextCursor(caret);
    return found;
}

int TOutputForm::ReplaceText(const QString& text, const QString& replacement, bool matchCase, bool all)
{
    QTextCursor caret = m_edit->textCursor();
    const int count = output::Replace(caret, SearchText{text, replacement, matchCase}, all);
    // The caret is handed back even when nothing was replaced, but the report is marked changed
    // only when something was.
    m_edit->setTextCursor(caret);
    if (count > 0)
        SetReportChanged(true);
    return count;
}

void TOutputForm::ShowSearchDialog(bool replace)
{
    // A dialog already open is closed first, so Find and Replace are never shown together.
    if (m_search)
        m_search->close();
    m_search = new FindReplaceDialog(replace, this);
    // Deleted when closed, after which the QPointer reads null and a new dialog is built next
    // time.
    m_search->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_search, &FindReplaceDialog::FindNextRequested, this,
            [this] { FindNext(m_search->FindText(), m_search->MatchCase()); });
    connect(m_search, &FindReplaceDialog::ReplaceRequested, this, [this](bool all) {
        ReplaceText(m_search->FindText(), m_search->ReplaceText(), m_search->MatchCase(), all);
    });
    m_search->show();
}

} // namespace zeb::output
