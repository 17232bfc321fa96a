/*
 * Starts the application and runs its command-line request. The command line is parsed into a
 * CCommandLineInfo record. A warm-up thread loads fonts and starts the global pool threads while
 * the splash is shown and the document templates are built. When it has started the threads it
 * releases m_poolThreadsMade, and InitInstance waits on that before any load. The constructor
 * binds the application's commands into m_commands, which each main frame's router reaches as its
 * application target. The recent-file list is read at start, grows as documents open, and is
 * written in ExitInstance together with the preview page count.
 */
#include "shell/ParallaxisApp.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/CommonDialogs.h"
#include "platform/FileName.h"
#include "platform/PoolThreads.h"
#include "platform/PrintJob.h"
#include "platform/Profile.h"
#include "platform/Report.h"
#include "platform/TextInk.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "shell/AboutDlg.h"
#include "shell/FileTypes.h"
#include "shell/MainFrm.h"
#include "shell/ProgressDialog.h"
#include "shell/SplashWindow.h"
#include "shell/ViewDialogs.h"
#include "view/ParallaxisView.h"

namespace {

// The framework's switches: the shell command each sets, or the run flag it raises. A word
// after "/" is a switch only when it is one of these.
struct FrameworkSwitch {
    const char* name;
    CCommandLineInfo::ShellCommand command;
    // When flag is set, the switch raises that member of the record and leaves the shell command
    // alone; when it is null, the switch sets command instead.
    bool CCommandLineInfo::*flag;
};

constexpr FrameworkSwitch kFrameworkSwitches[] = {
    {"p", CCommandLineInfo::FilePrint, nullptr},
    {"pt", CCommandLineInfo::FilePrintTo, nullptr},
    {"dde", CCommandLineInfo::FileDDE, nullptr},
    {"Unregister", CCommandLineInfo::AppUnregister, nullptr},
    {"Unregserver", CCommandLineInfo::AppUnregister, nullptr},
    {"Embedding", CCommandLineInfo::FileNew, &CCommandLineInfo::m_bRunEmbedded},
    {"Automation", CCommandLineInfo::FileNew, &CCommandLineInfo::m_bRunAutomated},
};

// A linear, case-insensitive search that returns null for any other word. For example, "/tmp/a"
// gives "tmp/a", which matches nothing, so ParseCommandLine keeps the word as a path.
const FrameworkSwitch* FindFrameworkSwitch(const QString& word) {
    for (const FrameworkSwitch& entry : kFrameworkSwitches) {
        if (word.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Qt's font code is not made to go on once an allocation has failed inside it (a lock of its
// own can stay taken, and the next text measured would wait for ever): start-up ends here and
// says why, before any window could hang or crash on it.
[[noreturn]] void EndOutOfMemory() noexcept {
    // std::_Exit runs no destructors or atexit handlers, so nothing at exit can wait on a font
    // lock left taken.
    std::fputs("Parallaxis: Out of memory.\n", stderr);
    std::_Exit(1);
}

// The label font's glyph inks, and the calling thread's own fonts and layout of it, which it
// keeps: the first picture lays its names out on every pool thread.
void ReadyLabelFont(const QFont& labelFont) {
    // A 1×1 image is the device the shared font facts are made for; only its format matters here.
    const QImage like(1, 1, QImage::Format_RGB32);
    const std::shared_ptr<const px::SharedFontFacts> facts = px::SharedFontOf(labelFont, &like);
    // Without a glyph set there is nothing to compose, and the thread keeps only the shared facts.
    if (facts->glyphs) {
        px::CInkBlocks blocks;
        px::TextInk ink;
        // The blocks and ink are thrown away; the call is made only for what it leaves ready on
        // this thread.
        facts->glyphs->Compose(QStringLiteral("HIP 0123456789"), blocks, ink);
    }
}

// The font database is read in (the system's font caches, an entry for every font) off the
// user-interface thread while the splash is up and the main window is made, so that its first
// text measured waits for none of it; then the pool's threads are made, each readying the label
// font. Fonts come first: the threads' stacks take room that reading the font configuration,
// which cannot fail gracefully, may need when memory is short. The load waits for all of it, so
// that the end for want of memory here never cuts into a load that can say so itself.
void WarmUp(std::binary_semaphore& poolThreadsMade) noexcept {
    try {
        const QFont labelFont = CParallaxisView::DefaultLabelFont();
        for (const QFont& font : {QGuiApplication::font(), labelFont}) {
            // The width is discarded; measuring is what forces the font database and each font to
            // load.
            QFontMetrics(font).horizontalAdvance(QStringLiteral("Equitorial 0123456789"));
        }
        // The label font is captured by value, so each pool thread gets its own copy. A failure in
        // any thread ends the program.
        px::StartGlobalPoolThreads([labelFont]() noexcept {
            try {
                ReadyLabelFont(labelFont);
            } catch (...) {
                EndOutOfMemory();
            }
        });
        // Reached only when every step succeeded. Every failure ends the process first, so
        // InitInstance never waits on a release that cannot come.
        poolThreadsMade.release();
    } catch (...) {
        EndOutOfMemory();
    }
}

// Without a thread for it, nothing is read ahead.
std::jthread StartWarmUp(std::binary_semaphore& poolThreadsMade) {
    try {
        // If the thread cannot be made, the empty jthread is not joinable, and InitInstance then
        // starts the pool itself without the font work.
        return std::jthread(WarmUp, std::ref(poolThreadsMade));
    } catch (...) {
        return {};
    }
}

}  // namespace

// A switch that is not one of the framework's is ignored. Plain words fill the file name first;
// only while the command is FilePrintTo do later words fill printer, driver and port, in that
// order. For "/pt a P D X" that gives a, P, D, X; for "a P /pt", P is dropped because the command
// was not yet FilePrintTo.
void CCommandLineInfo::ParseParam(const QString& param, bool isFlag) {
    if (isFlag) {
        if (const FrameworkSwitch* entry = FindFrameworkSwitch(param)) {
            if (entry->flag) {
                this->*entry->flag = true;
            } else {
                m_nShellCommand = entry->command;
            }
        }
        return;
    }
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty()) {
        m_strPrinterName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.isEmpty()) {
        m_strDriverName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.isEmpty()) {
        m_strPortName = param;
    }
}

// A file name with no other command turns FileNew into FileOpen. "/Embedding" and "/Automation"
// raise only their flags, so they leave FileNew as it is but hide the splash.
void CCommandLineInfo::ParseLast() {
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty()) {
        m_nShellCommand = FileOpen;
    }
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

QStringList DecodeCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        // argv[0], the program, is skipped; each other argument keeps its bytes through
        // px::DecodeFileName.
        arguments.push_back(px::DecodeFileName(QByteArray(argv[i])));
    }
    return arguments;
}

void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info) {
    for (const QString& argument : arguments) {
        // A "-" word of two or more characters is always passed as a switch, even an unknown one,
        // which ParseParam then ignores. A lone "-" or "/" is a file name.
        const bool dash = argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        const bool slash = argument.size() > 1 && argument.startsWith(QLatin1Char('/')) &&
                           FindFrameworkSwitch(argument.mid(1));
        if (dash || slash) {
            info.ParseParam(argument.mid(1), true);
        } else {
            info.ParseParam(argument, false);
        }
    }
    info.ParseLast();
}

CParallaxisApp::CParallaxisApp()
    : m_recentFileList(QString::fromLatin1(kRecentFileSection),
                       QString::fromLatin1(kRecentFileEntry), kRecentFileCount) {
    BindCommands();
    // The view reads the preview page count through this static pointer.
    CParallaxisView::s_pNumPreviewPages = &m_nNumPreviewPages;
}

CParallaxisApp::~CParallaxisApp() {
    // The pointer is cleared only if it still points at this object, so another instance's pointer
    // is left alone.
    if (CParallaxisView::s_pNumPreviewPages == &m_nNumPreviewPages) {
        CParallaxisView::s_pNumPreviewPages = nullptr;
    }
}

bool CParallaxisApp::InitInstance(const QStringList& arguments) {
    {
        // This first parse only decides the splash, which must be settled before it is shown; the
        // full parse waits until the templates exist.
        CCommandLineInfo info;
        ParseCommandLine(arguments, info);
        CSplashWindow::EnableSplash(info.m_bShowSplash);
    }
    // Started before the splash appears, so fonts load while it is on screen.
    m_warmUp = StartWarmUp(m_poolThreadsMade);
    CSplashWindow::ShowSplash(nullptr);
    SetLoadProgressFactory(&MakeProgressDialog);
    InstallViewDialogs();

    const QString modulePath = QCoreApplication::applicationFilePath();
    // applicationFilePath is absolute, so the last "/" splits it, for example "/opt/px/parallaxis"
    // into "/opt/px" and "parallaxis".
    const int slash = modulePath.lastIndexOf(QLatin1Char('/'));
    m_programDir = modulePath.left(slash);
    m_programFileName = modulePath.mid(slash + 1);

    QCoreApplication::setOrganizationName(QStringLiteral("Larkspire"));
    QCoreApplication::setApplicationName(px::LoadString(AFX_IDS_APP_TITLE));

    RegisterFileTypes();

    m_recentFileList.ReadList();
    m_nNumPreviewPages =
        px::GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);

    // Both templates make a CParallaxisDoc and a CMainFrame whose router sends application
    // commands to m_commands.
    for (int resourceId : {IDR_MAINFRAME, IDR_VIEWFILETYPE}) {
        auto docTemplate = std::make_unique<CSingleDocTemplate>(
            resourceId, px::LoadString(resourceId),
            [] { return std::make_unique<CParallaxisDoc>(); },
            [this] {
                auto frame = std::make_unique<CMainFrame>();
                frame->GetRouter().SetTarget(CCommandRouter::kApplication, &m_commands);
                return std::unique_ptr<CFrameWnd>(std::move(frame));
            });
        // The framework's Save: the star list is never written.
        docTemplate->DocumentCommands().OnCommand(ID_FILE_SAVE, [] {});
        // The raw template pointer stays valid because m_docManager keeps the template. The cast
        // gives null when there is no CParallaxisDoc, and the Load View and Save View handlers
        // then do nothing.
        const auto document = [t = docTemplate.get()] {
            return dynamic_cast<CParallaxisDoc*>(t->GetDocument());
        };
        docTemplate->DocumentCommands().OnCommand(ID_FILE_LOADVIEW, [document] {
            if (CParallaxisDoc* doc = document()) {
                doc->OnLoadView();
            }
        });
        docTemplate->DocumentCommands().OnCommand(ID_FILE_SAVEVIEW, [document] {
            if (CParallaxisDoc* doc = document()) {
                doc->OnSaveView();
            }
        });
        // Each path opened goes onto the recent list, and closing the document quits the
        // application.
        docTemplate->m_onOpened = [this](const QString& path) { m_recentFileList.Add(path); };
        docTemplate->m_onClosed = [] { QCoreApplication::quit(); };
        m_docManager.AddDocTemplate(std::move(docTemplate));
    }

    // The load is the first to share its work among the pool's threads.
    if (m_warmUp.joinable()) {
        // Waits until the warm-up thread has started the pool threads.
        m_poolThreadsMade.acquire();
    } else {
        px::StartGlobalPoolThreads();
    }
    CCommandLineInfo info;
    ParseCommandLine(arguments, info);
    // FileNew here means no file and no print switch were given, so the user is asked for a file.
    // Cancelling gives FileNothing, and start-up still succeeds with no document open.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
        QString path;
        if (DoPromptFileName(path)) {
            info.m_strFileName = path;
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
        } else {
            info.m_nShellCommand = CCommandLineInfo::FileNothing;
        }
    }
    return ProcessShellCommand(info);
}

// DDE, unregister and FileNothing do nothing and count as success.
bool CParallaxisApp::ProcessShellCommand(const CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            OnFileNew();
            return GetMainFrame() != nullptr;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_strFileName) != nullptr;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            return PrintShellFile(info);
        case CCommandLineInfo::FileDDE:
        case CCommandLineInfo::AppUnregister:
        case CCommandLineInfo::FileNothing:
            return true;
    }
    return true;
}

bool CParallaxisApp::PrintShellFile(const CCommandLineInfo& info) {
    // The file is opened without showing its window.
    if (!OpenDocumentFile(info.m_strFileName, false)) {
        return false;
    }
    CMainFrame* frame = GetMainFrame();
    CParallaxisView* view = frame ? frame->GetView() : nullptr;
    const QString printer =
        info.m_nShellCommand == CCommandLineInfo::FilePrintTo ? info.m_strPrinterName : QString();
    // "/pt" with no printer word is reported and fails before anything is printed.
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo && printer.isEmpty()) {
        px::ReportMessage(QStringLiteral("No printer is named to print to."),
                          px::MessageIcon::Exclamation);
        return false;
    }
    if (!view || !px::PrintView(*view, true, frame, printer)) {
        return false;
    }
    // The job is done, so the program ends without its message loop.
    m_bEndAfterStart = true;
    return true;
}

int CParallaxisApp::ExitInstance() {
    m_recentFileList.WriteList();
    // A count of zero is not written, so the stored entry keeps whatever value it had.
    if (m_nNumPreviewPages != 0) {
        px::WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"),
                            m_nNumPreviewPages);
    }
    return 0;
}

void CParallaxisApp::RegisterFileTypes() {
    ::RegisterFileTypes(m_programDir + QLatin1Char('/') + m_programFileName);
}

CDocument* CParallaxisApp::OpenDocumentFile(const QString& path, bool makeVisible) {
    return m_docManager.OpenDocumentFile(path, makeVisible);
}

CMainFrame* CParallaxisApp::GetMainFrame() const {
    return static_cast<CMainFrame*>(m_docManager.GetMainFrame());
}

void CParallaxisApp::BindCommands() {
    m_commands.OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    m_commands.OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    m_commands.OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    m_commands.OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_commands.OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    m_commands.OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST,
                              [this](int id) { OnOpenRecentFile(id); });
    m_commands.OnUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST,
                             [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
}

void CParallaxisApp::OnFileNew() {
    m_docManager.OnFileNew();
}

void CParallaxisApp::OnFileOpen() {
    QString path;
    if (DoPromptFileName(path)) {
        OpenDocumentFile(path);
    }
}

void CParallaxisApp::OnAppAbout() {
    CAboutDialog aboutDlg;
    aboutDlg.m_moduleName = m_programFileName;
    aboutDlg.DoModal();
}

void CParallaxisApp::OnFilePrintSetup() {
    px::RunPrintSetupDialog(px::ApplicationPrinter(), GetMainFrame());
}

void CParallaxisApp::OnAppExit() {
    if (CMainFrame* frame = GetMainFrame()) {
        frame->close();
    }
}

void CParallaxisApp::OnOpenRecentFile(int id) {
    // Command ids map to list slots from ID_FILE_MRU_FILE1. Ids beyond the entries present are
    // ignored, and an entry that fails to open is removed.
    const int index = id - ID_FILE_MRU_FILE1;
    if (index < 0 || index >= m_recentFileList.GetCount()) {
        return;
    }
    if (!OpenDocumentFile(m_recentFileList.GetEntry(index))) {
        m_recentFileList.Remove(index);
    }
}

void CParallaxisApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    const int index = cmdUI->m_nID - ID_FILE_MRU_FILE1;
    // The menu is rebuilt once per pass, on the first entry's update, and only when the update
    // comes from a menu.
    if (cmdUI->m_pMenu && index == 0) {
        RefreshRecentFileMenu();
    }
    // Each slot is enabled only when the list has an entry for it, so the "Recent File"
    // placeholder of an empty list is greyed.
    cmdUI->Enable(index < m_recentFileList.GetCount());
}

void CParallaxisApp::RefreshRecentFileMenu() {
    CMainFrame* frame = GetMainFrame();
    if (!frame) {
        return;
    }
    // With two entries, for example, slots 0 and 1 show their names, and slots 2 and 3 are hidden
    // and blank.
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* entry = frame->GetCommandAction(ID_FILE_MRU_FILE1 + i);
        if (i < m_recentFileList.GetCount()) {
            entry->setText(m_recentFileList.GetMenuText(i));
            entry->setVisible(true);
        } else {
            entry->setText(i == 0 ? QStringLiteral("Recent File") : QString());
            entry->setVisible(i == 0);
        }
    }
}

QString CParallaxisApp::OpenFileFilter(QString* defaultExt) const {
    QString filter;
    for (const auto& docTemplate : m_docManager.GetTemplates()) {
        const QString name = docTemplate->GetDocString(CSingleDocTemplate::filterName);
        const QString ext = docTemplate->GetDocString(CSingleDocTemplate::filterExt);
        if (!name.isEmpty() && !ext.isEmpty()) {
            // Each template with both strings adds "name|*ext|"; "All Files|*.*||" closes the
            // filter.
            filter += name + QLatin1String("|*") + ext + QLatin1Char('|');
            // Only the first template with both strings sets the default. ext.mid(1) drops the
            // leading dot, turning ".abc" into "abc".
            if (defaultExt && defaultExt->isEmpty()) {
                *defaultExt = ext.mid(1);
            }
        }
    }
    return filter + px::LoadString(AFX_IDS_ALLFILTER) + QLatin1String("|*.*||");
}

bool CParallaxisApp::DoPromptFileName(QString& fileName) {
    QString defaultExt;
    const QString filter = OpenFileFilter(&defaultExt);
    const std::optional<QString> chosen =
        px::PromptOpenFile(px::LoadString(AFX_IDS_OPENFILE), filter, defaultExt, GetMainFrame());
    // An empty result means the dialog was cancelled, and fileName is left unchanged.
    if (!chosen) {
        return false;
    }
    fileName = *chosen;
    return true;
}
