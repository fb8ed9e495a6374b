// The help pages shipped beside the program and the viewer that F1 opens.

#include "platform/HelpContexts.h"
#include "ui/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace zeb {

namespace {

QString ReadPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList Links(const QString& html)
{
    static const QRegularExpression href("href=\"([^\"#]+)");
    QStringList links;
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

void PressF1(QWidget* target)
{
    QTest::keyClick(target, Qt::Key_F1);
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetHelpFolder(QString::fromLocal8Bit(qgetenv("ZEB_BIN_DIR")) + "/help");
        InstallHelpKeyFilter();
    }

    void EveryContextHasAPageListedInTheContents()
    {
        const QString index = ReadPage(HelpFolder() + "/index.html");
        QVERIFY2(!index.isEmpty(), qPrintable("no contents page in " + HelpFolder()));
        const QStringList indexLinks = Links(index);
        QSet<int> seen;
        for (const int context : help::AllContexts) {
            QVERIFY2(!seen.contains(context), qPrintable(QString("context %1 listed twice").arg(context)));
            seen.insert(context);
            const QString name = QString::number(context) + ".html";
            const QString page = ReadPage(HelpPagePath(context));
            QVERIFY2(!page.isEmpty(), qPrintable("missing page " + name));
            QVERIFY2(page.contains("<title>") && page.contains("<h1>"), qPrintable(name + " has no title"));
            QVERIFY2(Links(page).contains("index.html"), qPrintable(name + " does not lead back to the contents"));
            QVERIFY2(indexLinks.contains(name), qPrintable(name + " is not in the contents"));
            // Written for the reader, not a placeholder: some real text after the heading.
            QString text = page.mid(page.indexOf("<h1>"));
            text.remove(QRegularExpression("<[^>]*>"));
            QVERIFY2(text.size() > 200, qPrintable(name + " is too short to help"));
        }
    }

    // The numbers messages are raised and shown with, read from the program's own sources: each
    // one's help context (the number, or 500 when its last three digits exceed 500) has a page,
    // so Help on any message opens a page that explains it.
    void EveryMessageNumberInTheSourcesHasItsPage()
    {
        const QString root = QString::fromLocal8Bit(qgetenv("ZEB_SOURCE_DIR"));
        QVERIFY(!root.isEmpty());
        static const QRegularExpression numbered(
            "(?:ZebError|SilentAbort|Raise|ErrorPrefix)\\(\\s*(\\d{3,5})\\b"
            "|constexpr int \\w*(?:Help|Error|Context)\\w* = (\\d{3,5});"
            "|ShowMessage\\([^;]*,\\s*(\\d{3,5})\\);");
        QSet<int> contexts;
        for (const QString& folder : {QString("src"), QString("tools")}) {
            QDirIterator files(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString source = ReadPage(files.next());
                for (auto it = numbered.globalMatch(source); it.hasNext();) {
                    const auto match = it.next();
                    const int number = (match.captured(1) + match.captured(2) + match.captured(3)).toInt();
                    contexts.insert(number % 1000 > 500 ? help::GeneralError : number);
                }
            }
        }
        QVERIFY(contexts.contains(help::GeneralError) && contexts.contains(help::FileSaveAs) && contexts.contains(help::OutputWindow));
        for (const int context : contexts)
            QVERIFY2(QFile::exists(HelpPagePath(context)), qPrintable(QString("no page for context %1").arg(context)));
    }

    void NoPageLinksToAPageThatIsNotThere()
    {
        const QDir folder(HelpFolder());
        const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.size() > 80);
        for (const QString& name : pages) {
            for (const QString& link : Links(ReadPage(folder.filePath(name)))) {
                if (link.startsWith("http"))
                    continue;
                QVERIFY2(pages.contains(link), qPrintable(name + " links to a missing " + link));
            }
        }
    }

    void F1OpensTheFocusedControlsContextWalkingUpToItsWindow()
    {
        QDialog dialog;
        SetHelpContext(&dialog, help::ProgramSettings);
        auto* group = new QGroupBox("Security ...", &dialog);
        auto* inGroup = new QLineEdit(group);
        auto* direct = new QLineEdit(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(group);
        layout->addWidget(direct);
        (new QVBoxLayout(group))->addWidget(inGroup);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        THelpViewer& viewer = THelpViewer::Instance();
        inGroup->setFocus();
        PressF1(inGroup);
        QCOMPARE(viewer.ShownContext(), help::ProgramSettings);
        QVERIFY(viewer.isVisible());
        QVERIFY(viewer.Browser()->toPlainText().contains("Program Settings"));

        SetHelpContext(group, help::OptionsProgram);
        inGroup->setFocus();
        PressF1(inGroup);
        QCOMPARE(viewer.ShownContext(), help::OptionsProgram);

        // A window without any context opens the contents.
        QDialog bare;
        auto* edit = new QLineEdit(&bare);
        bare.show();
        edit->setFocus();
        PressF1(edit);
        QCOMPARE(viewer.ShownContext(), 0);
        QVERIFY(viewer.Browser()->source().toLocalFile().endsWith("index.html"));

        // Escape in the page puts the viewer away.
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        viewer.Browser()->setFocus();
        QTest::keyClick(viewer.Browser(), Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    void F1OverAHighlightedMenuItemOpensThatItem()
    {
        QMenu menu;
        SetHelpContext(&menu, help::FileMenu); // the menu's own context, as the main window sets it
        QAction* open = menu.addAction("&Open");
        SetHelpContext(open, help::FileOpen);
        menu.addAction("&Save");
        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(menu.isVisible());
        menu.setActiveAction(open);
        PressF1(&menu);
        QCOMPARE(THelpViewer::Instance().ShownContext(), help::FileOpen);
        menu.setActiveAction(nullptr);
        PressF1(&menu);
        QCOMPARE(THelpViewer::Instance().ShownContext(), help::FileMenu);
        menu.close();
        THelpViewer::Instance().close();
    }

    void MissingTopicAndModalDialogs()
    {
        THelpViewer& viewer = THelpViewer::Instance();
        ShowHelpContext(9999);
        QVERIFY(viewer.Browser()->toPlainText().contains("no help page for topic 9999"));
        QCOMPARE(viewer.ShownContext(), 0);
        ShowHelpIndex();
        QVERIFY(viewer.Browser()->toPlainText().contains("Contents") || viewer.Browser()->toPlainText().contains("contents"));
        viewer.close();

        // With a modal dialog up, the viewer must be usable: it opens modal above the dialog.
        QDialog dialog;
        SetHelpContext(&dialog, help::ReportType);
        Qt::WindowModality modality = Qt::NonModal;
        QTimer::singleShot(0, [&] {
            PressF1(&dialog);
            modality = THelpViewer::Instance().windowModality();
            THelpViewer::Instance().close();
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(modality, Qt::ApplicationModal);
        QCOMPARE(viewer.ShownContext(), help::ReportType);
        ShowHelpIndex();
        QCOMPARE(viewer.windowModality(), Qt::NonModal);
        viewer.close();
    }
};

} // namespace zeb

QTEST_MAIN(zeb::HelpTest)
#include "HelpTest.moc"
