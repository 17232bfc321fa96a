/*
 * Tests the single-document template, the document manager and the recent file list using a fake
 * document and frame, each of which appends every lifecycle step to a shared log so that tests can
 * assert the exact order of creation, opening, updating and closing. The fixture points that log
 * at its own vector for one test, creates three empty files in a temporary directory, and
 * registers two templates: one with a full document string and one with an empty string. Failures
 * are injected through flags on the fakes and through the fixture's failFrame. The recent-list
 * tests stand alone and read and write the persistent settings store.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/RecentFileList.h"
#include "tests/fixtures/ReportCapture.h"

namespace {

// What happened, in order, across the fakes of one test.
std::vector<std::string>* g_log = nullptr;

// Entries are dropped when no fixture has set g_log, as in the RecentFileList tests.
void Log(const std::string& entry) {
    if (g_log) {
        g_log->push_back(entry);
    }
}

// m_failOpen and m_failNew make the open or new step report failure. A failing OnNewDocument
// short-circuits before the base class is called, which the failed-new test relies on to find the
// path and title unchanged.
class FakeDoc : public CDocument {
public:
    FakeDoc() { Log("document"); }
    bool OnOpenDocument(const QString& path) override {
        Log("open " + QFileInfo(path).fileName().toStdString());
        return !m_failOpen;
    }
    bool OnNewDocument() override {
        Log("new");
        return !m_failNew && CDocument::OnNewDocument();
    }
    void OnCloseDocument() override { Log("close"); }
    bool m_failOpen = false;
    bool m_failNew = false;
};

// The failure flag is fixed at construction, so a frame takes its value of failFrame from the
// moment the template's frame factory runs.
class FakeFrame : public CFrameWnd {
public:
    explicit FakeFrame(bool fail) : m_fail(fail) {}
    bool OnCreate(CDocument*) override {
        Log("frame");
        return !m_fail;
    }
    void OnInitialUpdate() override { Log("initial update"); }
    bool m_fail;
};

// Fields are separated by newlines. The tests show that the first field follows the dash in frame
// titles, the second names a new document ("Star"), and the ".str" field makes such files a native
// match.
const QString kDocString = QStringLiteral(
    "Parallaxis\nStar\nStarDat\nStar Data (*.str)\n.str\nParallaxis.Document\nStar Data");

class DocTemplateTest : public testing::Test {
protected:
    // Creates near.str, far.str and saved.vew empty in the temporary directory; the ASSERT stops
    // the test if any file cannot be created.
    void SetUp() override {
        g_log = &log;
        for (const char* name : {"near.str", "far.str", "saved.vew"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { g_log = nullptr; }

    // The frame factory captures this and reads failFrame when it is called, not when the template
    // is built, so setting failFrame later still takes effect on the next open.
    std::unique_ptr<CSingleDocTemplate> MakeTemplate(int id, const QString& docString) {
        return std::make_unique<CSingleDocTemplate>(
            id, docString, [] { return std::make_unique<FakeDoc>(); },
            [this] { return std::make_unique<FakeFrame>(failFrame); });
    }
    // Registers id 128 with the full string and then id 130 with an empty string; the manager
    // takes ownership of both, and the first one is returned for inspection.
    CSingleDocTemplate* AddTemplates() {
        manager.AddDocTemplate(MakeTemplate(128, kDocString));
        manager.AddDocTemplate(MakeTemplate(130, QString()));
        return manager.GetTemplates().front().get();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::vector<std::string> log;
    CDocManager manager;
    bool failFrame = false;
};

}  // namespace

// The first open runs document, frame, open, initial update in that order. The document stores the
// absolute path, and the template's frame becomes the manager's main frame with the title "file
// name - first field".
TEST_F(DocTemplateTest, FirstOpenMakesDocumentThenFrameThenOpensThenUpdatesTheView) {
    CSingleDocTemplate* first = AddTemplates();
    CDocument* doc = manager.OpenDocumentFile(Path("near.str"), false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"document", "frame", "open near.str", "initial update"}));
    EXPECT_EQ(doc->GetPathName(), FullPath(Path("near.str")));
    EXPECT_EQ(first->GetFrame()->windowTitle(), QStringLiteral("near.str - Parallaxis"));
    EXPECT_EQ(manager.GetMainFrame(), first->GetFrame());
}

// Qt reads "[*]" in a window title as the modified marker and "[*][*]" as a literal one.
// windowTitle returns the stored form, so the file name's own "[*]" is expected doubled, and
// clearing the modified flag must not strip it.
TEST_F(DocTemplateTest, TheTitleShowsTheFileNameLiterally) {
    CSingleDocTemplate* first = AddTemplates();
    QFile odd(Path("odd[*].str"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    manager.OpenDocumentFile(odd.fileName(), false);
    first->GetFrame()->setWindowModified(false);
    EXPECT_EQ(first->GetFrame()->windowTitle(), QStringLiteral("odd[*][*].str - Parallaxis"));
}

// A second file reuses the same document and frame, logging only open and initial update. A path
// that resolves to the file already open returns the document and logs nothing at all.
TEST_F(DocTemplateTest, LaterOpensReuseTheDocumentAndFrameAndTheOpenPathIsNotReadAgain) {
    CSingleDocTemplate* first = AddTemplates();
    CDocument* doc = manager.OpenDocumentFile(Path("near.str"), false);
    CFrameWnd* frame = first->GetFrame();
    log.clear();

    EXPECT_EQ(manager.OpenDocumentFile(Path("far.str"), false), doc);
    EXPECT_EQ(first->GetFrame(), frame);
    EXPECT_EQ(log, (std::vector<std::string>{"open far.str", "initial update"}));

    log.clear();
    // The same file by another spelling of its path.
    const QString again = dir.path() + QStringLiteral("/./far.str");
    EXPECT_EQ(manager.OpenDocumentFile(again, false), doc);
    EXPECT_TRUE(log.empty());
}

// Extension matching ignores case, so NEAR.STR is native for the first template; other files are
// only a foreign match. The template with an empty string matches even .str as foreign. Opening
// saved.vew goes to the first template, and the second never creates a document or frame.
TEST_F(DocTemplateTest, AViewFileGoesToTheFirstTemplateAndTheSecondNeverMakesAnything) {
    CSingleDocTemplate* first = AddTemplates();
    CSingleDocTemplate* second = manager.GetTemplates()[1].get();
    EXPECT_EQ(first->MatchDocType(FullPath(Path("NEAR.STR"))),
              CSingleDocTemplate::yesAttemptNative);
    EXPECT_EQ(first->MatchDocType(FullPath(Path("saved.vew"))),
              CSingleDocTemplate::yesAttemptForeign);
    EXPECT_EQ(second->MatchDocType(FullPath(Path("near.str"))),
              CSingleDocTemplate::yesAttemptForeign);

    ASSERT_NE(manager.OpenDocumentFile(Path("saved.vew"), false), nullptr);
    EXPECT_NE(first->GetDocument(), nullptr);
    EXPECT_EQ(second->GetDocument(), nullptr);
    EXPECT_EQ(second->GetFrame(), nullptr);
}

// First part: a standalone template whose document fails to open returns null and keeps neither a
// frame nor a document. Second part: the frame fails through the manager, and the m_onOpened hook
// on the registered template fails the test if that failed open is still recorded.
TEST_F(DocTemplateTest, AFailedFirstOpenLeavesNoFrameAndNoDocument) {
    CSingleDocTemplate* first = AddTemplates();
    // The document fails its open step.
    first->m_onOpened = [](const QString&) { ADD_FAILURE() << "a failed open was recorded"; };
    auto failing = std::make_unique<CSingleDocTemplate>(
        128, kDocString,
        [] {
            auto doc = std::make_unique<FakeDoc>();
            doc->m_failOpen = true;
            return doc;
        },
        [] { return std::make_unique<FakeFrame>(false); });
    EXPECT_EQ(failing->OpenDocumentFile(Path("near.str"), false), nullptr);
    EXPECT_EQ(failing->GetFrame(), nullptr);
    EXPECT_EQ(failing->GetDocument(), nullptr);

    // The frame fails its creation.
    failFrame = true;
    // Collects the messages reported while it is alive; the frame failure must produce exactly
    // one.
    ReportCapture capture;
    EXPECT_EQ(manager.OpenDocumentFile(Path("near.str"), false), nullptr);
    EXPECT_EQ(manager.GetMainFrame(), nullptr);
    EXPECT_EQ(first->GetDocument(), nullptr);
    EXPECT_EQ(capture.messages.size(), 1u);
}

// OnFileNew reuses the open document, logging new and then initial update. It clears the path and
// titles the document with the document string's second field, which also replaces the file name
// in the frame title.
TEST_F(DocTemplateTest, NewRenewsTheDocumentAsStarAndUpdatesTheViewAgain) {
    CSingleDocTemplate* first = AddTemplates();
    CDocument* doc = manager.OpenDocumentFile(Path("near.str"), false);
    log.clear();
    EXPECT_EQ(manager.OnFileNew(), doc);
    EXPECT_EQ(log, (std::vector<std::string>{"new", "initial update"}));
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Star"));
    EXPECT_EQ(first->GetFrame()->windowTitle(), QStringLiteral("Star - Parallaxis"));
}

// With m_failNew set, OnFileNew returns null and the document keeps its path and its title taken
// from the file name.
TEST_F(DocTemplateTest, AFailedNewLeavesTheOpenDocumentAsItWas) {
    AddTemplates();
    auto* doc = static_cast<FakeDoc*>(manager.OpenDocumentFile(Path("near.str"), false));
    doc->m_failNew = true;
    EXPECT_EQ(manager.OnFileNew(), nullptr);
    EXPECT_EQ(doc->GetPathName(), Path("near.str"));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("near.str"));
}

// Closing the frame window closes the document once, through OnCloseDocument, and also calls the
// template's m_onClosed.
TEST_F(DocTemplateTest, ClosingTheFrameClosesTheDocument) {
    CSingleDocTemplate* first = AddTemplates();
    bool closed = false;
    first->m_onClosed = [&closed] { closed = true; };
    manager.OpenDocumentFile(Path("near.str"), false);
    log.clear();
    first->GetFrame()->close();
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(closed);
}

// With room for four entries, after adding a, b, c, d and e the list reads e, d, c, b. Adding c
// again moves it to the front, giving c, e, d, b, with the count still four.
TEST(RecentFileList, KeepsFourMostRecentFirstAndMovesAReopenedPathUp) {
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File"), 4);
    for (const char* path : {"/d/a.str", "/d/b.str", "/d/c.str", "/d/d.str", "/d/e.str"}) {
        list.Add(QString::fromLatin1(path));
    }
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetEntry(0), QStringLiteral("/d/e.str"));
    EXPECT_EQ(list.GetEntry(3), QStringLiteral("/d/b.str"));
    list.Add(QStringLiteral("/d/c.str"));
    EXPECT_EQ(list.GetEntry(0), QStringLiteral("/d/c.str"));
    EXPECT_EQ(list.GetEntry(1), QStringLiteral("/d/e.str"));
    EXPECT_EQ(list.GetCount(), 4);
}

// The section is removed first so entries from earlier runs cannot leak in. Keys are the section,
// a slash, and the prefix plus a 1-based index, newest first, and nothing is written past the
// entry count.
TEST(RecentFileList, WritesAndReadsTheProfileSection) {
    QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"))
        .remove(QStringLiteral("Recent File List"));
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File"), 4);
    list.Add(QStringLiteral("/d/one.str"));
    list.Add(QStringLiteral("/d/two.vew"));
    list.WriteList();

    QSettings profile(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/d/two.vew"));
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File2")).toString(),
              QStringLiteral("/d/one.str"));
    EXPECT_FALSE(profile.contains(QStringLiteral("Recent File List/File3")));

    CRecentFileList reread(QStringLiteral("Recent File List"), QStringLiteral("File"), 4);
    reread.ReadList();
    ASSERT_EQ(reread.GetCount(), 2);
    EXPECT_EQ(reread.GetEntry(0), QStringLiteral("/d/two.vew"));
}

// Menu texts get an "&N " mnemonic prefix, ampersands in the path are doubled so that they show
// literally, and a long path keeps its first directory and its file name with "..." between them.
TEST(RecentFileList, MenuTextsNumberShortenAndEscape) {
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File"), 4);
    list.Add(QStringLiteral("/home/someone/star maps/very/deep/Tom & Jerry.str"));
    list.Add(QStringLiteral("/d/a.str"));
    EXPECT_EQ(list.GetMenuText(0), QStringLiteral("&1 /d/a.str"));
    EXPECT_EQ(list.GetMenuText(1), QStringLiteral("&2 /home/.../Tom && Jerry.str"));
}
