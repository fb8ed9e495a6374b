#pragma once
// The writer contract on the Output window's document: each operation edits the document at
// the window's caret, so a report grows where the user sees it. The window that owns the
// document supplies the caret, painting control and event processing through DocumentHost.

#include "writer/ReportWriter.h"

#include "output/DocumentFormats.h"

#include <QTextCursor>

#include <string>

class QTextDocument;

namespace zeb {
class TDefaults;
}

namespace zeb::output {

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual QTextDocument* Document() = 0;
    // The caret (never with a selection) and its new place after an edit.
    virtual QTextCursor Cursor() = 0;
    virtual void SetCursor(const QTextCursor& cursor) = 0;
    virtual void SetPainting(bool on) = 0;
    // Repaginate and repaint, when the window is the active one.
    virtual void RefreshView() = 0;
    virtual void ProcessEvents() = 0;
    // The document now has unsaved changes (ReportChanged := true).
    virtual void MarkChanged() = 0;
};

class DocumentWriter : public ReportWriter {
public:
    explicit DocumentWriter(DocumentHost& host) : m_host(host) {}

    // Margins and the default font from the settings; called by PrepareOutput.
    void Prepare(const TDefaults& settings);
    const CharacterValues& BaseFont() const { return m_base; }

    void SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent, double leftIndent,
                      double firstIndent) override;
    void ResetParagraph() override;
    void BeginHeading() override;
    void EndParagraph() override;
    void SetTabStop(int32_t kind, bool clearFirst, double position) override;
    void WriteText(const std::string& text, int32_t size, bool endLine, int32_t style) override;
    void DrawBox(int32_t colour, double height, double width, double top, double left) override;
    void InsertPicture(const std::string& fileName, bool framed, double height, double width) override;
    void SavePosition() override;
    void RestorePosition() override;
    void MoveToEnd() override;
    void PageBreak() override;
    double TextWidth() override;
    double TextHeight() override;
    void PaintOff() override;
    void PaintOn() override;
    void Refresh() override;
    void Flush() override;
    int32_t CursorPosition() override;

    // While a batch is open, the edits made between two points where the window is shown
    // (PaintOn, Refresh, Flush) reach the document together: laid out and signalled once, and
    // taken back by one undo. One by one, every small edit would lay out again the stretch of
    // document before it, and that costs more the longer the document grows. Batches nest;
    // DocumentBatch opens one for its lifetime.
    void BeginBatch();
    void EndBatch();

    // Starts a new paragraph at the cursor with the cursor's paragraph format (a page break
    // stays with the paragraph it starts). Shared with the window's own editing.
    static void NewParagraph(QTextCursor& cursor, const QTextCharFormat& markFormat);
    // Puts a page break before the cursor, splitting the paragraph when the cursor is inside it.
    static void InsertPageBreak(QTextCursor& cursor);

private:
    void ApplyBlockFormat(const QTextBlockFormat& format);
    void InsertObject(const QTextCharFormat& objectFormat);
    // The caret the writer edits at: inside an open edit its own copy, handed to the window when
    // the edit closes; otherwise the window's caret.
    QTextCursor Cursor();
    void SetCursor(const QTextCursor& cursor);
    // Called before an edit: in a batch, opens the document's edit block when none is open.
    void OpenEdit();
    // Closes the open edit block, so that the document is laid out and the caret shown.
    void CloseEdit();

    DocumentHost& m_host;
    CharacterValues m_base;
    int32_t m_savedPosition = 0;
    int m_batchDepth = 0;
    bool m_editOpen = false;
    QTextCursor m_cursor;
};

// Keeps a batch of the writer open for its lifetime (a report step written to the window).
class DocumentBatch {
public:
    explicit DocumentBatch(DocumentWriter& writer) : m_writer(writer) { m_writer.BeginBatch(); }
    ~DocumentBatch() { m_writer.EndBatch(); }
    DocumentBatch(const DocumentBatch&) = delete;
    DocumentBatch& operator=(const DocumentBatch&) = delete;

private:
    DocumentWriter& m_writer;
};

} // namespace zeb::output
