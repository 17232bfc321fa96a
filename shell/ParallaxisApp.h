#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>

#include "platform/CommandRouting.h"
#include "platform/DocTemplate.h"
#include "platform/RecentFileList.h"

class CCmdUI;
class CDocument;
class CMainFrame;
class QWidget;

// The command line as the framework reads it: switches start with "-" or "/" (a "/" word only
// when it is one of the framework's switch names, so absolute paths stay paths).
struct CCommandLineInfo {
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing
    };

    void ParseParam(const QString& param, bool isFlag);
    void ParseLast();

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
};

// The arguments after the program name, each file name keeping its bytes (see
// px::DecodeFileName).
QStringList DecodeCommandLine(int argc, char** argv);

// Fills the record from the arguments that follow the program name.
void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info);

// The application: start-up, the document templates, the recent-file list and the four
// application-wide commands.
class CParallaxisApp {
public:
    CParallaxisApp();
    ~CParallaxisApp();
    CParallaxisApp(const CParallaxisApp&) = delete;
    CParallaxisApp& operator=(const CParallaxisApp&) = delete;

    // Start-up with the arguments that follow the program name. False when the file named or
    // chosen could not be opened, or when the command line's request could not be carried out.
    bool InitInstance(const QStringList& arguments);
    // Writes the recent-file list; returns the exit status.
    int ExitInstance();

    void RegisterFileTypes();

    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);
    CMainFrame* GetMainFrame() const;
    CDocManager& GetDocManager() { return m_docManager; }
    CRecentFileList& GetRecentFileList() { return m_recentFileList; }

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(int id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

    // The Open dialog's file types in the framework's filter form, each template's first, then
    // "All Files"; the first template's extension is the default one.
    QString OpenFileFilter(QString* defaultExt = nullptr) const;
    // Runs the Open dialog of start-up and Load Star List; true and the chosen path on OK.
    bool DoPromptFileName(QString& fileName);

    QString m_programDir;
    QString m_programFileName;
    int m_nNumPreviewPages = 0;
    // Set when start-up did all it was asked (a file printed from the command line): the
    // program ends without its message loop.
    bool m_bEndAfterStart = false;

    static constexpr const char* kRecentFileSection = "Recent File List";
    static constexpr const char* kRecentFileEntry = "File";
    static constexpr int kRecentFileCount = 4;

private:
    void BindCommands();
    bool ProcessShellCommand(const CCommandLineInfo& info);
    bool PrintShellFile(const CCommandLineInfo& info);
    void RefreshRecentFileMenu();

    CDocManager m_docManager;
    CRecentFileList m_recentFileList;
    std::binary_semaphore m_poolThreadsMade{0};  // given by the warm-up
    // Readies fonts and threads while start-up goes on; joined before the application goes.
    std::jthread m_warmUp;
    CCommandMap m_commands;
};
