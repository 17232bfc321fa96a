#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QThreadPool>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "catalogue/StarListReader.h"
#include "platform/PoolThreads.h"
#include "platform/Report.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/AddressRoom.h"
#include "tests/fixtures/ReportCapture.h"
#include "tests/fixtures/StarListFile.h"
#include "view/ParallaxisView.h"
#include "view/ViewpointControls.h"

namespace {

// The main frame as the view reaches it.
class Frame : public QWidget, public IViewpointControls {
public:
    int GetSpinPos(int) const override { return 0; }
    void SetSpinPos(int, int) override {}
};

// A star-list line whose positions are written "%9.3g", so that numbers near the double
// range fit their fields.
QByteArray WideRangeLine(int index, const Vector3& p) {
    QByteArray line = StarListLine("S" + QByteArray::number(index), 'G', {0, 0, 0});
    line.truncate(starcols::kPositionStart[0]);
    for (int type = 0; type < 2; ++type) {
        for (double v : {p.x, p.y, p.z}) {
            line += QString::asprintf("%9.3g", v).toLatin1();
        }
    }
    return line + "\n";
}

struct HostileCase {
    const char* name;
    std::vector<Vector3> stars;
    bool flatFits;  // else the flat mode says so and shows the map in anaglyph
};

const HostileCase kCases[] = {
    {"AllAtOrigin", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, true},
    {"AllAtOnePoint", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, true},
    {"Huge", {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}}, false},
    {"NearMaximum", {{1e308, -1e308, 1e308}, {-1e308, 1e308, -1e308}}, false},
    {"HugeOnOnePoint", {{1e308, 1e308, 1e308}, {1e308, 1e308, 1e308}}, false},
    {"HugeAmongNormal", {{1, 2, 3}, {-4, 0.5, 2}, {1e300, 0, 0}, {0, -1e308, 7}, {2, 2, 2}}, false},
};

const int kModes[] = {ID_VIEW_FLATVIEW, ID_VIEW_CROSSEYEDVIEW, ID_VIEW_WIDEEYEDVIEW,
                      ID_VIEW_ANAGLYPHVIEW};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class HostileRender : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        QSettings("Larkspire", "Parallaxis").clear();
        frame.resize(480, 360);
        view = new CParallaxisView(&frame);
        view->resize(480, 360);
        view->SetDocument(&doc);
        doc.SetView(view);
    }
    void TearDown() override { QSettings("Larkspire", "Parallaxis").clear(); }

    QString WriteStars(const std::vector<Vector3>& stars) {
        QByteArray bytes;
        for (int i = 0; i < int(stars.size()); ++i) {
            bytes += WideRangeLine(i, stars[i]);
        }
        return folder.Write("hostile.str", bytes);
    }

    // The picture as the window paints it and as an export renders it.
    void CheckPicture() {
        ASSERT_GT(view->m_imageRect.width(), 0);
        ASSERT_GT(view->m_imageRect.height(), 0);
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        {
            QPainter painter(&window);
            view->OnDraw(&painter);
        }
        QImage part;
        ASSERT_TRUE(view->RenderImagePart(view->m_imageRect, part));
        EXPECT_EQ(part.size(), view->m_imageRect.size());
        EXPECT_EQ(part.size(), QSize(view->m_imageWidth, view->m_imageHeight));
        // Something is drawn on the background: the stars, their labels or the axes.
        EXPECT_GT(part.convertToFormat(QImage::Format_Indexed8).colorCount(), 1);
    }

    void CheckFiniteViewpoint() const {
        EXPECT_TRUE(std::isfinite(view->m_scale[view->m_scaleIndex]));
        EXPECT_GT(view->m_scale[view->m_scaleIndex], 0.0);
        EXPECT_TRUE(std::isfinite(view->m_distance));
        EXPECT_TRUE(Finite(view->m_eye[0]) && Finite(view->m_eye[1]));
        EXPECT_TRUE(Finite(view->m_eyeCenter) && Finite(view->m_lookAt));
    }

    Frame frame;
    CParallaxisView* view = nullptr;
    CParallaxisDoc doc;
    StarListFolder folder;
};

TEST_P(HostileRender, EveryModeEndsInAPictureOrAMessage) {
    const HostileCase& c = GetParam();
    ReportCapture reports;
    const QString path = WriteStars(c.stars);
    ASSERT_TRUE(doc.LoadStarList(path));
    ASSERT_EQ(doc.GetStarCount(), int(c.stars.size()));
    // The numbers are read as written, not lost to the field width.
    double largest = 0.0;
    double written = 0.0;
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        largest = std::max(largest, std::abs(doc.GetStarPosition(i, 0).x));
        written = std::max(written, std::abs(c.stars[i].x));
    }
    EXPECT_EQ(largest, written);
    view->m_showNames = 1;
    view->m_showCoords = 1;
    view->m_showLines = 1;
    view->m_showLineLimit = 1;
    view->m_showLineClosest = 1;
    view->RebuildStarLines();
    if (c.flatFits) {
        EXPECT_FALSE(view->m_lineSet.empty());  // coincident stars are within any limit
    }
    view->OnInitialUpdate();
    EXPECT_EQ(reports.messages.size(), c.flatFits ? 0u : 1u);

    for (int id : kModes) {
        SCOPED_TRACE(id);
        reports.messages.clear();
        view->OnSetDisplayMode(id);
        const bool tooLarge = id == ID_VIEW_FLATVIEW && !c.flatFits;
        ASSERT_EQ(reports.messages.size(), tooLarge ? 1u : 0u);
        if (tooLarge) {
            EXPECT_TRUE(reports.messages[0].text.contains("too large to draw flat"));
            EXPECT_TRUE(reports.messages[0].text.contains(QDir::toNativeSeparators(path)));
            EXPECT_EQ(view->m_viewMode, kAnaglyph);
        }
        CheckPicture();
        CheckFiniteViewpoint();
    }
}

// Loads the list under an address-space limit with room for the pool's threads and the text of
// the list but not for it and all its stars, then updates, makes and paints the view; 0 when the
// load said so once and went on with fewer stars. The message box is a hook that needs memory of
// its own.
int LoadUnderAddressLimit(const QString& path, int lines, int poolThreads) {
    QSettings("Larkspire", "Parallaxis").clear();
    Frame frame;
    frame.resize(480, 360);
    auto* view = new CParallaxisView(&frame);
    view->resize(480, 360);
    view->m_viewMode = kCrossEyed;
    view->m_scaleIndex = 0;
    CParallaxisDoc doc;
    view->SetDocument(&doc);
    doc.SetView(view);
    std::vector<QString> shown;
    px::SetReportHook([&](const px::ReportedMessage& m) {
        const std::vector<char> box(8 << 20, 1);
        shown.push_back(m.text);
        return QMessageBox::Ok;
    });
    LimitAddressRoom((std::size_t(36) << 20) + std::size_t(poolThreads) * px::kPoolThreadStackSize,
                     poolThreads);
    // As the program does at start-up, under the limit.
    QThreadPool::globalInstance()->setMaxThreadCount(poolThreads);
    px::StartGlobalPoolThreads();

    doc.LoadStarList(path);
    view->OnInitialUpdate();
    view->OnSize(480, 360);
    QImage window(480, 360, QImage::Format_RGB32);
    {
        QPainter painter(&window);
        view->OnDraw(&painter);
    }
    const bool told =
        shown.size() == 1 && shown[0].startsWith("Out of memory error while loading star #");
    return told && doc.GetStarCount() < lines && view->m_pImageBitmap ? 0 : 2;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PX_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PX_ADDRESS_SANITIZER
#endif

TEST(HostileRenderLimit, ALoadThatRunsOutOfRealMemoryGoesOnWithTheStarsKept) {
#if defined(PX_ADDRESS_SANITIZER)
    // It reserves more address space than the limit allows, and ends on memory it cannot get.
    GTEST_SKIP() << "not under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kLines = 200000;
    StarListFolder folder;
    QByteArray block;
    for (int i = 0; i < 1000; ++i) {
        block += WideRangeLine(i, {double(i % 101) - 50, double(i % 53) - 26, double(i % 7)});
    }
    const QString path = folder.Write("large.str", block.repeated(kLines / 1000));
    for (const int threads : {1, 2, 4, 8, 16}) {
        EXPECT_EXIT(std::_Exit(LoadUnderAddressLimit(path, kLines, threads)),
                    testing::ExitedWithCode(0), "")
            << threads << " pool threads";
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(, HostileRender, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
