/*
 * Tests the settings commands reached through a CCommandRouter. Each command opens a dialog, and
 * the tests check the value the dialog showed, what the command stores on the view, what it writes
 * to the profile, the spin controls it sets, and whether lines are rebuilt or the picture redrawn.
 * FakeDialogs replaces the view's value editors, FakeControls records spin positions, and colour
 * and font choices go through CommonDialogCapture. The fixture installs the fakes in SetUp and
 * puts the previous dialogs back in TearDown.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/RenderFixture.h"
#include "tests/view/ViewTestSupport.h"
#include "view/SettingsCommands.h"
#include "view/ViewDialogs.h"

namespace {

// Stands in for the shell's dialogs: records what each was opened on and answers with OK and
// `answer`, or with Cancel when there is none.
class FakeDialogs : public IViewDialogs {
public:
    // Every editor goes through Record, so opened lists the dialogs in the order they opened and
    // shown keeps the last value passed in.
    std::optional<double> EditLineLimit(double v) override { return Record("limit", v); }
    // Integer dialogs get the answer truncated toward zero by AsInt, so an answer of 60 gives 60
    // and no answer stays a Cancel.
    std::optional<int> EditScale(int v) override { return AsInt(Record("scale", v)); }
    std::optional<int> EditViewAngleStep(int v) override { return AsInt(Record("angle", v)); }
    std::optional<double> EditEyeSeparation(double v) override { return Record("eye", v); }
    std::optional<double> EditMaxDistance(double v) override { return Record("distance", v); }
    // The origin dialog answers with origin_, not answer, and records the origin, document and
    // coordinate type it was opened on.
    std::optional<Vector3> EditOrigin(const Vector3& origin, const CParallaxisDoc* doc,
                                      short coordType) override {
        Record("origin", 0);
        shownOrigin = origin;
        shownDoc = doc;
        shownCoordType = coordType;
        return origin_;
    }
    // Any answer, whatever its value, counts as a confirmed reset.
    bool ConfirmResetColors() override {
        Record("reset", 0);
        return answer.has_value();
    }
    std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc*, CParallaxisView*,
                                                  const std::vector<CStarLine>*, double) override {
        return std::nullopt;
    }

    std::optional<double> answer;
    std::optional<Vector3> origin_;
    std::vector<std::string> opened;
    // Stays NAN until the first editor is opened.
    double shown = NAN;
    Vector3 shownOrigin;
    const CParallaxisDoc* shownDoc = nullptr;
    short shownCoordType = -1;

private:
    std::optional<double> Record(const char* name, double value) {
        opened.push_back(name);
        shown = value;
        return answer;
    }
    static std::optional<int> AsInt(std::optional<double> v) {
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    }
};

// Reads through px::OpenProfile, so a key counts only once it has been written to the profile.
bool HasKey(const QString& key) {
    return px::OpenProfile().contains(key);
}

class SettingsCommands : public RenderFixture {
protected:
    // The fake dialogs are installed before the command table is bound, and the old ones are kept
    // in previous. The frame pointer is aimed at controls, so spin positions land in
    // controls.sets.
    void SetUp() override {
        RenderFixture::SetUp();
        previous = SetViewDialogs(&dialogs);
        view->m_pFrame = &controls;
        BindViewCommandTable(*view, map, SettingsDialogCommands());
        router.SetTarget(CCommandRouter::kView, &map);
    }
    // Restores the previous dialogs before the base fixture tears down the view.
    void TearDown() override {
        SetViewDialogs(previous);
        RenderFixture::TearDown();
    }
    FakeDialogs dialogs;
    IViewDialogs* previous = nullptr;
    FakeControls controls;
    CCommandMap map;
    CCommandRouter router;
};

// The two stars are 2.5 apart and the limit starts at 2.0, so there is no line at first. The
// dialog is shown 2.0 and the answer 2.55 is stored as given. The profile holds tenths truncated,
// so 25.5 becomes 25. The single line A-B is then within the limit.
TEST_F(SettingsCommands, LineLimitIsWrittenInTenthsAndRebuildsTheLines) {
    AddStar("A", 0, 0, 0);
    AddStar("B", 2.5, 0, 0);
    view->m_showLineLimit = 1;
    Ready(kFlat, 200, 200);
    view->RebuildStarLines();
    ASSERT_TRUE(view->m_lineSet.empty());

    dialogs.answer = 2.55;
    router.Execute(ID_VIEW_SETTHELIMIT);
    EXPECT_EQ(dialogs.shown, 2.0);
    EXPECT_EQ(view->m_lineLimit, 2.55);
    EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", 0), 25);
    EXPECT_EQ(view->m_lineSet.size(), 1u);
}

// All or nothing, as the Line Wizard's OK: a limit whose lines cannot be held keeps the limit,
// the profile and the lines; at exactly as many lines as can be held the limit is taken.
TEST_F(SettingsCommands, ALimitWhoseLinesCannotBeHeldChangesNothing) {
    // Five stars on the x axis at 0 to 4 give 10 pairs, all within 10000.
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        AddStar(name, name[0] - 'A', 0, 0);
    }
    view->m_showLineLimit = 1;
    Ready(kFlat, 200, 200);
    // A line from a star to itself with length -1 marks the old set, so a kept set can be told
    // apart from a rebuilt one.
    const CStarLine marker(0, 0, -1.0);
    for (const bool taken : {false, true}) {
        // HeldLinesScope caps how many lines can be held: 9 is one short of the 10 pairs, and 10
        // holds them exactly.
        const HeldLinesScope scope(taken ? 10 : 9);  // 10 pairs at a limit of 10000
        view->m_lineSet.assign(1, marker);
        const int renders = view->m_renderCount;
        dialogs.answer = 10000.0;
        ReportCapture reports;
        router.Execute(ID_VIEW_SETTHELIMIT);
        if (taken) {
            EXPECT_TRUE(reports.messages.empty());
            EXPECT_EQ(view->m_lineLimit, 10000.0);
            // 10000 in tenths is 100000.
            EXPECT_EQ(px::GetProfileInt("Settings", "LineLimit", 0), 100000);
            EXPECT_EQ(view->m_lineSet.size(), 10u);
            EXPECT_EQ(view->m_renderCount, renders + 1);
            continue;
        }
        ASSERT_EQ(reports.messages.size(), 1u);
        EXPECT_EQ(reports.messages[0].text,
                  "The lines within a limit of 10000 are more than can be held; the lines stay "
                  "as they were.");
        // The limit stays at its start value of 2.0, no LineLimit key is written and no render
        // happens.
        EXPECT_EQ(view->m_lineLimit, 2.0);
        EXPECT_FALSE(HasKey("Settings/LineLimit"));
        EXPECT_EQ(view->m_lineSet, std::vector<CStarLine>{marker});
        EXPECT_EQ(view->m_renderCount, renders);
    }
}

// With answer left empty, every fake dialog cancels and ConfirmResetColors declines. The opened
// list checks that each command reached its own dialog, in order. The values below are the view's
// starting values, and the profile, the spin controls and the picture must all be unchanged.
TEST_F(SettingsCommands, CancelledDialogsChangeAndWriteNothing) {
    AddStar("A", 1, 1, 1);
    Ready(kCrossEyed, 200, 200);
    const QImage before = Image();
    for (int id : {ID_VIEW_SETTHELIMIT, ID_VIEW_SETSCALEFACTOR, ID_VIEW_SETVIEWANGLE,
                   ID_VIEW_SETEYESEPARATION, ID_VIEW_SETCOORDORIGIN, ID_VIEW_SETEXCLUSIONDISTANCE,
                   ID_COLOR_RESETTODEFAULTCOLORS}) {
        router.Execute(id);
    }
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"limit", "scale", "angle", "eye", "origin",
                                                        "distance", "reset"}));
    EXPECT_EQ(view->m_lineLimit, 2.0);
    EXPECT_EQ(view->m_scale[0], 100.0);
    EXPECT_EQ(view->m_viewAngle, 45.0);
    EXPECT_EQ(view->m_eyeOffset, 0.5);
    EXPECT_EQ(view->m_origin, (Vector3{0, 0, 0}));
    EXPECT_EQ(view->m_distanceFilterLimit, 100.0);
    EXPECT_EQ(view->m_bgColor, RGB(0, 0, 64));
    EXPECT_TRUE(px::OpenProfile().allKeys().isEmpty());
    EXPECT_TRUE(controls.sets.empty());
    EXPECT_EQ(Image(), before);
}

// Flat mode edits m_scale[1] and the stereo modes edit m_scale[0]. The dialog shows 37.9 truncated
// to 37. Each accepted scale is also put on the scale spin, and none is written to the profile.
TEST_F(SettingsCommands, ScaleDialogSetsTheCurrentModesScaleAndTheSpin) {
    Ready(kFlat, 200, 200);
    view->m_scale[1] = 37.9;
    dialogs.answer = 60;
    router.Execute(ID_VIEW_SETSCALEFACTOR);
    EXPECT_EQ(dialogs.shown, 37.0);
    EXPECT_EQ(view->m_scale[1], 60.0);
    EXPECT_EQ(view->m_scale[0], 100.0);

    Ready(kAnaglyph, 200, 200);
    dialogs.answer = -3;  // no range check
    router.Execute(ID_VIEW_SETSCALEFACTOR);
    EXPECT_EQ(view->m_scale[0], -3.0);
    EXPECT_EQ(view->m_scale[1], 60.0);
    EXPECT_EQ(controls.sets,
              (std::vector<std::pair<int, int>>{{IDC_SCALE_SPIN, 60}, {IDC_SCALE_SPIN, -3}}));
    EXPECT_FALSE(HasKey("Settings/Scale"));
}

// The dialog works in five-degree positions: 47 degrees is shown as position 9, and answer 9 gives
// 45 degrees. The angle in radians and the focal factor, the cotangent of half the angle, are
// recomputed from it. The spin is set in degrees, not in positions.
TEST_F(SettingsCommands, ViewAngleGoesInFiveDegreeStepsAndSetsTheSpin) {
    Ready(kCrossEyed, 200, 200);
    view->SetViewAngle(47.0);
    dialogs.answer = 9;
    router.Execute(ID_VIEW_SETVIEWANGLE);
    EXPECT_EQ(dialogs.shown, 9.0);
    EXPECT_EQ(view->m_viewAngle, 45.0);
    EXPECT_DOUBLE_EQ(view->m_viewAngleRad, 45.0 * 0.017453293);
    EXPECT_DOUBLE_EQ(view->m_focalFactor,
                     std::cos(45.0 * 0.017453293 / 2) / std::sin(45.0 * 0.017453293 / 2));
    EXPECT_EQ(controls.sets, (std::vector<std::pair<int, int>>{{IDC_VIEWANGLE_SPIN, 45}}));

    // Position 0 is 0 degrees; the focal factor stays finite, so does the picture.
    dialogs.answer = 0;
    router.Execute(ID_VIEW_SETVIEWANGLE);
    EXPECT_EQ(view->m_viewAngle, 0.0);
    // The cotangent of zero is not finite, so at zero degrees the view has to keep the factor
    // finite on its own.
    EXPECT_TRUE(std::isfinite(view->m_focalFactor));
    EXPECT_EQ(controls.sets.back(), (std::pair<int, int>{IDC_VIEWANGLE_SPIN, 0}));
    EXPECT_FALSE(HasKey("Settings/ViewAngle"));
}

// The dialog is shown the starting m_eyeOffset of 0.5, and the answer 0.25 becomes the new offset.
// The eyes then end up 0.5 apart, twice the offset, and the spin gets the offset in tenths
// truncated, 2.5 to 2.
TEST_F(SettingsCommands, EyeSeparationMovesTheEyesAndSetsTheSpinInTenths) {
    Ready(kCrossEyed, 200, 200);
    dialogs.answer = 0.25;
    router.Execute(ID_VIEW_SETEYESEPARATION);
    EXPECT_EQ(dialogs.shown, 0.5);
    EXPECT_EQ(view->m_eyeOffset, 0.25);
    EXPECT_NEAR(view->m_eye[1].x - view->m_eye[0].x, 0.5, 1e-9);
    EXPECT_EQ(controls.sets, (std::vector<std::pair<int, int>>{{IDC_EYESEPARATION_SPIN, 2}}));
}

// The dialog is opened on the current origin, the document and m_coordType. Afterwards distances
// are measured from (1, 2, 3): A sits on it at 0, and B is (3, 4, 0) away, so 5. The origin is not
// written to the profile.
TEST_F(SettingsCommands, OriginFromTheDialogBecomesTheCentreOfDistancesAndAxes) {
    AddStar("A", 1, 2, 3);
    AddStar("B", 4, 6, 3);
    Ready(kFlat, 200, 200);
    view->m_coordType = 1;
    view->m_origin = {0.5, 0, 0};
    dialogs.origin_ = Vector3{1, 2, 3};
    router.Execute(ID_VIEW_SETCOORDORIGIN);
    EXPECT_EQ(dialogs.shownOrigin, (Vector3{0.5, 0, 0}));
    EXPECT_EQ(dialogs.shownDoc, doc.get());
    EXPECT_EQ(dialogs.shownCoordType, 1);
    EXPECT_EQ(view->m_origin, (Vector3{1, 2, 3}));
    EXPECT_EQ(doc->GetStarDistance(0), 0.0);
    EXPECT_EQ(doc->GetStarDistance(1), 5.0);
    EXPECT_FALSE(HasKey("Settings/Origin"));
}

// With the limit at 10, all three pairs of A, B and C make lines. An exclusion distance of 2
// leaves out C at 5, so only A-B remains, and 2 is written as 20 tenths.
TEST_F(SettingsCommands, ExclusionDistanceRebuildsLinesUnlessTheyAreHandPicked) {
    AddStar("A", 0, 0, 0);
    AddStar("B", 1, 0, 0);
    AddStar("C", 5, 0, 0);
    view->m_showLineLimit = 1;
    view->m_lineLimit = 10.0;
    view->m_distanceFilter = 1;
    Ready(kFlat, 200, 200);
    view->ComputeOriginDistances();
    view->RebuildStarLines();
    ASSERT_EQ(view->m_lineSet.size(), 3u);

    dialogs.answer = 2.0;
    router.Execute(ID_VIEW_SETEXCLUSIONDISTANCE);
    EXPECT_EQ(view->m_distanceFilterLimit, 2.0);
    EXPECT_EQ(px::GetProfileInt("Settings", "DistanceFilterLimit", 0), 20);
    EXPECT_EQ(view->m_lineSet.size(), 1u);  // only A-B are still shown

    // Hand-picked lines stay as picked.
    view->m_showCustomLines = 1;
    view->m_lineSet = {CStarLine(2, 0, 5.0)};
    dialogs.answer = 1.5;
    router.Execute(ID_VIEW_SETEXCLUSIONDISTANCE);
    EXPECT_EQ(view->m_lineSet.size(), 1u);
    EXPECT_EQ(view->m_lineSet[0].m_fromStar, 2);

    // With the filter off the lines are left as they are.
    view->m_showCustomLines = 0;
    view->m_distanceFilter = 0;
    dialogs.answer = 0.5;
    router.Execute(ID_VIEW_SETEXCLUSIONDISTANCE);
    EXPECT_EQ(view->m_lineSet.size(), 1u);
    // The distance is still written, as 5 tenths, even though nothing is rebuilt.
    EXPECT_EQ(px::GetProfileInt("Settings", "DistanceFilterLimit", 0), 5);
}

// A colour command's target is either a COLORREF member of the view, reached through member, or an
// entry of m_classColor chosen by classIndex when member is null. classIndex is -1 for member
// rows.
struct ColorRow {
    int id;
    const char* name;
    COLORREF CParallaxisView::*member;
    int classIndex;
};

// Each row starts its colour at RGB(n, 2n, 3n), so the request can be checked to open on that
// colour, and then answers (10 + n, 20 + n, 30 + n). The chosen colour lands in the target and in
// the keys Color/<name>R, G and B. Seventeen rows of three keys give 51 keys, so no command writes
// any other key.
TEST_F(SettingsCommands, EachColorCommandPicksItsColourAndWritesItsName) {
    const ColorRow rows[] = {
        {ID_COLOR_SETBACKGROUNDCOLOR, "BGColor", &CParallaxisView::m_bgColor, -1},
        {ID_COLOR_SETLINECOLOR, "LineColor", &CParallaxisView::m_lineColor, -1},
        {ID_COLOR_SETNAMECOLOR, "NameColor", &CParallaxisView::m_nameColor, -1},
        {ID_COLOR_SETCOORDCOLOR, "CoordColor", &CParallaxisView::m_coordColor, -1},
        {ID_COLOR_SETALTITUDELINECOLOR, "AltColor", &CParallaxisView::m_altColor, -1},
        {ID_COLOR_SETCLASSOCOLOR, "OColor", nullptr, 0},
        {ID_COLOR_SETCLASSBCOLOR, "BColor", nullptr, 1},
        {ID_COLOR_SETCLASSACOLOR, "AColor", nullptr, 2},
        {ID_COLOR_SETCLASSFCOLOR, "FColor", nullptr, 3},
        {ID_COLOR_SETCLASSGCOLOR, "GColor", nullptr, 4},
        {ID_COLOR_SETCLASSKCOLOR, "KColor", nullptr, 5},
        {ID_COLOR_SETCLASSMCOLOR, "MColor", nullptr, 6},
        {ID_COLOR_SETCLASSXCOLOR, "XColor", nullptr, 7},
        {ID_COLOR_SETXYPLANECOLOR, "PlaneXYColor", &CParallaxisView::m_planeXYColor, -1},
        {ID_COLOR_SETXZPLANECOLOR, "PlaneXZColor", &CParallaxisView::m_planeXZColor, -1},
        {ID_COLOR_SETYZPLANECOLOR, "PlaneYZColor", &CParallaxisView::m_planeYZColor, -1},
        {ID_COLOR_SETAXISCOLOR, "AxisColor", &CParallaxisView::m_axisColor, -1},
    };
    Ready(kFlat, 100, 100);
    int n = 0;
    for (const ColorRow& row : rows) {
        // Rows with a member pointer go through the view object; class rows index m_classColor.
        COLORREF& member =
            row.member ? view.get()->*row.member : view->m_classColor[row.classIndex];
        member = RGB(n, 2 * n, 3 * n);
        const QColor chosen(10 + n, 20 + n, 30 + n);
        CommonDialogCapture capture([&](const px::CommonDialogRequest&) {
            px::CommonDialogAnswer answer;
            answer.accepted = true;
            answer.color = chosen;
            return answer;
        });
        router.Execute(row.id);
        ASSERT_EQ(capture.requests.size(), 1u) << row.name;
        EXPECT_EQ(capture.requests[0].kind, px::CommonDialogKind::Color);
        EXPECT_EQ(capture.requests[0].color, QColor(n, 2 * n, 3 * n)) << row.name;
        EXPECT_EQ(member, RGB(10 + n, 20 + n, 30 + n)) << row.name;
        const QString key = QStringLiteral("Color/") + row.name;
        EXPECT_EQ(px::OpenProfile().value(key + "R").toInt(), 10 + n) << row.name;
        EXPECT_EQ(px::OpenProfile().value(key + "G").toInt(), 20 + n) << row.name;
        EXPECT_EQ(px::OpenProfile().value(key + "B").toInt(), 30 + n) << row.name;
        ++n;
    }
    EXPECT_EQ(px::OpenProfile().allKeys().size(), 17 * 3);
}

// Even when the colour dialog answers Cancel, the current background RGB(1, 2, 3) is written to
// the profile. The image is also repainted with it over the RGB(9, 9, 9) fill.
TEST_F(SettingsCommands, CancelledColourDialogStillWritesAndRedraws) {
    view->m_showLines = 0;
    Ready(kFlat, 50, 50);
    view->m_bgColor = RGB(1, 2, 3);
    view->m_memDC->FillSolidRect(QRect(0, 0, 50, 50), RGB(9, 9, 9));
    CommonDialogCapture capture;  // answers Cancel
    router.Execute(ID_COLOR_SETBACKGROUNDCOLOR);
    EXPECT_EQ(view->m_bgColor, RGB(1, 2, 3));
    EXPECT_EQ(px::GetProfileInt("Color", "BGColorR", -1), 1);
    EXPECT_EQ(px::GetProfileInt("Color", "BGColorG", -1), 2);
    EXPECT_EQ(px::GetProfileInt("Color", "BGColorB", -1), 3);
    EXPECT_EQ(At(1, 1), RGB(1, 2, 3));
}

// px::CustomColors is shared between colour dialogs, so the second dialog sees the value the first
// one put in slot 3. Slot 3 is put back afterwards so that later tests see its old value.
TEST_F(SettingsCommands, CustomColoursCarryFromOneColourDialogToTheNext) {
    Ready(kFlat, 50, 50);
    std::vector<QColor> seen;
    CommonDialogCapture capture([&](const px::CommonDialogRequest&) {
        seen.push_back(px::CustomColors()[3]);
        px::CustomColors()[3] = QColor(200, 100, 50);
        return px::CommonDialogAnswer{};
    });
    const QColor before = px::CustomColors()[3];
    router.Execute(ID_COLOR_SETLINECOLOR);
    router.Execute(ID_COLOR_SETCLASSGCOLOR);
    px::CustomColors()[3] = before;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], QColor(200, 100, 50));
}

// The first reset runs with no answer, so it is declined and writes nothing. Once confirmed, it
// writes all 51 colour keys. Class 5 becomes 0x000080FF, which in COLORREF byte order is red 255,
// green 128, blue 0, and the background becomes black.
TEST_F(SettingsCommands, ResetWritesEveryColourOnlyWhenConfirmed) {
    Ready(kFlat, 50, 50);
    view->m_classColor[5] = RGB(1, 1, 1);
    router.Execute(ID_COLOR_RESETTODEFAULTCOLORS);
    EXPECT_EQ(view->m_classColor[5], RGB(1, 1, 1));
    EXPECT_TRUE(px::OpenProfile().allKeys().isEmpty());

    dialogs.answer = 1;
    router.Execute(ID_COLOR_RESETTODEFAULTCOLORS);
    EXPECT_EQ(view->m_classColor[5], 0x000080FFu);
    EXPECT_EQ(view->m_bgColor, 0u);
    QSettings profile = px::OpenProfile();
    EXPECT_EQ(profile.allKeys().size(), 17 * 3);
    EXPECT_EQ(profile.value("Color/KColorR").toInt(), 255);
    EXPECT_EQ(profile.value("Color/KColorG").toInt(), 128);
    EXPECT_EQ(profile.value("Color/KColorB").toInt(), 0);
    EXPECT_EQ(profile.value("Color/AxisColorG").toInt(), 255);
    EXPECT_EQ(profile.value("Color/BGColorR").toInt(), 0);
}

// The name font dialog opens on the current 8-point font, and the chosen font replaces it with all
// its styles, while the coordinate font and the name colour stay. Names drawn in the 20-point bold
// font cover more pixels than before, which shows the picture was redrawn.
TEST_F(SettingsCommands, FontDialogReplacesTheLabelFontAndTheLabelsFollow) {
    AddStar("Sirius", 0, 0, 0);
    Ready(kFlat, 200, 200);
    view->m_showNames = 1;
    view->RenderImage();
    const int smallInk = CountColor(view->m_nameColor);

    QFont big(QStringLiteral("arial"));
    big.setPointSize(20);
    big.setBold(true);
    big.setItalic(true);
    big.setUnderline(true);
    big.setStrikeOut(true);
    CommonDialogCapture capture([&](const px::CommonDialogRequest& request) {
        px::CommonDialogAnswer answer;
        answer.accepted = true;
        answer.font = big;
        return answer;
    });
    const COLORREF nameColor = view->m_nameColor;
    router.Execute(ID_FONTS_SETNAMEFONT);
    ASSERT_EQ(capture.requests.size(), 1u);
    EXPECT_EQ(capture.requests[0].kind, px::CommonDialogKind::Font);
    EXPECT_EQ(capture.requests[0].font.pointSize(), 8);
    EXPECT_EQ(*view->m_pNameFont, big);
    EXPECT_EQ(view->m_pCoordFont->pointSize(), 8);
    EXPECT_EQ(view->m_nameColor, nameColor);
    // The picture was redrawn with the names in the new font.
    EXPECT_GT(CountColor(view->m_nameColor), smallInk);
}

// A cancelled font dialog is still opened once but leaves the font as it was.
TEST_F(SettingsCommands, CancelledFontDialogKeepsTheFont) {
    Ready(kFlat, 50, 50);
    CommonDialogCapture capture;
    const QFont before = *view->m_pCoordFont;
    router.Execute(ID_FONTS_SETCOORDFONT);
    EXPECT_EQ(capture.requests.size(), 1u);
    EXPECT_EQ(*view->m_pCoordFont, before);
}

struct LimitStateCase {
    int showLines;
    int showCustomLines;
    int state;
};

// The check state is 0 only when lines are on and not hand-picked; in the other three mixes it is
// 2. The command stays enabled in all four.
TEST_F(SettingsCommands, SetTheLimitShowsIndeterminateWhenItsLinesAreNotInUse) {
    const LimitStateCase cases[] = {{1, 0, 0}, {0, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    for (const LimitStateCase& c : cases) {
        view->m_showLines = c.showLines;
        view->m_showCustomLines = c.showCustomLines;
        CCmdUI ui(ID_VIEW_SETTHELIMIT);
        router.DoUpdate(ui, true);
        EXPECT_EQ(ui.m_nCheck, c.state) << c.showLines << c.showCustomLines;
        EXPECT_TRUE(ui.m_bEnabled);
    }
}

// The angle and eye separation commands are disabled in flat mode only.
TEST_F(SettingsCommands, ViewAngleAndEyeSeparationAreDisabledInFlatMode) {
    for (short mode : {kCrossEyed, kWideEyed, kAnaglyph, kFlat}) {
        view->m_viewMode = mode;
        for (int id : {ID_VIEW_SETVIEWANGLE, ID_VIEW_SETEYESEPARATION}) {
            CCmdUI ui(id);
            router.DoUpdate(ui, true);
            EXPECT_EQ(ui.m_bEnabled, mode != kFlat) << id << " in mode " << mode;
        }
        // The others have no update handler and stay enabled.
        for (int id : {ID_VIEW_SETSCALEFACTOR, ID_VIEW_SETCOORDORIGIN, ID_COLOR_SETAXISCOLOR,
                       ID_FONTS_SETNAMEFONT}) {
            CCmdUI ui(id);
            // DoUpdate returns false when no update handler exists for the id, and the command
            // keeps its default enabled state.
            EXPECT_FALSE(router.DoUpdate(ui, true));
            EXPECT_TRUE(ui.m_bEnabled);
        }
    }
}

}  // namespace
