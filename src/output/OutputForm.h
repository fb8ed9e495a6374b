#pragma once
// TOutputForm, the Output window: the editable rich-text document reports are written into,
// and the switch between the two report writers. For the Output window destination every
// writer operation edits the document at the caret (DocumentWriter); for the printer and PDF
// destinations it goes to the page writer, which the page engine runs onto pages.
//
// The main window hosts it in an MDI child (its window title is "Output - " + FileName) and
// routes its File and Edit commands to the public slots below while it is the active child.
// Every message, question and file choice goes through the interaction interface.

#include "writer/ReportWriter.h"

#include "output/CharacterDialog.h"
#include "output/DocumentWriter.h"
#include "output/PageReport.h"
#include "output/PageWriter.h"
#include "output/ParagraphChoice.h"
#include "output/PrintDialog.h"

#include <QFileDevice>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace zeb {
class ReportSteps;
class ZebError;
}

namespace zeb::output {

class FindReplaceDialog;
class OutputTextEdit;

// The error a failed save raises: 2511 "Error saving to <name>: Disk full" for a full disk,
// 2512 with the file system's reason otherwise.
ZebError SaveError(const std::string& name, QFileDevice::FileError error, const QString& reason);

class TOutputForm : public QWidget, public ReportWriter, private DocumentHost {
    Q_OBJECT

public:
    static constexpr const char* Untitled = "Untitled";
    static constexpr int HelpContext = 2041;
    static constexpr int MinZoom = 50;
    static constexpr int MaxZoom = 150;

    explicit TOutputForm(QWidget* parent = nullptr);
    ~TOutputForm() override;

    // ---- Properties
    const std::string& FileName() const { return m_fileName; }
    const std::string& PDFFileName() const { return m_pdfFileName; }
    // A name that is not empty also becomes the page engine's output file.
    void SetPDFFileName(const std::string& name);
    bool ReportChanged() const;
    void SetReportChanged(bool changed);
    int Zoom() const { return m_zoom; }
    int Destination() const { return m_destination; }
    void SetDestination(int destination);
    bool IsPageDestination() const { return m_destination == 1 || m_destination == 2; }
    const std::string& Bin() const { return m_bin; }

    // Start of every report (with its handler), after the report settings are saved and when
    // the window is cleared (without): forgets the file name and, for the window, takes the
    // margins and the report font from the settings.
    void PrepareOutput(ReportSteps* report);
    // Runs the prepared handler onto the page destination (PDF file PDFFileName, or the
    // printer). Returns the number of pages. Throws on failure.
    int RunPageReport();

    // ---- The writer contract, for the current destination
    void SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent, double leftIndent,
                      double firstIndent) override;
    void ResetParagraph() override;
    void BeginHeading() override;
    void EndParagraph() override;
    void SetTabStop(int32_t kind, bool clearFirst, double position) override;
    void WriteText(const std::string& text, int32_t size, bool endLine, int32_t style) override;
    void BlankLine() override;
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

    // ---- State for the main window's idle pass
    bool HasSelection() const;
    bool CanPaste() const;
    // Style bits at the caret: StyleBold, StyleItalic, StyleUnderline.
    int CurrentStyle() const;
    bool CanZoomIn() const { return m_zoom < MaxZoom; }
    bool CanZoomOut() const { return m_zoom > MinZoom; }
    // Letter pages the document fills (page breaks and the page's text height).
    int PageCount() const;
    // Puts the caret at a character offset and gives the text the focus (after a report run).
    void SetCursorPosition(int position);
    // The main window reports activation of the MDI child.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    // ---- File operations
    // Returns false when the user cancelled or saving failed.
    bool Save(bool ask, bool force, bool saveAs);
    // Close query of the main window: offers to save a changed document.
    bool CloseQuery() { return Save(true, false, false); }
    void New(const std::string& name);
    void Open(const std::string& name);
    void Clear();

    // ---- Find and replace without the dialog (the dialog calls these)
    bool FindNext(const QString& text, bool matchCase);
    int ReplaceText(const QString& text, const QString& replacement, bool matchCase, bool all);

    // ---- Plug-ins
    void SetCharacterChooser(CharacterChooser chooser) { m_chooseCharacter = std::move(chooser); }
    // The print dialog of Print; by default the standard one.
    void SetPrintChooser(PrintChooser chooser) { m_choosePrint = std::move(chooser); }
    // The Format Paragraph dialog; without one the Paragraph command does nothing.
    void SetParagraphChooser(ParagraphChooser chooser) { m_chooseParagraph = std::move(chooser); }
    // Where an error raised while saving or opening is reported (the application's exception
    // handler); by default "Error <number>: <text>" with OK and Help.
    void SetErrorReporter(std::function<void(const std::exception&)> reporter) { m_reportError = std::move(reporter); }
    // The status-line hint ("Printing Report" while the page engine runs).
    void SetHintHandler(std::function<void(const std::string&)> handler) { m_showHint = std::move(handler); }
    // Replaces the printer destination (by default the report settings' printer).
    void SetPrinterDestination(std::function<std::unique_ptr<PageDestination>()> factory)
    {
        m_printerDestination = std::move(factory);
    }

    OutputTextEdit* Editor() const { return m_edit; }
    QTextDocument* Document() override;
    DocumentWriter& WindowWriter() { return m_documentWriter; }
    PageWriter& PagesWriter() { return m_pageWriter; }

public slots:
    // File menu (New, Open, Save, Save as, and Import while this window is active).
    void NewDocument() { New(std::string()); }
    void OpenDocument() { Open(std::string()); }
    void SaveDocument() { Save(false, false, false); }
    void SaveDocumentAs() { Save(false, true, true); }
    void InsertFile();
    // Prints the document on the report settings' printer and paper: the print dialog chooses
    // pages, copies and collation, TPrintForm shows the progress. Errors are reported, not
    // thrown; "No printer is installed." when there is none.
    void Print();
    // Edit menu.
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void DeselectAll();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void FormatCharacter();
    void FormatParagraph();
    void InsertPageBreak();
    void ZoomIn() { ChangeZoom(m_zoom + 10); }
    void ZoomOut() { ChangeZoom(m_zoom - 10); }
    void ShowFind() { ShowSearchDialog(false); }
    void ShowReplace() { ShowSearchDialog(true); }

private:
    // DocumentHost
    QTextCursor Cursor() override;
    void SetCursor(const QTextCursor& cursor) override;
    void SetPainting(bool on) override;
    void RefreshView() override;
    void ProcessEvents() override;
    void MarkChanged() override { SetReportChanged(true); }

    ReportWriter& Writer();
    void UpdateCaption();
    void ChangeZoom(int value);
    void ShowSearchDialog(bool replace);
    void ReportError(const std::exception& error);
    void WriteDocumentFile(const std::string& name, bool text);
    void LoadDocumentFile(const std::string& name);
    QTextCharFormat InsertionFormat() const;

    OutputTextEdit* m_edit;
    DocumentWriter m_documentWriter;
    PageWriter m_pageWriter;
    ReportSteps* m_report = nullptr;
    std::string m_fileName = Untitled;
    std::string m_pdfFileName;
    std::string m_engineFileName; // the page engine's output file, kept between reports
    std::string m_bin;
    bool m_changed = false;
    int m_zoom = 100;
    int m_destination = 0;
    bool m_active = false;
    QPointer<FindReplaceDialog> m_search;

    CharacterChooser m_chooseCharacter;
    ParagraphChooser m_chooseParagraph;
    PrintChooser m_choosePrint;
    std::function<void(const std::exception&)> m_reportError;
    std::function<void(const std::string&)> m_showHint;
    std::function<std::unique_ptr<PageDestination>()> m_printerDestination;
};

} // namespace zeb::output
