/*
 * Tests how the document saves and loads view files and how the view takes on what they hold. A
 * save followed by a load must reproduce the view's serialized bytes, its lines and its spin
 * positions. Damaged or truncated files, missing star lists and lists that fail part way must
 * leave the document and the view as they were, with one report. The fixture writes a five-star
 * list in a temporary folder, attaches the view to a frame that records spin positions, links view
 * and document both ways, loads the list and then initialises the view. States are compared
 * through ViewBytes, the view's own Serialize output. Other tests cover the cap on held lines, the
 * profile left untouched by loading, a failed save keeping the old file, and the file dialogs of
 * the save and load commands.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListReader.h"
#include "platform/Archive.h"
#include "platform/FileName.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/StarListFile.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"
#include "view/ViewpointControls.h"

namespace {

// The main frame as the view reaches it: the last position set on each spin.
class SpinFrame : public QWidget, public IViewpointControls {
public:
    // An id never set reads as 0.
    int GetSpinPos(int spinId) const override {
        const auto at = spins.find(spinId);
        return at == spins.end() ? 0 : at->second;
    }
    // Keeps only the last position per spin. Tests compare the whole map, so any extra spin
    // written would show.
    void SetSpinPos(int spinId, int pos) override { spins[spinId] = pos; }
    std::map<int, int> spins;
};

class ViewFileLoad : public testing::Test {
protected:
    void SetUp() override {
        // Cleared so that the view starts without any switch or limit left by another test.
        QSettings("Larkspire", "Parallaxis").clear();
        view = new CParallaxisView(&frame);
        view->SetDocument(&doc);
        view->m_pDoc = &doc;
        doc.SetView(view);
        // Stars sit on the x axis at 0, 5, 9, 11 and 14. The list is loaded before
        // OnInitialUpdate.
        ASSERT_TRUE(doc.LoadStarList(WriteStars("near.str", {0, 5, 9, 11, 14})));
        view->OnInitialUpdate();
    }
    void TearDown() override { QSettings("Larkspire", "Parallaxis").clear(); }

    // Stars S0, S1, ... on the x axis at the given distances.
    QString WriteStars(const QString& name, std::initializer_list<double> xs) {
        QByteArray bytes;
        int i = 0;
        for (double x : xs) {
            bytes += StarListLine("S" + QByteArray::number(i++), 'G', {x, 0, 0}, {x, 0, 0}) + "\n";
        }
        return folder.Write(name, bytes);
    }

    // The view's part as a file would hold it.
    QByteArray ViewBytes() const {
        QByteArray bytes;
        CArchive ar(bytes, CArchive::store);
        view->Serialize(ar);
        return bytes;
    }

    QByteArray FileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A file of the current star list with the view's part as given.
    QString WriteViewFile(const QString& name, const QByteArray& viewPart) {
        QByteArray bytes;
        CArchive ar(bytes, CArchive::store);
        ar.WriteString(px::EncodeFileName(doc.m_strStarFile));
        ar.Write(viewPart.constData(), viewPart.size());
        return folder.Write(name, bytes);
    }

    // Moves each setting away from where the fixture leaves it, so a round trip that loses a field
    // shows up in the bytes.
    void ChangeEverySetting() {
        view->m_viewMode = kAnaglyph;
        view->m_scaleIndex = 0;
        view->m_showNames = 0;
        view->m_showCoords = 1;
        view->m_coordType = 1;
        view->m_showClass[3] = 0;
        view->m_scale[0] = 140.0;
        view->m_viewAngle = 30.0;
        view->m_eyeOffset = 0.3;
        view->m_classColor[5] = 0x00123456;
        view->m_axisColor = 0x00ABCDEF;
        view->m_azimuth = 1.0;
        view->m_polarAngle = 0.75;
        view->m_distance = 20.0;
        view->m_distanceFilterLimit = 42.0;
        view->m_origin = {1, 2, 3};
        // The last line pairs star 3 with itself at length 0.
        view->m_lineSet = {{0, 1, 5.0}, {4, 2, 5.0}, {3, 3, 0.0}};
    }

    // Members are destroyed in reverse order, so the frame and the view it owns go before the
    // document, and the folder goes last.
    StarListFolder folder;
    CParallaxisDoc doc;
    SpinFrame frame;
    CParallaxisView* view = nullptr;  // owned by the frame
};

TEST_F(ViewFileLoad, SaveThenLoadGivesEveryFieldBackAndKeepsLabelsAndFonts) {
    ChangeEverySetting();
    const QByteArray saved = ViewBytes();
    const QString path = folder.Path("every.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    const std::vector<CStarLine> lines = view->m_lineSet;

    // Disturbs saved fields, so the load has to restore them. The label switch and the name font
    // are not part of the saved bytes and must survive the load as set here.
    view->m_viewMode = kFlat;
    view->m_scaleIndex = 1;
    view->m_azimuth = 3.0;
    view->m_origin = {};
    view->m_lineSet.clear();
    view->m_labelLineLength = 1;
    const QFont nameFont("Liberation Serif", 17);
    *view->m_pNameFont = nameFont;
    doc.LoadViewFile(path);

    // Byte equality proves every saved field came back.
    EXPECT_EQ(ViewBytes(), saved);
    EXPECT_EQ(view->m_lineSet, lines);
    EXPECT_EQ(view->m_labelLineLength, 1);
    EXPECT_EQ(*view->m_pNameFont, nameFont);
    // The radian angle is derived again from the loaded 30 degrees.
    EXPECT_EQ(view->m_viewAngleRad, DegreesToRadians(30.0));
}

TEST_F(ViewFileLoad, SpinsFollowTheLoadedValues) {
    view->m_viewMode = kCrossEyed;
    view->m_scaleIndex = 0;
    view->m_azimuth = 29 * kRadiansPerDegree;
    view->m_polarAngle = 44.6 * kRadiansPerDegree;
    view->m_distance = 7.9;
    view->m_scale[0] = 250.9;
    view->m_viewAngle = 60.0;
    view->m_eyeOffset = 0.79;
    const QString path = folder.Path("spins.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    view->m_azimuth = 0.0;
    // Cleared so the map afterwards holds only what the load set: exactly the six spins.
    frame.spins.clear();

    doc.LoadViewFile(path);
    EXPECT_EQ(view->m_azimuth, 29 * kRadiansPerDegree);
    // The angles round (44.6 gives 45), while distance, scale and separation drop their fractions
    // (7.9 gives 7, 250.9 gives 250, and 0.79 gives 7 tenths).
    const std::map<int, int> expected = {{IDC_AZIMUTH_SPIN, 29},   {IDC_POLARANGLE_SPIN, 45},
                                         {IDC_DISTANCE_SPIN, 7},   {IDC_SCALE_SPIN, 250},
                                         {IDC_VIEWANGLE_SPIN, 60}, {IDC_EYESEPARATION_SPIN, 7}};
    EXPECT_EQ(frame.spins, expected);
}

TEST_F(ViewFileLoad, LeavesExactlyTheFilesLinesWhileClosestLinesAreOn) {
    view->m_showLineClosest = 1;
    view->m_showCustomLines = 0;
    view->m_lineSet = {{0, 4, 14.0}};
    const QString path = folder.Path("closest.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    // The rebuild replaces the hand-set line, so the later equality can only come from the file.
    view->RebuildStarLines();
    ASSERT_NE(view->m_lineSet, (std::vector<CStarLine>{{0, 4, 14.0}}));

    doc.LoadViewFile(path);
    // With closest lines on, the load keeps exactly the file's line and does not rebuild.
    EXPECT_EQ(view->m_lineSet, (std::vector<CStarLine>{{0, 4, 14.0}}));
}

// A limit whose lines cannot be held (5 stars, 10 pairs, at most 9 held) ends nothing: a view
// file keeps its own lines and limit, and a later rebuild is refused and keeps them.
TEST_F(ViewFileLoad, AViewFileWithALimitWhoseLinesCannotBeHeldLoads) {
    view->m_showLineLimit = 1;
    view->m_lineLimit = 10000.0;
    // A single line from star 4 to star 0, which the load must keep as saved.
    view->m_lineSet = {{4, 0, 14.0}};
    const QString path = folder.Path("wide.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    // The view's limit is changed to 2 and rebuilt before the load, so the loaded limit and line
    // come only from the file.
    view->m_lineLimit = 2.0;
    view->RebuildStarLines();

    // A cap of 9 sits below the 10 pairs that a limit of 10000 would give.
    const HeldLinesScope scope(9);
    ReportCapture reports;
    doc.LoadViewFile(path);
    // The load itself does not rebuild, so it reports nothing.
    EXPECT_TRUE(reports.messages.empty());
    EXPECT_EQ(view->m_lineLimit, 10000.0);
    EXPECT_EQ(view->m_lineSet, (std::vector<CStarLine>{{4, 0, 14.0}}));

    // The explicit rebuild is refused, reports once, and keeps the loaded line.
    EXPECT_FALSE(view->TryRebuildStarLines());
    EXPECT_EQ(reports.messages.size(), 1u);
    EXPECT_EQ(view->m_lineSet, (std::vector<CStarLine>{{4, 0, 14.0}}));
}

// The profile's limit at start-up, with lines too many to hold: the list loads and is shown
// without lines, after one message.
TEST_F(ViewFileLoad, AStartWhoseLimitGivesLinesTooManyToHoldShowsTheStarsWithoutLines) {
    px::WriteProfileInt("Settings", "ShowLineLimit", 1);
    // Stored in tenths: 100000 reads back as a limit of 10000.0, as the assertion after the view
    // is built shows.
    px::WriteProfileInt("Settings", "LineLimit", 100000);
    const HeldLinesScope scope(9);
    CParallaxisDoc startDoc;
    SpinFrame startFrame;
    auto* startView = new CParallaxisView(&startFrame);
    startView->SetDocument(&startDoc);
    startView->m_pDoc = &startDoc;
    startDoc.SetView(startView);
    // The view has its limit from the profile before any list is loaded.
    ASSERT_EQ(startView->m_lineLimit, 10000.0);

    ReportCapture reports;
    EXPECT_TRUE(startDoc.LoadStarList(WriteStars("start.str", {0, 5, 9, 11, 14})));
    startView->OnInitialUpdate();
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_EQ(reports.messages[0].text,
              "The lines within a limit of 10000 are more than can be held; the stars are shown "
              "without lines.");
    EXPECT_EQ(startDoc.GetStarCount(), 5);
    EXPECT_TRUE(startView->m_lineSet.empty());
}

TEST_F(ViewFileLoad, DistanceFilterUsesTheLoadedOrigin) {
    view->m_distanceFilter = 1;
    view->m_distanceFilterLimit = 3.0;
    // Distances from (10, 0, 0) to the stars at 0, 5, 9, 11 and 14 are 10, 5, 1, 1 and 4. With a
    // limit of 3 only the third and fourth stars are shown.
    view->m_origin = {10, 0, 0};
    const QString path = folder.Path("filter.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    view->m_origin = {};
    // The distances are recomputed for the zero origin, so the expected result holds only if the
    // load recomputes them from the loaded origin.
    view->ComputeOriginDistances();

    doc.LoadViewFile(path);
    std::vector<int> shown;
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        shown.push_back(view->IsStarShown(i));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 0}));
}

TEST_F(ViewFileLoad, AMissingStarListChangesNothing) {
    const QString moved = WriteStars("moved.str", {1, 2});
    ASSERT_TRUE(doc.LoadStarList(moved));
    ChangeEverySetting();
    view->m_lineSet = {{0, 1, 1.0}};
    const QString path = folder.Path("moved.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    // The view file now names a list that is gone. The document is then back on the five-star
    // list.
    ASSERT_TRUE(QFile::remove(moved));
    ASSERT_TRUE(doc.LoadStarList(folder.Path("near.str")));
    view->m_lineSet = {{2, 3, 2.0}};
    const QByteArray before = ViewBytes();

    ReportCapture capture;
    doc.LoadViewFile(path);
    ASSERT_EQ(capture.messages.size(), 1u);
    // The report names the missing list in native path form.
    EXPECT_TRUE(capture.messages[0].text.contains(QDir::toNativeSeparators(moved)));
    EXPECT_EQ(doc.GetStarCount(), 5);
    EXPECT_EQ(doc.m_strStarFile, folder.Path("near.str"));
    EXPECT_EQ(ViewBytes(), before);
}

// The command line keeps a name's bytes, so such a list opens; its view file must find it.
TEST_F(ViewFileLoad, AStarListWhoseNameIsNotValidUtf8IsFoundAgain) {
    const QByteArray listBytes = QFile::encodeName(folder.Path("")) + "/caf\xE9\xFF.str";
    // The name's bytes are not valid UTF-8. DecodeFileName gives a QString that should map back to
    // the same bytes.
    const QString list = px::DecodeFileName(listBytes);
    const QByteArray stars =
        StarListLine("Byte", 'G', {1, 0, 0}) + "\n" + StarListLine("Name", 'K', {2, 0, 0}) + "\n";
    // Written with fopen on the raw bytes, so no QString conversion takes part in creating the
    // file.
    FILE* out = std::fopen(listBytes.constData(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(stars.constData(), 1, stars.size(), out);
    std::fclose(out);
    ASSERT_TRUE(doc.LoadStarList(list));
    const QString path = folder.Path("bytes.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    // The saved file holds the name's exact bytes starting at its second byte.
    EXPECT_EQ(FileBytes(path).mid(1, listBytes.size()), listBytes);

    ASSERT_TRUE(doc.LoadStarList(folder.Path("near.str")));
    ReportCapture capture;
    doc.LoadViewFile(path);
    EXPECT_TRUE(capture.messages.empty()) << capture.messages[0].text.toStdString();
    EXPECT_EQ(doc.m_strStarFile, list);
    EXPECT_EQ(doc.GetStarCount(), 2);
    ::unlink(listBytes.constData());
}

TEST_F(ViewFileLoad, AStarListThatFailsPartWayChangesNothing) {
    // Seven stars, so the hook's star 4 is reached part way through.
    const QString bigger = WriteStars("bigger.str", {1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(doc.LoadStarList(bigger));
    view->m_origin = {9, 9, 9};
    const QString path = folder.Path("bigger.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    ASSERT_TRUE(doc.LoadStarList(folder.Path("near.str")));
    view->m_lineSet = {{2, 3, 2.0}};
    const QByteArray before = ViewBytes();
    const QByteArray firstName = doc.GetStarName(0);

    const StarRecordHook previous = SetStarRecordHook(
        [](int starNumber) { starNumber == 4 ? throw std::bad_alloc() : void(); });
    ReportCapture capture;
    doc.LoadViewFile(path);
    // The previous hook is restored before any ASSERT can end the test early.
    SetStarRecordHook(previous);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "Out of memory error while loading star #4");
    EXPECT_EQ(doc.GetStarCount(), 5);
    EXPECT_EQ(doc.GetStarName(0), firstName);
    EXPECT_EQ(doc.m_strStarFile, folder.Path("near.str"));
    EXPECT_EQ(ViewBytes(), before);
}

TEST_F(ViewFileLoad, DamagedFilesChangeNothing) {
    QByteArray part = ViewBytes();
    // The first two bytes of the view part become 07 00, which the reader reports as display mode
    // 7.
    const QString badMode = WriteViewFile("mode.vew", QByteArray::fromHex("0700") + part.mid(2));
    // One byte short of a whole view part.
    const QString cut = WriteViewFile("cut.vew", part.left(part.size() - 1));
    ChangeEverySetting();
    const QString other = WriteStars("other.str", {1});
    // Only the name is changed, without loading, so a failed load must leave this name and the
    // five stars.
    doc.m_strStarFile = other;
    const QByteArray before = ViewBytes();

    struct Case {
        QString path;
        QString cause;
    };
    for (const Case& c : {Case{badMode, "its display mode 7 is not one of 0 to 3"},
                          Case{cut, "the file ends early"}}) {
        ReportCapture capture;
        doc.LoadViewFile(c.path);
        ASSERT_EQ(capture.messages.size(), 1u);
        EXPECT_EQ(capture.messages[0].text,
                  QStringLiteral("An error occurred while reading \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(c.path), c.cause));
        EXPECT_EQ(ViewBytes(), before);
        EXPECT_EQ(doc.GetStarCount(), 5);
        EXPECT_EQ(doc.m_strStarFile, other);
    }
}

TEST_F(ViewFileLoad, LinesBeyondTheLoadedListAreDroppedAndCounted) {
    // Lines that name stars 3 or 4 cannot survive a reload of three stars (indices 0 to 2), so
    // only the line between 1 and 2 stays.
    view->m_lineSet = {{0, 4, 14.0}, {1, 2, 4.0}, {3, 1, 6.0}};
    const QString path = folder.Path("lines.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    // Overwrites the list the view file names, leaving three stars.
    WriteStars("near.str", {0, 5, 9});

    ReportCapture capture;
    doc.LoadViewFile(path);
    EXPECT_EQ(view->m_lineSet, (std::vector<CStarLine>{{1, 2, 4.0}}));
    ASSERT_EQ(capture.messages.size(), 1u);
    // Two lines are dropped, and the report counts them.
    EXPECT_TRUE(capture.messages[0].text.startsWith("2 of the lines saved in"));
}

TEST_F(ViewFileLoad, ExtremeNumbersLoadAndDraw) {
    const double extremes[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 0.0, -5.0};
    const QString path = folder.Path("extreme.vew");
    for (short mode : {kCrossEyed, kAnaglyph, kFlat}) {
        for (double x : extremes) {
            SCOPED_TRACE(testing::Message() << mode << " " << x);
            view->m_viewMode = mode;
            view->m_scaleIndex = mode == kFlat ? 1 : 0;
            // Every value the view part holds is set to the extreme. Loading must not fail, and
            // each mode must end with an image.
            view->m_scale[0] = view->m_scale[1] = x;
            view->m_azimuth = view->m_polarAngle = view->m_distance = x;
            view->m_viewAngle = view->m_eyeOffset = x;
            view->m_distanceFilterLimit = x;
            view->m_origin = {x, x, x};
            view->m_lineSet = {{0, 1, x}};
            ASSERT_TRUE(doc.SaveViewFile(path));
            // Flat with a sane scale before each load, so the loaded mode and image come from the
            // file.
            view->m_viewMode = kFlat;
            view->m_scaleIndex = 1;
            view->m_scale[1] = 100.0;
            doc.LoadViewFile(path);
            EXPECT_EQ(view->m_viewMode, mode);
            EXPECT_TRUE(view->m_pImageBitmap);
        }
    }
}

// The flat map of near.str is 29 x 1 units: 1120 is the first of 1e13, 1e13 - 10, ... whose
// image has sides of at most 32767 pixels.
TEST_F(ViewFileLoad, AHugeFlatScaleBacksOffAtOnceToTheFirstThatFits) {
    view->m_viewMode = kFlat;
    view->m_scaleIndex = 1;
    view->m_scale[1] = 1e13;
    const QString path = folder.Path("huge.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    view->m_scale[1] = 100.0;

    doc.LoadViewFile(path);
    EXPECT_EQ(view->m_viewMode, kFlat);
    EXPECT_EQ(view->m_scale[1], 1120.0);
    // 29 x 1120 = 32480 is within 32767, while 1130 would give 32770, so 1120 is the first that
    // fits.
    EXPECT_EQ(view->m_imageRect.size(), QSize(29 * 1120, 1120));
    // The spin follows the scale chosen after the back-off, not the saved one.
    EXPECT_EQ(frame.spins[IDC_SCALE_SPIN], 1120);
}

// Finds no memory for its data of the list's stars the first time it takes a view's part.
class ExhaustedView : public IStarListView, public ISavedView {
public:
    explicit ExhaustedView(const CParallaxisDoc& doc) : m_doc(doc) {}
    void ComputeAxisEnds() override {}
    void ComputeOriginDistances() override {}
    void RebuildStarLines() override {}
    // Records the star count each time the projection is recomputed.
    void RecomputeProjection() override { toldCounts.push_back(m_doc.GetStarCount()); }
    void Serialize(CArchive&) override {}
    // Records every part it is given. The first throws bad_alloc, as if the view had no room for
    // the stars' data.
    void ApplyViewPart(SavedViewPart part) override {
        parts.push_back(part);
        if (parts.size() == 1) {
            throw std::bad_alloc();
        }
    }
    std::vector<SavedViewPart> parts;
    std::vector<int> toldCounts;

private:
    const CParallaxisDoc& m_doc;
};

TEST_F(ViewFileLoad, AViewWithoutRoomForTheStarsGoesOnWithNoneAndTheFilesSettings) {
    view->m_lineSet = {{0, 1, 5.0}};
    view->m_scale[1] = 70.0;
    const QString path = folder.Path("room.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    ExhaustedView exhausted(doc);
    doc.SetView(&exhausted);
    ReportCapture capture;
    doc.LoadViewFile(path);
    doc.SetView(view);

    ASSERT_EQ(capture.messages.size(), 1u);
    // The list has 5 stars, so the failure is reported at star #5.
    EXPECT_EQ(capture.messages[0].text, "Out of memory error while loading star #5");
    EXPECT_EQ(doc.GetStarCount(), 0);
    // One recompute, made after the stars were dropped, sees 0 stars.
    EXPECT_EQ(exhausted.toldCounts, std::vector<int>{0});
    ASSERT_EQ(exhausted.parts.size(), 2u);
    EXPECT_EQ(exhausted.parts[0].lines, (std::vector<CStarLine>{{0, 1, 5.0}}));
    EXPECT_EQ(exhausted.parts[1].settings.m_scale[1], 70.0);
    // The second part keeps the file's settings (scale 70) but none of its lines, since no stars
    // remain for them.
    EXPECT_TRUE(exhausted.parts[1].lines.empty());
}

TEST_F(ViewFileLoad, LoadingWritesNothingToTheProfile) {
    QSettings profile("Larkspire", "Parallaxis");
    profile.setValue("Settings/ShowNames", 1);
    // Synced so the profile file exists on disk, and its bytes are the baseline.
    profile.sync();
    const QByteArray before = FileBytes(profile.fileName());
    ASSERT_FALSE(before.isEmpty());
    ChangeEverySetting();
    const QString path = folder.Path("profile.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));

    doc.LoadViewFile(path);
    profile.sync();
    // Byte-identical after the load, so loading wrote no setting.
    EXPECT_EQ(FileBytes(profile.fileName()), before);
}

TEST_F(ViewFileLoad, OpeningAViewFileThroughTheDocumentReadsIt) {
    view->m_origin = {5, 5, 5};
    const QString path = folder.Path("opened.vew");
    ASSERT_TRUE(doc.SaveViewFile(path));
    view->m_origin = {};
    // Opening a view file through the document's open path loads it like LoadViewFile does.
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(view->m_origin, (Vector3{5, 5, 5}));
}

TEST_F(ViewFileLoad, SaveIntoAFolderThatRefusesFilesKeepsTheOldFile) {
    QString path = folder.Path("locked/old.vew");
    QDir(folder.Path("")).mkdir("locked");
    folder.Write("locked/old.vew", "old");
    // Read and execute only, so no new file can be created in the folder.
    QFile::setPermissions(folder.Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0) {
        // Modes do not bind root; a kernel folder refuses new files to anyone.
        path = "/proc/version";
    }
    const QByteArray before = FileBytes(path);

    ReportCapture capture;
    EXPECT_FALSE(doc.SaveViewFile(path));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].text.startsWith(
        QStringLiteral("An error occurred while writing \"%1\": ").arg(path)));
    // The old file's bytes are unchanged after the failed save.
    EXPECT_EQ(FileBytes(path), before);
    // Write permission is given back so the listing and the folder's cleanup work. The listing
    // shows that no temporary file was left behind.
    QFile::setPermissions(folder.Path("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(folder.Path("locked")).entryList(QDir::Files), QStringList{"old.vew"});
}

TEST_F(ViewFileLoad, CommandsAskForTheFileAndCancelDoesNothing) {
    const QString path = folder.Path("chosen");
    {
        CommonDialogCapture dialogs(CommonDialogCapture::Choose(path + ".vew"));
        // Answers Yes to the one prompt the save raises for a new file.
        ReportCapture create(QMessageBox::Yes);
        doc.OnSaveView();
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].kind, px::CommonDialogKind::SaveFile);
        EXPECT_EQ(dialogs.requests[0].title, "Save As");
        EXPECT_EQ(dialogs.requests[0].filter, "View files (*.vew)|*.vew||");
        EXPECT_EQ(dialogs.requests[0].defaultExt, "vew");
        EXPECT_TRUE(dialogs.requests[0].overwritePrompt);
        EXPECT_EQ(create.messages.size(), 1u);
    }
    EXPECT_FALSE(FileBytes(path + ".vew").isEmpty());
    {
        // Declining to create a new file brings the dialog back; Cancel then ends it.
        int asked = 0;
        CommonDialogCapture dialogs([&](const px::CommonDialogRequest& request) {
            // The first dialog chooses new.vew and No declines creating it. The second dialog
            // returns an empty answer, which cancels.
            return ++asked == 1 ? CommonDialogCapture::Choose(folder.Path("new.vew"))(request)
                                : px::CommonDialogAnswer{};
        });
        ReportCapture create(QMessageBox::No);
        doc.OnSaveView();
        EXPECT_EQ(dialogs.requests.size(), 2u);
        EXPECT_FALSE(QFile::exists(folder.Path("new.vew")));
    }
    // The origin is moved after saving, so a cancelled load leaves it here and a real load brings
    // back the saved zero origin.
    view->m_origin = {7, 0, 0};
    {
        CommonDialogCapture cancel;
        doc.OnLoadView();
        ASSERT_EQ(cancel.requests.size(), 1u);
        EXPECT_EQ(cancel.requests[0].kind, px::CommonDialogKind::OpenFile);
        EXPECT_EQ(cancel.requests[0].title, "Open");
        EXPECT_FALSE(cancel.requests[0].fileMustExist);
        EXPECT_EQ(cancel.requests[0].defaultExt, "vew");
    }
    EXPECT_EQ(view->m_origin, (Vector3{7, 0, 0}));
    CommonDialogCapture choose(CommonDialogCapture::Choose(path + ".vew"));
    doc.OnLoadView();
    EXPECT_EQ(view->m_origin, Vector3{});
}

}  // namespace
