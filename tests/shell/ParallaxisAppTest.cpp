/*
 * Tests drive the application object through InitInstance, passing argument lists as if they were
 * the command line. CommonDialogCapture answers or records the Open and print dialogs, and
 * ReportCapture collects message boxes instead of showing them. Most cases pass /Embedding or
 * -Embedding so that no splash appears and only the dialogs and the main frame are involved. The
 * checks cover how the command line is parsed and which switches end with or without a main
 * window. They also follow the recent-file list from the menu into settings and back, cover the
 * print switches, and run File commands through the frame's router.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include <unistd.h>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

#include "catalogue/ParallaxisDoc.h"
#include "platform/PrintJob.h"
#include "platform/RecentFileList.h"
#include "res/ResourceIds.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "shell/SplashWindow.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/shell/ShellFixture.h"
#include "view/ParallaxisView.h"

namespace {

// One row of the command-line table: the arguments after the program name, followed by the splash
// flag, shell command and file name the parse is expected to give.
struct CommandLineCase {
    QStringList arguments;
    bool showSplash;
    CCommandLineInfo::ShellCommand command;
    QString fileName;
};

// Returns the submenu whose menu-bar action text equals title exactly, mnemonic ampersand included
// (so "&File", not "File"), or nullptr when no action matches.
QMenu* FindMenu(CMainFrame* frame, const QString& title) {
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->menu() && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Deletes the whole recent-file group from the program's persistent settings. The list outlives
// each app object, so without this, entries from an earlier test or run would shift the expected
// order.
void ClearRecentFiles() {
    QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"))
        .remove(QStringLiteral("Recent File List"));
}

}  // namespace

TEST(CommandLine, SwitchesAndPathsAreReadAsTheFrameworkReadsThem) {
    using C = CCommandLineInfo;
    // Switches take either / or - and any letter case ("/Embedding", "-automation",
    // "-UNREGSERVER"); only Embedding and Automation turn the splash off. The first plain argument
    // becomes the file name, so "-unknown a.str b.str" keeps a.str and ignores b.str.
    const CommandLineCase cases[] = {
        {{}, true, C::FileNew, {}},
        {{"near.str"}, true, C::FileOpen, "near.str"},
        {{"/Embedding"}, false, C::FileNew, {}},
        {{"-automation", "saved.vew"}, false, C::FileOpen, "saved.vew"},
        {{"/p", "near.str"}, true, C::FilePrint, "near.str"},
        {{"-pt", "near.str", "printer"}, true, C::FilePrintTo, "near.str"},
        {{"/dde"}, true, C::FileDDE, {}},
        {{"/Unregister"}, true, C::AppUnregister, {}},
        {{"-UNREGSERVER"}, true, C::AppUnregister, {}},
        {{"/home/someone/near.str"}, true, C::FileOpen, "/home/someone/near.str"},
        {{"-unknown", "a.str", "b.str"}, true, C::FileOpen, "a.str"},
    };
    for (const CommandLineCase& c : cases) {
        CCommandLineInfo info;
        ParseCommandLine(c.arguments, info);
        EXPECT_EQ(info.m_bShowSplash, c.showSplash) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_strFileName, c.fileName) << c.arguments.join(' ').toStdString();
    }
    // For -pt the words after the file are printer, driver and port in that order: "printer" is
    // read as the printer name and the third word, "port", as the port; the driver word is not
    // checked.
    CCommandLineInfo printTo;
    ParseCommandLine({"-pt", "a.str", "printer", "driver", "port"}, printTo);
    EXPECT_EQ(printTo.m_strPrinterName, QStringLiteral("printer"));
    EXPECT_EQ(printTo.m_strPortName, QStringLiteral("port"));
}

// With only /Embedding, InitInstance still returns true, but the Open dialog is asked exactly
// once. The capture's default answer cancels it, so no main frame is created.
TEST(Startup, WithoutAFileTheOpenDialogAsksAndCancelEndsWithNoWindow) {
    CParallaxisApp app;
    CommonDialogCapture dialogs;
    EXPECT_TRUE(app.InitInstance({QStringLiteral("/Embedding")}));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const px::CommonDialogRequest& asked = dialogs.requests[0];
    EXPECT_EQ(asked.kind, px::CommonDialogKind::OpenFile);
    EXPECT_EQ(asked.title, QStringLiteral("Open"));
    // The filter string is split into name filters before comparing: star data first, then all
    // files.
    EXPECT_EQ(px::NameFiltersFromFilter(asked.filter),
              (QStringList{"Star Data (*.str)", "All Files (*.*)"}));
    EXPECT_TRUE(asked.fileMustExist);
    EXPECT_EQ(asked.defaultExt, QStringLiteral("str"));
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    // The program's own path and directory are filled in even when startup ends without a window.
    EXPECT_FALSE(app.m_programFileName.isEmpty());
    EXPECT_FALSE(app.m_programDir.isEmpty());
}

// Choose makes the capture answer the Open dialog with the given path; the title is then built
// from the file name alone, "chosen.str - Parallaxis".
TEST(Startup, AChosenFileIsOpenedIntoTheMainWindow) {
    StarFiles files;
    const QString chosen = files.Make(QStringLiteral("chosen.str"));
    CParallaxisApp app;
    CommonDialogCapture dialogs(CommonDialogCapture::Choose(chosen));
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-Embedding")}));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->GetPathName(), FullPath(chosen));
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), QStringLiteral("chosen.str - Parallaxis"));
}

// A .vew argument opens immediately with no dialog. InitInstance's result is deliberately not
// checked because the empty view file may be reported as damaged; only the missing dialog and the
// document's path are asserted.
TEST(Startup, AViewFileArgumentOpensWithoutADialog) {
    StarFiles files;
    const QString view = files.MakeEmpty(QStringLiteral("saved.vew"));
    CParallaxisApp app;
    CommonDialogCapture dialogs;
    ReportCapture capture;  // the empty view file may be reported as damaged
    app.InitInstance({QStringLiteral("/Embedding"), view});
    EXPECT_TRUE(dialogs.requests.empty()) << "the Open dialog was shown";
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->GetPathName(), FullPath(view));
}

TEST(Startup, RecentFilesAreKeptMostRecentFirstWrittenAtExitAndReopenedFromTheMenu) {
    ClearRecentFiles();
    StarFiles files;
    QStringList paths;
    for (const char* name : {"a.str", "b.str", "c.str", "d.str", "e.str"}) {
        paths << FullPath(files.Make(QString::fromLatin1(name)));
    }
    CParallaxisApp app;
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), paths[0]}));
    for (int i = 1; i < 5; ++i) {
        app.OpenDocumentFile(paths[i]);
    }
    CMainFrame* frame = app.GetMainFrame();
    QMenu* file = FindMenu(frame, QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    // The File menu fills its recent-file actions when it is about to show, so the signal is
    // emitted by hand before those actions are inspected.
    emit file->aboutToShow();
    for (int i = 0; i < 4; ++i) {
        // Recent-file commands use consecutive IDs starting at ID_FILE_MRU_FILE1, one per list
        // entry.
        QAction* entry = frame->GetCommandAction(ID_FILE_MRU_FILE1 + i);
        EXPECT_TRUE(entry->isVisible());
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_EQ(entry->text(), app.GetRecentFileList().GetMenuText(i));
    }
    EXPECT_EQ(app.GetRecentFileList().GetEntry(0), paths[4]);
    EXPECT_EQ(app.GetRecentFileList().GetEntry(3), paths[1]);

    // The second entry (d.str) reopens and moves to the top.
    frame->GetCommandAction(ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(frame->GetActiveDocument()->GetPathName(), paths[3]);
    EXPECT_EQ(app.GetRecentFileList().GetEntry(0), paths[3]);

    QSettings profile(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
    // Before ExitInstance the key is still absent, so opening files does not write the list to
    // settings; only exit does.
    EXPECT_FALSE(profile.contains(QStringLiteral("Recent File List/File1")));
    app.ExitInstance();
    // sync lets this separate QSettings object see what ExitInstance wrote through its own object.
    profile.sync();
    // After d.str moved to the top, the saved order is d, e, c, b: File1 is paths[3], File2 is
    // paths[4] and File4 is paths[1].
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File1")).toString(), paths[3]);
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File2")).toString(), paths[4]);
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File4")).toString(), paths[1]);

    // A fresh app reads the saved list during startup. Its Open dialog is cancelled, yet entry 0
    // is already d.str.
    CParallaxisApp next;
    CommonDialogCapture cancel;
    next.InitInstance({QStringLiteral("/Embedding")});
    EXPECT_EQ(next.GetRecentFileList().GetEntry(0), paths[3]);
    ClearRecentFiles();
}

// Removing the only entry leaves the list empty. The first slot then shows the "Recent File"
// placeholder, visible but disabled, and the second slot is hidden.
TEST(Startup, TheRecentFileMenuShowsItsPlaceholderDisabledWhenEmpty) {
    ClearRecentFiles();
    StarFiles files;
    CParallaxisApp app;
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), files.Make("only.str")}));
    app.GetRecentFileList().Remove(0);
    QMenu* file = FindMenu(app.GetMainFrame(), QStringLiteral("&File"));
    emit file->aboutToShow();
    QAction* placeholder = app.GetMainFrame()->GetCommandAction(ID_FILE_MRU_FILE1);
    EXPECT_EQ(placeholder->text(), QStringLiteral("Recent File"));
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(placeholder->isEnabled());
    EXPECT_FALSE(app.GetMainFrame()->GetCommandAction(ID_FILE_MRU_FILE1 + 1)->isVisible());
    ClearRecentFiles();
}

// Each of these switches makes InitInstance return true with no main frame and without asking for
// a file.
TEST(Startup, SwitchesThatOpenNoWindowEndWithoutOne) {
    for (const char* word : {"/dde", "/Unregister", "-Unregserver"}) {
        CParallaxisApp app;
        CommonDialogCapture dialogs;
        EXPECT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), QString::fromLatin1(word)}));
        EXPECT_EQ(app.GetMainFrame(), nullptr) << word;
        EXPECT_TRUE(dialogs.requests.empty()) << "the Open dialog was shown for " << word;
    }
}

// Skipped when a default printer exists, because /p would then really print. Both print switches
// must return false, leave a hidden main frame, and report exactly one message naming the missing
// printer. m_bEndAfterStart must stay false.
TEST(Startup, PrintSwitchesWithoutTheirPrinterSaySoAndEndAsAFailure) {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a default printer is installed";
    }
    StarFiles files;
    const QString path = files.Make(QStringLiteral("print.str"));
    struct Case {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("/Embedding"), QStringLiteral("/p"), path},
         "No default printer is available."},
        {{QStringLiteral("/pt"), path, QStringLiteral("Nowhere Printer")},
         "There is no printer named \"Nowhere Printer\"."},
    };
    for (const Case& c : cases) {
        CParallaxisApp app;
        ReportCapture capture;
        EXPECT_FALSE(app.InitInstance(c.arguments));
        ASSERT_NE(app.GetMainFrame(), nullptr);
        EXPECT_FALSE(app.GetMainFrame()->isVisible());
        ASSERT_EQ(capture.messages.size(), 1u);
        EXPECT_EQ(capture.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_FALSE(app.m_bEndAfterStart);
    }
}

TEST(Startup, PrintSwitchPrintsWithoutTheDialogAndEnds) {
    StarFiles files;
    const QString pdf = files.Dir() + QStringLiteral("/printed.pdf");
    QPrinter& printer = px::ApplicationPrinter();
    // The shared application printer writes to a PDF in the test folder, so /p prints without
    // hardware. The format is reset to native right after InitInstance so later tests do not
    // produce PDFs.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    CParallaxisApp app;
    CommonDialogCapture dialogs;
    EXPECT_TRUE(app.InitInstance({QStringLiteral("/p"), files.Make(QStringLiteral("print.str"))}));
    printer.setOutputFormat(QPrinter::NativeFormat);
    // A set m_bEndAfterStart means the program would quit after printing instead of staying open.
    EXPECT_TRUE(app.m_bEndAfterStart);
    EXPECT_TRUE(dialogs.requests.empty());
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_FALSE(app.GetMainFrame()->isVisible());
    // The program would end here; the splash it shows must not take a later test's keys.
    CSplashWindow::HideSplash();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // At least 1000 bytes shows that a page was rendered, not just an empty PDF shell.
    EXPECT_GE(file.size(), 1000);
}

// The splash appears only when neither Embedding nor Automation is given. HideSplash runs before
// and after each case so a splash left over from one case is not counted in the next.
TEST(Startup, TheSplashComesFirstUnlessEmbeddingOrAutomationSwitchItOff) {
    StarFiles files;
    const QString path = files.Make(QStringLiteral("splash.str"));
    struct Case {
        QStringList arguments;
        bool splash;
    };
    const Case cases[] = {
        {{path}, true},
        {{QStringLiteral("/Embedding"), path}, false},
        {{QStringLiteral("-Automation"), path}, false},
    };
    for (const Case& c : cases) {
        CSplashWindow::HideSplash();
        CParallaxisApp app;
        ReportCapture capture;
        ASSERT_TRUE(app.InitInstance(c.arguments));
        EXPECT_EQ(CSplashWindow::Current() != nullptr, c.splash)
            << c.arguments.join(' ').toStdString();
        CSplashWindow::HideSplash();
    }
    // Without a file the splash stays up through the Open dialog.
    CParallaxisApp app;
    bool splashDuringDialog = false;
    // The capture's callback samples whether the splash is up at the moment the Open dialog is
    // asked. It returns an empty answer, which cancels the dialog.
    CommonDialogCapture dialogs([&splashDuringDialog](const px::CommonDialogRequest&) {
        splashDuringDialog = CSplashWindow::Current() != nullptr;
        return px::CommonDialogAnswer{};
    });
    CSplashWindow::EnableSplash(true);
    app.InitInstance({});
    EXPECT_TRUE(splashDuringDialog);
    CSplashWindow::HideSplash();
}

// A missing file makes InitInstance return false and leave no frame; the single reported message
// includes the file's name.
TEST(Startup, AFileThatCannotBeOpenedEndsAsAFailureWithNoWindow) {
    StarFiles files;
    CParallaxisApp app;
    ReportCapture capture;
    EXPECT_FALSE(app.InitInstance(
        {QStringLiteral("/Embedding"), files.Dir() + QStringLiteral("/missing.str")}));
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.contains(QStringLiteral("missing.str")));
}

// Save on a document read from disk must leave the file byte-for-byte unchanged. New keeps the
// same document object and its star count but clears the path, so the title falls back to "Star -
// Parallaxis".
TEST(Startup, NewRenewsTheDocumentKeepingItsStarsAndSaveWritesNothing) {
    StarFiles files;
    const QString path = files.Make(QStringLiteral("kept.str"));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    CParallaxisApp app;
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), path}));
    CMainFrame* frame = app.GetMainFrame();
    auto* doc = static_cast<CParallaxisDoc*>(frame->GetActiveDocument());
    const int stars = doc->GetStarCount();
    EXPECT_GT(stars, 0);

    EXPECT_TRUE(frame->GetRouter().Execute(ID_FILE_SAVE));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);

    EXPECT_TRUE(frame->GetRouter().Execute(ID_FILE_NEW));
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetStarCount(), stars);
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Star - Parallaxis"));

    // After New the same path is read again, being no longer the open one.
    EXPECT_EQ(app.OpenDocumentFile(path), doc);
    EXPECT_EQ(doc->GetPathName(), FullPath(path));
}

TEST(Startup, LoadStarListAsksWithTheSameDialogAndOpensTheChoice) {
    StarFiles files;
    const QString first = files.Make(QStringLiteral("first.str"));
    const QString second = files.Make(QStringLiteral("second.str"));
    CParallaxisApp app;
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), first}));
    // The capture is created after InitInstance, so it records only the request made by the Open
    // command.
    CommonDialogCapture dialogs(CommonDialogCapture::Choose(second));
    EXPECT_TRUE(app.GetMainFrame()->GetRouter().Execute(ID_FILE_OPEN));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Open"));
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->GetPathName(), FullPath(second));
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), QStringLiteral("second.str - Parallaxis"));
}

// The file name ends in bytes that are not valid UTF-8, so the file is created with plain fopen to
// use the raw bytes. DecodeCommandLine must turn argv into a string that maps back to those same
// bytes, or the open fails.
TEST(Startup, AFileNamedInBytesThatAreNotUtf8OpensFromTheCommandLine) {
    StarFiles files;
    const QByteArray folder = QFile::encodeName(QFileInfo(files.Make("any.str")).path());
    QByteArray name = folder + "/caf\xE9\xFF.str";
    {
        FILE* out = std::fopen(name.constData(), "wb");
        ASSERT_NE(out, nullptr);
        // The content is eleven spaces followed by a name, one line that the test expects to be
        // read as exactly one star.
        const QByteArray line = QByteArray(11, ' ') + "Byte";
        std::fwrite(line.constData(), 1, line.size(), out);
        std::fclose(out);
    }
    char program[] = "parallaxis";
    char* argv[] = {program, name.data(), nullptr};
    // argc of 2 includes the program name, which DecodeCommandLine drops, leaving one argument.
    const QStringList arguments = DecodeCommandLine(2, argv);
    ASSERT_EQ(arguments.size(), 1);
    CParallaxisApp app;
    ReportCapture capture;
    EXPECT_TRUE(app.InitInstance(QStringList{QStringLiteral("-Embedding")} + arguments));
    // Any reported message fails the test, and its text is shown as the reason.
    for (const auto& message : capture.messages) {
        ADD_FAILURE() << message.text.toStdString();
    }
    ASSERT_NE(app.GetMainFrame(), nullptr);
    auto* doc = static_cast<CParallaxisDoc*>(app.GetMainFrame()->GetActiveDocument());
    EXPECT_EQ(doc->GetStarCount(), 1);
    ::unlink(name.constData());
}

namespace {

// Save View writes saved.vew through the chosen path. Load View restores the saved origin of zero
// and keeps the star file's title. Opening the .vew through OpenDocumentFile also restores the
// view, but retitles the window to the view file and sets the azimuth spin to 270.
TEST(ViewFileCommands, SaveViewAndLoadViewRunFromTheFrameAndAnOpenedViewFileLoadsToo) {
    StarFiles files;
    const QString stars = files.Make(QStringLiteral("near.str"));
    const QString saved = files.Dir() + QStringLiteral("/saved.vew");
    CParallaxisApp app;
    // ReportCapture answers Yes to any question box that appears during this test.
    ReportCapture capture(QMessageBox::Yes);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/Embedding"), stars}));
    CMainFrame* frame = app.GetMainFrame();
    CParallaxisView* view = frame->GetView();
    {
        CommonDialogCapture dialogs(CommonDialogCapture::Choose(saved));
        EXPECT_TRUE(frame->GetRouter().Execute(ID_FILE_SAVEVIEW));
    }
    ASSERT_TRUE(QFile::exists(saved));

    // The origin is moved away from zero so that loading has to put the saved value back.
    view->m_origin = {4, 0, 0};
    {
        CommonDialogCapture dialogs(CommonDialogCapture::Choose(saved));
        EXPECT_TRUE(frame->GetRouter().Execute(ID_FILE_LOADVIEW));
    }
    EXPECT_EQ(view->m_origin, Vector3{});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("near.str - Parallaxis"));

    view->m_origin = {4, 0, 0};
    ASSERT_TRUE(app.OpenDocumentFile(saved));
    EXPECT_EQ(view->m_origin, Vector3{});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("saved.vew - Parallaxis"));
    EXPECT_EQ(frame->GetSpinPos(IDC_AZIMUTH_SPIN), 270);
}

// OnFilePrintSetup asks one print-setup dialog and passes the shared application printer, the same
// object the /p test points at a PDF.
TEST(PrintSetup, RunsTheSetupDialogOnThePrinterEveryJobStartsFrom) {
    CParallaxisApp app;
    CommonDialogCapture dialogs;
    app.OnFilePrintSetup();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, px::CommonDialogKind::PrintSetup);
    EXPECT_EQ(dialogs.requests[0].printer, &px::ApplicationPrinter());
}

}  // namespace
