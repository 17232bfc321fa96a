/*
 * Tests the view's command handlers as they are reached through a command map and a router. Each
 * test runs commands with router.Execute and reads item states with DoUpdate, then checks the
 * view's fields, the profile keys under "Settings/", the line set and the render count. The
 * fixture builds a four-star document and initialises the view. It then gives the view a fake spin
 * frame, binds the view's handlers into the map and points the router's view target at that map,
 * so commands and updates reach the view only through the bound map. The profile is cleared before
 * and after each test, so Stored reads -1 for any key a command did not write. IdlePoll's
 * toolbar-control updates of the spin labels are the path by which changed spin positions reach
 * the view.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/CmdUI.h"
#include "platform/CommandRouting.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/view/ViewTestSupport.h"
#include "view/DisplayCommands.h"
#include "view/ViewCommands.h"
#include "view/ViewpointControls.h"

namespace {

// The frame's six spins as plain numbers, clamped to their ranges as the controls clamp.
class FakeSpins : public IViewpointControls {
public:
    // Uses at(), so asking for an id that is not in the map throws std::out_of_range instead of
    // inventing a position.
    int GetSpinPos(int spinId) const override { return m_pos.at(spinId); }
    void SetSpinPos(int spinId, int pos) override {
        // Upper bounds per spin: eye separation 1000, view angle 90, azimuth and polar angle 359,
        // and 999 for the rest (distance and scale). The lower bound is always 0.
        const int upper = spinId == IDC_EYESEPARATION_SPIN                              ? 1000
                          : spinId == IDC_VIEWANGLE_SPIN                                ? 90
                          : spinId == IDC_AZIMUTH_SPIN || spinId == IDC_POLARANGLE_SPIN ? 359
                                                                                        : 999;
        // Clamping here is what the whole-position test relies on: a polar angle that rounds to
        // 360 is stored as 359, and a scale of 1500 is stored as 999.
        m_pos[spinId] = std::clamp(pos, 0, upper);
    }
    // The first IdlePoll in the poller test expects no render, so these starting positions must
    // agree with the values the initialised view already holds.
    std::map<int, int> m_pos = {
        {IDC_AZIMUTH_SPIN, 270}, {IDC_POLARANGLE_SPIN, 0}, {IDC_DISTANCE_SPIN, 6},
        {IDC_SCALE_SPIN, 100},   {IDC_VIEWANGLE_SPIN, 45}, {IDC_EYESEPARATION_SPIN, 5},
    };
};

class ViewCommands : public testing::Test {
protected:
    void SetUp() override {
        // Cleared here and in TearDown, so a key left by one test never reaches Stored in the
        // next.
        Profile().clear();
        // Two close pairs far apart: limit lines and closest-neighbour lines both exist.
        w.AddStar({0.0, 0.0, 0.0}, 4, {1.0, 1.0, 1.0});
        w.AddStar({1.0, 0.0, 0.5}, 0, {2.0, 1.0, 1.0});
        w.AddStar({3.0, 2.5, -1.0}, 6, {-2.0, 3.0, 1.0});
        w.AddStar({3.5, 2.0, -1.0}, 7, {-1.0, 3.0, 1.0});
        // Flat image sizes in these tests follow extent [0] times the scale: 4 x 3 at scale 200
        // gives 800 x 600, and at 50 gives 200 x 150.
        w.doc.m_planeExtent[0] = QSize(4, 3);
        w.doc.m_planeExtent[1] = QSize(5, 4);
        view().OnInitialUpdate();
        view().m_pFrame = &spins;
        // The handlers are bound only after OnInitialUpdate and after the frame is attached. The
        // router reaches them only once the map is set as its view target.
        BindViewCommands(view(), map);
        router.SetTarget(CCommandRouter::kView, &map);
    }
    void TearDown() override { Profile().clear(); }

    // A new QSettings on each call, so every read sees what the commands have written to the same
    // store.
    static QSettings Profile() { return QSettings("Larkspire", "Parallaxis"); }
    // The default of -1 lets a test prove that a command wrote nothing, since the written values
    // are 0 or more.
    static int Stored(const char* key) {
        return Profile().value(QStringLiteral("Settings/") + key, -1).toInt();
    }
    CParallaxisView& view() { return w.view; }

    // The state an item's update handler gives, for a menu item or without a menu.
    CCmdUI Update(int id, bool fromMenu = true) {
        CCmdUI ui(id, fromMenu ? CmdUIKind::MenuItem : CmdUIKind::EnabledTest);
        ui.m_pMenu = fromMenu ? &menu : nullptr;
        router.DoUpdate(ui, true);
        return ui;
    }
    // The menu check state: 1 for on, 0 for off, 2 in the states kSwitches marks, and -1 for radio
    // items that are not current.
    int Check(int id) { return Update(id).m_nCheck; }
    // The text a status pane would show; it is empty where the mode or switches hide that pane.
    QString Pane(int id) {
        CCmdUI ui(id, CmdUIKind::StatusPane);
        router.DoUpdate(ui, false);
        return ui.m_text;
    }
    // Sends one toolbar-control update for each spin label. In the poller test each poll that
    // finds a changed position adopts it and renders once, and a poll with nothing changed renders
    // nothing.
    void IdlePoll() {
        for (int id : {IDC_AZIMUTH_LABEL, IDC_POLARANGLE_LABEL, IDC_DISTANCE_LABEL, IDC_SCALE_LABEL,
                       IDC_VIEWANGLE_LABEL, IDC_EYESEPARATION_LABEL}) {
            CCmdUI ui(id, CmdUIKind::ToolbarControl);
            router.DoUpdate(ui, false);
        }
    }

    ViewWithDoc w;
    FakeSpins spins;
    CCommandMap map;
    CCommandRouter router;
    QMenu menu;
};

// Returns a reference, so a test sets and reads the same field the command toggles.
int& Flag(CParallaxisView& v, int id) {
    switch (id) {
        case ID_VIEW_SHOWNAMES:
            return v.m_showNames;
        case ID_VIEW_SHOWCOORDS:
            return v.m_showCoords;
        case ID_VIEW_SHOWCOORDDECIMALS:
            return v.m_showDecimalCoord;
        case ID_VIEW_SHOWLINES:
            return v.m_showLines;
        case ID_VIEW_LINESWITHINSETLIMIT:
            return v.m_showLineLimit;
        case ID_VIEW_LINESTOCLOSESTNEIGHBOR:
            return v.m_showLineClosest;
        case ID_VIEW_SHOWXYZAXIS:
            return v.m_showXYZAxis;
        case ID_VIEW_SHOWXYPLANE:
            return v.m_showXYPlane;
        case ID_VIEW_SHOWXZPLANE:
            return v.m_showXZPlane;
        case ID_VIEW_SHOWYZPLANE:
            return v.m_showYZPlane;
        case ID_VIEW_ALTITUDEFROMXYPLANE:
            return v.m_showLineAltXY;
        case ID_VIEW_LINESHADOWONXYPLANE:
            return v.m_showLineShadow;
        case ID_VIEW_RADIALSONXYPLANE:
            return v.m_showRadials;
        case ID_VIEW_LABELLINELENGTHS:
            return v.m_labelLineLength;
        case ID_VIEW_EXCLUDESTARSTOODISTANT:
            return v.m_distanceFilter;
        default:
            // Class ids are mapped by their offset from ID_VIEW_CLASSO, so this relies on the
            // class ids following CLASSO consecutively in m_showClass order. Any id outside this
            // table lands here too.
            return v.m_showClass[id - ID_VIEW_CLASSO];
    }
}

// A switch as the user meets it: its key, whether it rebuilds the lines, and whether its
// items show 2 with the lines off, with custom lines on and in the flat mode.
struct SwitchCase {
    // The command id, both executed and updated.
    int id;
    // The profile key under "Settings/" that the command writes the new value to.
    const char* key;
    // Whether executing replaces the line set, which is detected through kMarker.
    bool rebuilds;
    // The three expected-2 columns are each checked alone, with the other two conditions at their
    // normal values: lines on, custom lines off, and a 3D mode.
    bool twoLinesOff;
    bool twoCustom;
    bool twoFlat;
};

// clang-format off
const SwitchCase kSwitches[] = {
    {ID_VIEW_SHOWNAMES,              "ShowNames",        false, false, false, false},
    {ID_VIEW_SHOWCOORDS,             "ShowCoords",       false, false, false, false},
    {ID_VIEW_SHOWCOORDDECIMALS,      "ShowDecimalCoord", false, false, false, false},
    {ID_VIEW_SHOWLINES,              "ShowLines",        false, false, false, false},
    {ID_VIEW_LINESWITHINSETLIMIT,    "ShowLineLimit",    true,  true,  true,  false},
    {ID_VIEW_LINESTOCLOSESTNEIGHBOR, "ShowLineClosest",  true,  true,  true,  false},
    {ID_VIEW_SHOWXYZAXIS,            "ShowXYZAxis",      false, true,  false, false},
    {ID_VIEW_SHOWXYPLANE,            "ShowXYPlane",      true,  true,  false, false},
    {ID_VIEW_SHOWXZPLANE,            "ShowXZPlane",      true,  true,  false, true},
    {ID_VIEW_SHOWYZPLANE,            "ShowYZPlane",      true,  true,  false, true},
    {ID_VIEW_ALTITUDEFROMXYPLANE,    "ShowLineAltXY",    false, true,  false, true},
    {ID_VIEW_LINESHADOWONXYPLANE,    "ShowLineShadow",   true,  true,  false, true},
    {ID_VIEW_RADIALSONXYPLANE,       "ShowRadials",      true,  true,  false, true},
    {ID_VIEW_LABELLINELENGTHS,       "LabelLineLength",  false, false, false, false},
    {ID_VIEW_EXCLUDESTARSTOODISTANT, "DistanceFilter",   true,  false, false, false},
    {ID_VIEW_CLASSO,                 "ShowClassO",       true,  false, false, false},
    {ID_VIEW_CLASSB,                 "ShowClassB",       true,  false, false, false},
    {ID_VIEW_CLASSA,                 "ShowClassA",       true,  false, false, false},
    {ID_VIEW_CLASSF,                 "ShowClassF",       true,  false, false, false},
    {ID_VIEW_CLASSG,                 "ShowClassG",       true,  false, false, false},
    {ID_VIEW_CLASSK,                 "ShowClassK",       true,  false, false, false},
    {ID_VIEW_CLASSM,                 "ShowClassM",       true,  false, false, false},
    {ID_VIEW_CLASSUNKNOWN,           "ShowClassX",       true,  false, false, false},
};
// clang-format on

// A line no rebuild makes: gone after a rebuild, kept otherwise.
const CStarLine kMarker(0, 0, -1.0);

}  // namespace

TEST_F(ViewCommands, EverySwitchTogglesWritesRebuildsAsItShouldAndShowsItsState) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.key);
        // Starting from 5 as well as 0 shows that any nonzero value counts as on: 5 toggles to 0,
        // not to 4 or -5.
        for (int before : {0, 5}) {
            Flag(view(), c.id) = before;
            // The marker is put back before every command, so each execution is judged on its own
            // rebuild.
            view().m_lineSet.assign(1, kMarker);
            const int renders = view().m_renderCount;
            ASSERT_TRUE(router.Execute(c.id));
            // For example, before = 5 gives after = 0, and before = 0 gives after = 1. Both the
            // field and the profile must hold that value.
            const int after = before ? 0 : 1;
            EXPECT_EQ(Flag(view(), c.id), after);
            EXPECT_EQ(Stored(c.key), after);
            const bool markerKept = view().m_lineSet.size() == 1 && view().m_lineSet[0] == kMarker;
            EXPECT_EQ(markerKept, !c.rebuilds);
            // Every switch renders exactly once, whether or not it rebuilds.
            EXPECT_EQ(view().m_renderCount, renders + 1);
        }
        Flag(view(), c.id) = 1;
        // Cross-eyed, so the flat column's 2s cannot show while the plain on and off states are
        // checked.
        view().m_viewMode = kCrossEyed;
        EXPECT_EQ(Check(c.id), 1);
        Flag(view(), c.id) = 0;
        EXPECT_EQ(Check(c.id), 0);

        // The show-lines switch is skipped because clearing m_showLines would be setting its own
        // flag.
        if (c.id != ID_VIEW_SHOWLINES) {
            view().m_showLines = 0;
            EXPECT_EQ(Check(c.id), c.twoLinesOff ? 2 : 0) << "lines off";
            view().m_showLines = 1;
        }
        view().m_showCustomLines = 1;
        // Custom lines are checked in cross-eyed mode with the lines on, apart from the other two
        // conditions.
        EXPECT_EQ(Check(c.id), c.twoCustom ? 2 : 0) << "custom on";
        view().m_showCustomLines = 0;
        // Flat is checked with custom lines off and the lines on.
        view().m_viewMode = kFlat;
        EXPECT_EQ(Check(c.id), c.twoFlat ? 2 : 0) << "flat";
        // Restores the lines for the next switch, whose Flag reset and cross-eyed mode come before
        // its checks.
        view().m_showLines = 1;
    }
}

// All or nothing: a switch whose lines cannot be held stays as it was, unwritten, the lines
// kept and the picture not redrawn; one message says so.
TEST_F(ViewCommands, ASwitchWhoseLinesCannotBeHeldStaysAsItWas) {
    // Four stars give 6 pairs, and a limit of 10000 takes in all of them.
    view().m_lineLimit = 10000.0;  // every one of the 6 pairs
    for (const int id : {ID_VIEW_LINESWITHINSETLIMIT, ID_VIEW_SHOWXYPLANE, ID_VIEW_CLASSO}) {
        SCOPED_TRACE(id);
        // Limit lines are on for the other two switches, so their rebuilds would include all 6
        // pairs. For the limit switch itself they start off, so executing it turns them on.
        view().m_showLineLimit = id != ID_VIEW_LINESWITHINSETLIMIT;
        const int before = Flag(view(), id);
        view().m_lineSet.assign(1, kMarker);
        const int renders = view().m_renderCount;
        // Each cap lies below the number of lines the change would produce, so the rebuild cannot
        // be held and the whole command must leave everything as it was.
        const HeldLinesScope scope(id == ID_VIEW_CLASSO ? 2 : 5);
        ReportCapture reports;
        ASSERT_TRUE(router.Execute(id));
        EXPECT_EQ(reports.messages.size(), 1u);
        EXPECT_EQ(Flag(view(), id), before);
        // FindDisplayCommand gives the same key the command would write, and -1 proves it was not
        // written.
        EXPECT_EQ(Stored(FindDisplayCommand(id)->key), -1);
        EXPECT_EQ(view().m_lineSet, std::vector<CStarLine>{kMarker});
        EXPECT_EQ(view().m_renderCount, renders);
    }
}

TEST_F(ViewCommands, ShowLinesOffGivesTheNineItemsTwoAndOnGivesThemBack) {
    // Anaglyph, so none of the nine items is held at 2 by flat mode.
    view().m_viewMode = kAnaglyph;
    const int nine[] = {ID_VIEW_LINESWITHINSETLIMIT, ID_VIEW_LINESTOCLOSESTNEIGHBOR,
                        ID_VIEW_SHOWXYZAXIS,         ID_VIEW_SHOWXYPLANE,
                        ID_VIEW_SHOWXZPLANE,         ID_VIEW_SHOWYZPLANE,
                        ID_VIEW_ALTITUDEFROMXYPLANE, ID_VIEW_LINESHADOWONXYPLANE,
                        ID_VIEW_RADIALSONXYPLANE};
    // Each item's own state is saved first, so turning the lines back on must restore these values
    // rather than set every item to 1.
    std::map<int, int> own;
    for (int id : nine) {
        own[id] = Check(id);
    }
    router.Execute(ID_VIEW_SHOWLINES);
    for (int id : nine) {
        EXPECT_EQ(Check(id), 2) << id;
    }
    // The names switch does not depend on the lines and keeps its own state.
    EXPECT_EQ(Check(ID_VIEW_SHOWNAMES), 1);
    router.Execute(ID_VIEW_SHOWLINES);
    for (int id : nine) {
        EXPECT_EQ(Check(id), own[id]) << id;
    }
}

TEST_F(ViewCommands, WithCustomLinesOnlyTheTwoAutomaticSwitchesRefillTheSet) {
    // With custom lines on, a rebuilding switch other than the two automatic ones empties the set
    // instead of refilling it.
    view().m_showCustomLines = 1;
    // A line between stars 0 and 3 that no automatic rule produced.
    view().m_lineSet = {CStarLine(0, 3, 5.0)};  // hand-picked
    router.Execute(ID_VIEW_SHOWXZPLANE);
    EXPECT_TRUE(view().m_lineSet.empty());
    router.Execute(ID_VIEW_LINESTOCLOSESTNEIGHBOR);
    EXPECT_FALSE(view().m_lineSet.empty());
    // The closest-neighbour item still shows 2 while custom lines are on, as its twoCustom column
    // says.
    EXPECT_EQ(Check(ID_VIEW_LINESTOCLOSESTNEIGHBOR), 2);
}

TEST_F(ViewCommands, RadioGroupsMarkTheCurrentChoiceOnlyForAMenu) {
    struct Group {
        int first;
        int last;
        int current;
    };
    // The current choices: wide-eyed mode, galactic coordinates (type 1) and crosshairs (bitmap
    // stars off).
    view().m_viewMode = kWideEyed;
    view().m_coordType = 1;
    view().m_showBitmapStars = 0;
    for (const Group& g :
         {Group{ID_VIEW_FLATVIEW, ID_VIEW_ANAGLYPHVIEW, ID_VIEW_WIDEEYEDVIEW},
          Group{ID_VIEW_EQUATORIALCOORDS, ID_VIEW_GALACTICCOORDS, ID_VIEW_GALACTICCOORDS},
          Group{ID_VIEW_PICTURES, ID_VIEW_CROSSHAIRS, ID_VIEW_CROSSHAIRS}}) {
        // Walks each group from first to last id, which assumes each group's ids are consecutive.
        for (int id = g.first; id <= g.last; ++id) {
            const CCmdUI fromMenu = Update(id, true);
            EXPECT_EQ(fromMenu.m_bRadio, id == g.current) << id;
            // A menu item that is not current is given -1, not 0.
            EXPECT_EQ(fromMenu.m_nCheck, id == g.current ? 1 : -1) << id;
            const CCmdUI test = Update(id, false);
            // Without a menu no check is set and every choice stays enabled, so a command from a
            // menu passes its enabled test.
            EXPECT_EQ(test.m_nCheck, -1) << id;
            EXPECT_TRUE(test.m_bEnabled) << id;
        }
    }
    // A choice from the menu passes its enabled test and runs.
    EXPECT_TRUE(router.Execute(ID_VIEW_PICTURES));
    EXPECT_EQ(view().m_showBitmapStars, 1);
    EXPECT_EQ(Stored("ShowBitmapStars"), 1);
    EXPECT_TRUE(router.Execute(ID_VIEW_CROSSHAIRS));
    EXPECT_EQ(view().m_showBitmapStars, 0);
    EXPECT_EQ(Stored("ShowBitmapStars"), 0);
}

TEST_F(ViewCommands, ModeBarButtonsAreCheckedForTheCurrentChoice) {
    // The unused button is paired with mode -1 below, which no mode matches, so it is always
    // expected unchecked.
    const int buttons[] = {ID_MODEBAR_FLAT, ID_MODEBAR_UNUSED, ID_MODEBAR_CROSSEYED,
                           ID_MODEBAR_WIDEEYED, ID_MODEBAR_ANAGLYPH};
    const int modes[] = {kFlat, -1, kCrossEyed, kWideEyed, kAnaglyph};
    for (short mode : {kCrossEyed, kWideEyed, kAnaglyph, kFlat}) {
        view().m_viewMode = mode;
        for (int b = 0; b < 5; ++b) {
            // The mode-bar buttons are updated without a menu, yet they are checked 1 or 0. Radio
            // items updated the same way get -1.
            EXPECT_EQ(Update(buttons[b], false).m_nCheck, modes[b] == mode ? 1 : 0) << buttons[b];
        }
    }
    view().m_coordType = 1;
    EXPECT_EQ(Update(ID_MODEBAR_EQUATORIAL, false).m_nCheck, 0);
    EXPECT_EQ(Update(ID_MODEBAR_GALACTIC, false).m_nCheck, 1);
}

TEST_F(ViewCommands, DisplayModeResizesOnlyIntoOrOutOfFlatAndSetsTheScaleSpin) {
    // Index 0 holds the 3D scale (100) and index 1 the flat scale (200). The scale spin must show
    // the one for the new mode.
    view().m_scale[0] = 100.0;
    view().m_scale[1] = 200.0;
    struct Step {
        int id;
        short mode;
        bool resizes;
        int spin;
    };
    const Step steps[] = {
        {ID_VIEW_CROSSEYEDVIEW, kCrossEyed, true, 100},  // out of flat
        {ID_MODEBAR_ANAGLYPH, kAnaglyph, false, 100},
        {ID_VIEW_WIDEEYEDVIEW, kWideEyed, false, 100},
        {ID_MODEBAR_WIDEEYED, kWideEyed, false, 100},  // the current mode again
        {ID_MODEBAR_FLAT, kFlat, true, 200},           // into flat
        {ID_VIEW_FLATVIEW, kFlat, true, 200},          // flat again re-creates the image
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        // Removing the key first proves that each step writes it, even when the mode does not
        // change.
        Profile().remove("Settings/ViewMode");
        const QSize before = view().m_imageRect.size();
        const int renders = view().m_renderCount;
        ASSERT_TRUE(router.Execute(s.id));
        EXPECT_EQ(view().m_viewMode, s.mode);
        EXPECT_EQ(view().m_scaleIndex, s.mode == kFlat ? 1 : 0);
        EXPECT_EQ(Stored("ViewMode"), s.mode);
        EXPECT_EQ(spins.m_pos[IDC_SCALE_SPIN], s.spin);
        // A new image renders itself once before the command's own render.
        EXPECT_EQ(view().m_renderCount - renders, s.resizes ? 2 : 1);
        if (!s.resizes) {
            EXPECT_EQ(view().m_imageRect.size(), before);
        }
    }
    // The map at 200: plane extent 4 x 3 units.
    EXPECT_EQ(view().m_imageRect.size(), QSize(800, 600));
    EXPECT_EQ(Pane(ID_INDICATOR_SCALE), QStringLiteral("Scale: 200"));
}

TEST_F(ViewCommands, CoordinateTypeResetsTheOriginAndTheFilterAndFollowsWithAxesAndDistances) {
    // Equatorial appears twice in a row, so choosing the current type again must still reset
    // everything.
    for (int id : {ID_VIEW_GALACTICCOORDS, ID_MODEBAR_EQUATORIAL, ID_MODEBAR_EQUATORIAL,
                   ID_VIEW_GALACTICCOORDS}) {
        SCOPED_TRACE(id);
        const int type = id == ID_VIEW_GALACTICCOORDS || id == ID_MODEBAR_GALACTIC ? 1 : 0;
        // Moves the origin and recomputes the distances and axes from it before each command, so
        // the reset has something to undo.
        view().m_origin = {2.0, 1.0, 0.5};
        view().ComputeOriginDistances();
        view().ComputeAxisEnds();
        view().m_distanceFilter = 1;
        view().m_lineSet.assign(1, kMarker);
        ASSERT_TRUE(router.Execute(id));
        EXPECT_EQ(view().m_coordType, type);
        EXPECT_EQ(Stored("CoordType"), type);
        EXPECT_EQ(view().m_origin.x, 0.0);
        EXPECT_EQ(view().m_origin.y, 0.0);
        EXPECT_EQ(view().m_origin.z, 0.0);
        EXPECT_EQ(view().m_distanceFilter, 0);
        EXPECT_EQ(Stored("DistanceFilter"), 0);
        // The coordinate change resets the origin and filter but does not rebuild the lines.
        EXPECT_EQ(view().m_lineSet.size(), 1u);  // not rebuilt
        for (int i = 0; i < w.doc.GetStarCount(); ++i) {
            const Vector3& p = w.doc.GetStarPosition(i, type);
            // Each distance is the length of the star's position in the chosen type, as measured
            // from the reset origin at zero. For example, (3, 4, 0) gives 5.
            EXPECT_DOUBLE_EQ(w.doc.GetStarDistance(i),
                             std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
        }
        // The axes pass through the reset origin again.
        CParallaxisView fresh;
        fresh.SetDocument(&w.doc);
        fresh.m_coordType = view().m_coordType;
        fresh.ComputeAxisEnds();
        for (int axis = 0; axis < 3; ++axis) {
            for (int end = 0; end < 2; ++end) {
                EXPECT_EQ(view().m_axisEnd[axis][end][type].x, fresh.m_axisEnd[axis][end][type].x);
                EXPECT_EQ(view().m_axisEnd[axis][end][type].y, fresh.m_axisEnd[axis][end][type].y);
                EXPECT_EQ(view().m_axisEnd[axis][end][type].z, fresh.m_axisEnd[axis][end][type].z);
            }
        }
    }
}

TEST_F(ViewCommands, TheTwoAltitudeItemsWithoutHandlersAreDisabled) {
    // These two items are disabled, while the XY altitude item, which has a handler, stays
    // enabled.
    EXPECT_FALSE(Update(ID_VIEW_ALTITUDEFROMXZPLANE).m_bEnabled);
    EXPECT_FALSE(Update(ID_VIEW_ALTITUDEFROMYZPLANE).m_bEnabled);
    EXPECT_TRUE(Update(ID_VIEW_ALTITUDEFROMXYPLANE).m_bEnabled);
}

TEST_F(ViewCommands, PollersAdoptChangedSpinsAndAPollWithoutChangeRendersNothing) {
    view().m_viewMode = kAnaglyph;
    // Scale index 0, so the scale spin's value is expected in m_scale[0].
    view().m_scaleIndex = 0;
    int renders = view().m_renderCount;
    IdlePoll();
    EXPECT_EQ(view().m_renderCount, renders) << "start-up values";

    struct Case {
        int spin;
        int pos;
        double (*value)(const CParallaxisView&);
        double expected;
    };
    // Angles turn degrees into radians (29 degrees gives 29 x 0.017453293). Eye separation is in
    // tenths (7 gives 0.7). A view angle of 0 is the edge case where the focal factor must stay
    // finite.
    const Case cases[] = {
        {IDC_AZIMUTH_SPIN, 29, [](const CParallaxisView& v) { return v.m_azimuth; },
         29 * 0.017453293},
        {IDC_POLARANGLE_SPIN, 30, [](const CParallaxisView& v) { return v.m_polarAngle; },
         30 * 0.017453293},
        {IDC_DISTANCE_SPIN, 9, [](const CParallaxisView& v) { return v.m_distance; }, 9.0},
        {IDC_SCALE_SPIN, 150, [](const CParallaxisView& v) { return v.m_scale[0]; }, 150.0},
        {IDC_EYESEPARATION_SPIN, 7, [](const CParallaxisView& v) { return v.m_eyeOffset; }, 0.7},
        {IDC_VIEWANGLE_SPIN, 60, [](const CParallaxisView& v) { return v.m_viewAngle; }, 60.0},
        {IDC_VIEWANGLE_SPIN, 0, [](const CParallaxisView& v) { return v.m_viewAngle; }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        const Vector3 eyeBefore = view().m_eye[0];
        spins.m_pos[c.spin] = c.pos;
        renders = view().m_renderCount;
        IdlePoll();
        // Exact equality, so the view must compute each value by the same product as the table.
        EXPECT_EQ(c.value(view()), c.expected);
        EXPECT_EQ(view().m_renderCount, renders + 1);
        EXPECT_TRUE(std::isfinite(view().m_focalFactor));
        // The view angle re-projects without moving the eyes; the others move them.
        const bool eyesMoved = view().m_eye[0].x != eyeBefore.x ||
                               view().m_eye[0].y != eyeBefore.y || view().m_eye[0].z != eyeBefore.z;
        // Only the view angle is asserted to leave the eyes where they were.
        if (c.spin == IDC_VIEWANGLE_SPIN) {
            EXPECT_FALSE(eyesMoved);
        }
        // A second poll with the same positions must not render again.
        IdlePoll();
        EXPECT_EQ(view().m_renderCount, renders + 1) << "no change the second time";
    }
    // The separation pane shows ten times the offset: 0.7 prints as 7.0.
    EXPECT_EQ(Pane(ID_INDICATOR_SEP), QStringLiteral("Sep: 7.0"));
    EXPECT_DOUBLE_EQ(view().m_viewAngleRad, 0.0);
}

TEST_F(ViewCommands, TheScaleSpinResizesTheImageOnlyInFlatMode) {
    for (short mode : {kFlat, kCrossEyed}) {
        SCOPED_TRACE(mode);
        // Calls the display-mode handler directly, so each pass starts in a known mode.
        view().OnSetDisplayMode(mode == kFlat ? ID_VIEW_FLATVIEW : ID_VIEW_CROSSEYEDVIEW);
        const QSize before = view().m_imageRect.size();
        const int renders = view().m_renderCount;
        // 4 x 3 units at scale 50 gives 200 x 150 pixels in flat mode. In cross-eyed mode the size
        // is unchanged and there is a single render.
        spins.m_pos[IDC_SCALE_SPIN] = 50;
        IdlePoll();
        EXPECT_EQ(view().m_scale[view().m_scaleIndex], 50.0);
        EXPECT_EQ(view().m_renderCount - renders, mode == kFlat ? 2 : 1);
        if (mode == kFlat) {
            EXPECT_EQ(view().m_imageRect.size(), QSize(200, 150));
        } else {
            EXPECT_EQ(view().m_imageRect.size(), before);
        }
    }
}

TEST_F(ViewCommands, SpinsAreEnabledByModeAndPanesShowTheirTexts) {
    struct Case {
        short mode;
        short coordType;
        const char* coord;
        const char* modeText;
        const char* angle;
        const char* sep;
        const char* eye;
    };
    // The starting eye centre is the viewpoint's: at azimuth 270 its y is -1 x 0.
    const Case cases[] = {
        {kCrossEyed, 0, "EQUITORIAL", "Cross-Eyed", "Angle: 45", "Sep: 5.0", "Eye: 0.0/-0.0/6.0"},
        {kWideEyed, 1, "GALACTIC", "Wide-Eyed", "Angle: 45", "Sep: 5.0", "Eye: 0.0/-0.0/6.0"},
        {kAnaglyph, 0, "EQUITORIAL", "Anaglyph", "Angle: 45", "Sep: 5.0", "Eye: 0.0/-0.0/6.0"},
        {kFlat, 1, "GALACTIC", "No 3D", "", "", ""},
        {7, 4, "none", "none", "Angle: 45", "Sep: 5.0", "Eye: 0.0/-0.0/6.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeText);
        view().m_viewMode = c.mode;
        view().m_coordType = c.coordType;
        EXPECT_EQ(Pane(ID_INDICATOR_COORDTYPE), QString::fromLatin1(c.coord));
        EXPECT_EQ(Pane(ID_INDICATOR_MODE), QString::fromLatin1(c.modeText));
        EXPECT_EQ(Pane(ID_INDICATOR_ANGLE), QString::fromLatin1(c.angle));
        EXPECT_EQ(Pane(ID_INDICATOR_SEP), QString::fromLatin1(c.sep));
        EXPECT_EQ(Pane(ID_INDICATOR_EYE), QString::fromLatin1(c.eye));
        // The scale pane reads the same in every mode.
        EXPECT_EQ(Pane(ID_INDICATOR_SCALE), QStringLiteral("Scale: 100"));
        for (int spin : {IDC_AZIMUTH_SPIN, IDC_POLARANGLE_SPIN, IDC_DISTANCE_SPIN,
                         IDC_VIEWANGLE_SPIN, IDC_EYESEPARATION_SPIN}) {
            CCmdUI ui(spin, CmdUIKind::ToolbarControl);
            router.DoUpdate(ui, false);
            EXPECT_EQ(ui.m_bEnabled, c.mode != kFlat) << spin;
        }
        // The scale spin is the only one that stays enabled in flat mode.
        CCmdUI scale(IDC_SCALE_SPIN, CmdUIKind::ToolbarControl);
        router.DoUpdate(scale, false);
        EXPECT_TRUE(scale.m_bEnabled);
    }
    view().m_viewMode = kFlat;
    view().m_coordType = 0;

    struct LimitCase {
        int showLineLimit;
        int showLines;
        const char* text;
    };
    view().m_lineLimit = 2.0;
    for (const LimitCase& c :
         {LimitCase{1, 1, "Lim: 2.0"}, LimitCase{1, 0, ""}, LimitCase{0, 1, ""}}) {
        view().m_showLineLimit = c.showLineLimit;
        view().m_showLines = c.showLines;
        EXPECT_EQ(Pane(ID_INDICATOR_LIMIT), QString::fromLatin1(c.text));
    }
}

// The panes print as C's printf does: a negative value that rounds to zero keeps its sign,
// and an exact binary half rounds to even, the same before and after the limit's round trip
// through the profile.
TEST_F(ViewCommands, PaneTextsAreWhatPrintfMakesOfTheValues) {
    struct Case {
        const char* what;
        int azimuth;
        int polar;
        double limit;
        int pane;
        const char* text;
    };
    // 2.25 is an exact binary half, so it rounds to even and gives 2.2. The double nearest 2.35
    // lies just above it, so it gives 2.4.
    const Case cases[] = {
        {"eye at azimuth 271, polar 0", 271, 0, 2.0, ID_INDICATOR_EYE, "Eye: 0.0/-0.0/6.0"},
        {"eye at azimuth 270, polar 359", 270, 359, 2.0, ID_INDICATOR_EYE, "Eye: -0.0/0.1/6.0"},
        {"a limit of 2.25", 270, 0, 2.25, ID_INDICATOR_LIMIT, "Lim: 2.2"},
        {"a limit of 2.35", 270, 0, 2.35, ID_INDICATOR_LIMIT, "Lim: 2.4"},
    };
    view().m_viewMode = kCrossEyed;
    view().m_showLineLimit = 1;
    view().m_showLines = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spins.m_pos[IDC_AZIMUTH_SPIN] = c.azimuth;
        spins.m_pos[IDC_POLARANGLE_SPIN] = c.polar;
        // The poll adopts the case's azimuth and polar angle, which moves the eye the pane prints.
        IdlePoll();
        // Set after the poll, so the limit shown is the case's own value.
        view().m_lineLimit = c.limit;
        EXPECT_EQ(Pane(c.pane), QString::fromLatin1(c.text));
    }

    // A limit of 2.25 is stored as 22 tenths; the next start shows the same text.
    view().m_lineLimit = 2.25;
    const QString before = Pane(ID_INDICATOR_LIMIT);
    // 2.25 stored in tenths becomes 22, so the next start reads 2.2 and must print the same text.
    px::WriteProfileTenths("Settings", QStringLiteral("LineLimit"), view().m_lineLimit);
    px::WriteProfileInt("Settings", "ShowLineLimit", 1);
    px::WriteProfileInt("Settings", "ShowLines", 1);
    // A second view and router built after the profile writes stand for the next start. Its limit
    // pane must match the text shown before.
    ViewWithDoc restarted;
    CCommandMap restartedMap;
    BindViewCommands(restarted.view, restartedMap);
    CCommandRouter restartedRouter;
    restartedRouter.SetTarget(CCommandRouter::kView, &restartedMap);
    CCmdUI ui(ID_INDICATOR_LIMIT, CmdUIKind::StatusPane);
    restartedRouter.DoUpdate(ui, false);
    EXPECT_EQ(before, QStringLiteral("Lim: 2.2"));
    EXPECT_EQ(ui.m_text, before);
}

TEST_F(ViewCommands, SpinsFollowTheViewsValuesAsWholePositions) {
    // 100.6 degrees in radians gives spin position 101.
    view().m_azimuth = 100.6 * 0.017453293;
    view().m_polarAngle = 359.6 * 0.017453293;
    // The expected positions show that 6.5 gives 6 and 0.25 gives 2 (tenths), while the angles
    // round to the nearest degree.
    view().m_distance = 6.5;
    view().m_scale[view().m_scaleIndex] = 1500.0;
    view().SetViewAngle(60.0);
    view().m_eyeOffset = 0.25;
    view().SetViewpointControls();
    EXPECT_EQ(spins.m_pos[IDC_AZIMUTH_SPIN], 101);
    EXPECT_EQ(spins.m_pos[IDC_POLARANGLE_SPIN], 359);  // 360 clamps to the range
    EXPECT_EQ(spins.m_pos[IDC_DISTANCE_SPIN], 6);
    // A scale of 1500 is beyond the fake spin's 999 and clamps there.
    EXPECT_EQ(spins.m_pos[IDC_SCALE_SPIN], 999);
    EXPECT_EQ(spins.m_pos[IDC_VIEWANGLE_SPIN], 60);
    EXPECT_EQ(spins.m_pos[IDC_EYESEPARATION_SPIN], 2);
}

TEST_F(ViewCommands, SuspendAndRestoreDetailKeepTheThreeSwitchesQuietly) {
    view().m_showNames = 1;
    view().m_showLines = 0;
    view().m_showCoords = 1;
    const int renders = view().m_renderCount;
    // Suspend zeroes all three switches, whatever they held.
    view().SuspendDetail();
    EXPECT_EQ(view().m_showNames + view().m_showLines + view().m_showCoords, 0);
    view().RestoreDetail();
    EXPECT_EQ(view().m_showNames, 1);
    EXPECT_EQ(view().m_showLines, 0);
    EXPECT_EQ(view().m_showCoords, 1);
    // Neither call renders or writes the profile, and restore gives back exactly the values held
    // before, including the one that was already off.
    EXPECT_EQ(view().m_renderCount, renders);
    EXPECT_EQ(Stored("ShowNames"), -1);
}
