/*
 * Checks, once per saved-settings case, that the star list named on the command line at start-up
 * is drawn as a list opened later is drawn. SetUp writes the case's pairs under the profile's
 * "Settings/" group before the body starts the program, and TearDown removes that whole group so
 * no case leaks into the next. The body snapshots the view with Capture and redraws it from
 * freshly computed eyes and projection to compare pictures. It then opens a second file and
 * compares lines and per-star visibility with the start-up snapshot.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include <QCoreApplication>
#include <QImage>
#include <QSettings>
#include <algorithm>
#include <utility>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "shell/MainFrm.h"
#include "shell/ParallaxisApp.h"
#include "tests/fixtures/CommonDialogCapture.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/shell/ShellFixture.h"
#include "view/ParallaxisView.h"

namespace {

// Snapshot of what the view shows: the picture, each line as its (from, to) star indices, one
// visibility flag per document star in index order, and the size of the first projected-star list.
struct Drawn {
    QImage image;
    std::vector<std::pair<int, int>> lines;
    std::vector<int> shown;
    size_t projected = 0;
};

// The whole picture as the view would show it now.
QImage Whole(CParallaxisView& view) {
    QImage image;
    view.RenderImagePart(view.m_imageRect, image);
    return image;
}

Drawn Capture(CParallaxisView& view) {
    Drawn d;
    d.image = Whole(view);
    for (const CStarLine& line : view.m_lineSet) {
        d.lines.emplace_back(line.m_fromStar, line.m_toStar);
    }
    for (int i = 0; i < view.GetDocument()->GetStarCount(); ++i) {
        d.shown.push_back(view.IsStarShown(i));
    }
    // Only list 0 of m_projectedStars is counted; after a full projection the test expects it to
    // hold one entry per star.
    d.projected = view.m_projectedStars[0].size();
    return d;
}

struct StartupCase {
    const char* what;
    std::vector<std::pair<const char*, int>> settings;
};

// Lets gtest print a case by its label in failure output instead of as raw bytes.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.what;
}

class StartupDrawing : public testing::TestWithParam<StartupCase> {
protected:
    void SetUp() override {
        QSettings profile(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"));
        // Written before the body calls InitInstance, so the program reads them at start-up; the
        // QSettings object writes them out when it goes out of scope at the end of SetUp.
        for (const auto& [key, value] : GetParam().settings) {
            profile.setValue(QStringLiteral("Settings/") + key, value);
        }
    }
    void TearDown() override {
        QSettings(QStringLiteral("Larkspire"), QStringLiteral("Parallaxis"))
            .remove(QStringLiteral("Settings"));
    }
};

}  // namespace

// The file named at start-up is drawn as a later Load Star List draws it: stars projected and
// drawn in the stereo modes, saved line switches building lines, a saved distance filter
// hiding stars.
TEST_P(StartupDrawing, TheStartupFileIsDrawnAsALaterLoadDrawsIt) {
    StarFiles files;
    const QString first = files.Make(QStringLiteral("first.str"));
    const QString later = files.Make(QStringLiteral("later.str"));
    CParallaxisApp app;
    CommonDialogCapture dialogs;
    ReportCapture capture;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-Embedding"), first}));
    CParallaxisView& view = *app.GetMainFrame()->GetView();
    const Drawn atStart = Capture(view);
    const int n = view.GetDocument()->GetStarCount();
    ASSERT_GT(n, 10);
    EXPECT_EQ(atStart.projected, size_t(n));

    // The first picture is the stars as projected from the viewpoint the view starts with.
    ASSERT_FALSE(atStart.image.isNull());
    // Recomputing eyes and projection and redrawing from scratch gives the reference; a start-up
    // picture drawn from stale eye positions or an earlier projection would differ.
    view.ComputeEyePositions();
    view.RecomputeProjection();
    view.RenderImage();
    EXPECT_TRUE(atStart.image == Whole(view)) << GetParam().what;

    ASSERT_NE(app.OpenDocumentFile(later), nullptr);
    EXPECT_TRUE(dialogs.requests.empty());
    const Drawn afterLoad = Capture(view);
    EXPECT_EQ(atStart.lines, afterLoad.lines);
    EXPECT_EQ(atStart.shown, afterLoad.shown);
    EXPECT_EQ(afterLoad.projected, size_t(n));

    const StartupCase& c = GetParam();
    for (const auto& [key, value] : c.settings) {
        // Only the line-building switches are expected to leave lines at start-up.
        if (QLatin1String(key) == QLatin1String("ShowLineLimit") ||
            QLatin1String(key) == QLatin1String("ShowLineClosest")) {
            EXPECT_FALSE(atStart.lines.empty()) << key;
        }
        if (QLatin1String(key) == QLatin1String("DistanceFilter")) {
            // Flags are kept as ints, so counting 1s counts visible stars; the filter must hide
            // some stars but not all.
            const auto shown = std::count(atStart.shown.begin(), atStart.shown.end(), 1);
            EXPECT_LT(shown, n);
            EXPECT_GT(shown, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavedSettings, StartupDrawing,
    testing::Values(StartupCase{"cross-eyed", {{"ViewMode", 0}}},
                    StartupCase{"wide-eyed", {{"ViewMode", 1}}},
                    StartupCase{"anaglyph", {{"ViewMode", 2}}},
                    StartupCase{"limit lines", {{"ViewMode", 2}, {"ShowLineLimit", 1}}},
                    StartupCase{"closest lines", {{"ViewMode", 1}, {"ShowLineClosest", 1}}},
                    StartupCase{
                        "distance filter",
                        {{"ViewMode", 0}, {"DistanceFilter", 1}, {"DistanceFilterLimit", 80}}}),
    // Named by what they show, so that CTest finds each case by the same name in every run.
    [](const testing::TestParamInfo<StartupCase>& info) {
        std::string name = info.param.what;
        // gtest names allow only letters, digits and underscores, so "distance filter" becomes
        // "distance_filter".
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });
