#pragma once
// The Output window's editor: a QTextEdit that shows the document as a Letter page of text
// (lines wrap at the page width between the margins), paints what QTextDocument cannot
// (paragraph borders, shading, page-break marks), zooms the whole page, and carries rich text
// through the clipboard as RTF so that rules, bars and pictures survive copy and paste.

#include <QImage>
#include <QTextEdit>

namespace zeb::output {

class OutputTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit OutputTextEdit(QWidget* parent = nullptr);

    // 50..150 percent of the page's natural size.
    void SetZoomPercent(int percent);
    int ZoomPercent() const { return m_zoom; }

protected:
    // The widget's font is the screen font its window gives it; the document keeps its own
    // default font (the report font), which QTextEdit would otherwise replace with it.
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void ApplyPageWidth();

    int m_zoom = 100;
    // A paint device whose resolution is the zoomed one; Qt's layout scales fonts and lengths to it.
    QImage m_zoomDevice;
};

} // namespace zeb::output
