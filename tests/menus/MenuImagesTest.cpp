/*
 * Tests how the menu manager loads toolbar pictures into its image list. The first test uses the
 * frame's three real toolbars; the others use FixtureManager, whose toolbars and strips are made
 * up so each picture is known by its grey level. TraceCapture collects debug messages so duplicate
 * ids and refused toolbars can be checked by their trace lines. FindImageIndex maps a command id
 * to its picture, and the last test checks that these indices survive a reload after the palette
 * changes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <map>
#include <vector>

#include "menus/MenuManager.h"
#include "menus/SysColors.h"
#include "res/Menus.h"
#include "res/ResourceIds.h"

namespace {

// Captures the debug trace lines written while it lives.
class TraceCapture {
public:
    TraceCapture() {
        // The handler is a lambda without captures so it converts to a QtMessageHandler; it
        // therefore reaches the vector through this static pointer, so only one capture may live
        // at a time.
        s_lines = &lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                               const QString& text) { s_lines->push_back(text); });
    }
    ~TraceCapture() {
        // The old handler goes back first, so no message is handled after the pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    std::vector<QString> lines;

private:
    static inline std::vector<QString>* s_lines = nullptr;
    QtMessageHandler m_previous;
};

// Toolbars of its own: each picture k of a strip is filled with the grey level 10 + k, so a
// picture is known by its colour.
class FixtureManager : public CMenuManager {
public:
    struct Toolbar {
        int width;
        int height;
        std::vector<int> ids;
        // False makes LoadToolbarBitmap return a null image, as when a bitmap cannot be loaded.
        bool withBitmap = true;
    };
    void Add(int id, Toolbar toolbar) {
        m_toolbars[id] = std::move(toolbar);
        const Toolbar& t = m_toolbars[id];
        // The resource keeps the ids as given, separators (0) included, exactly as
        // FindToolbarResource will return them.
        m_resources[id] = px::ToolbarResource{id, 1, t.width, t.height, t.ids};
    }
    static int PictureLevel(int k) { return 10 + k; }

protected:
    const px::ToolbarResource* FindToolbarResource(int id) const override {
        const auto found = m_resources.find(id);
        return found == m_resources.end() ? nullptr : &found->second;
    }
    QImage LoadToolbarBitmap(int id) const override {
        const auto found = m_toolbars.find(id);
        if (found == m_toolbars.end() || !found->second.withBitmap) {
            return QImage();
        }
        const Toolbar& t = found->second;
        int pictures = 0;
        for (int button : t.ids) {
            // Separators have no picture, so {100, 0, 101, 100, 0, 102} makes a strip of 4
            // pictures.
            pictures += button != 0;
        }
        QImage strip(t.width * pictures, t.height, QImage::Format_ARGB32);
        for (int k = 0; k < pictures; ++k) {
            for (int y = 0; y < t.height; ++y) {
                for (int x = 0; x < t.width; ++x) {
                    // Every pixel of picture k is grey 10 + k, so any pixel tells which picture it
                    // came from.
                    strip.setPixel(k * t.width + x, y,
                                   qRgb(PictureLevel(k), PictureLevel(k), PictureLevel(k)));
                }
            }
        }
        return strip;
    }

private:
    std::map<int, Toolbar> m_toolbars;
    std::map<int, px::ToolbarResource> m_resources;
};

int PictureLevelAt(const CMenuManager& manager, int id) {
    const int index = manager.FindImageIndex(id);
    // Reads the red channel of the top-left pixel; -1 when the command has no picture.
    return index < 0 ? -1 : qRed(manager.m_imageList.GetImage(index).pixel(0, 0));
}

TEST(MenuImagesTest, FrameToolbarsGiveEveryCommandItsOwnPicture) {
    CMenuManager manager;
    EXPECT_EQ(manager.FindImageIndex(ID_FILE_OPEN), -1);
    for (int id : {IDR_MENUIMAGES, IDR_SHOWBAR, IDR_MAINFRAME}) {
        EXPECT_TRUE(manager.LoadToolbarImages(id));
    }
    EXPECT_EQ(manager.m_imageSize, QSize(16, 15));
    EXPECT_EQ(manager.m_buttonSize, QSize(20, 19));
    // Toolbar ids in the order they were loaded.
    EXPECT_EQ(manager.m_loadedToolbars, (std::vector<int>{158, 153, 128}));
    // All pictures of the three toolbars: 41 + 24 + 4 = 69.
    EXPECT_EQ(manager.m_imageList.GetImageCount(), 41 + 24 + 4);
    EXPECT_EQ(manager.FindImageIndex(ID_VIEW_EQUATORIALCOORDS), 0);
    EXPECT_EQ(manager.FindImageIndex(ID_FILE_OPEN), 34);
    EXPECT_EQ(manager.FindImageIndex(ID_APP_EXIT), 40);
    // The second toolbar's pictures start right after the first toolbar's 41.
    EXPECT_EQ(manager.FindImageIndex(ID_VIEW_SHOWNAMES), 41);
    EXPECT_EQ(manager.FindImageIndex(ID_VIEW_SHOWLINES), 43);
    // Fourth picture of the third toolbar: 41 + 24 + 3 = 68.
    EXPECT_EQ(manager.FindImageIndex(ID_VIEW_SETEXCLUSIONDISTANCE), 41 + 24 + 3);
    EXPECT_EQ(manager.FindImageIndex(ID_VIEW_TOOLBAR), -1);
    // The light grey of the pictures is their transparent background.
    EXPECT_EQ(qAlpha(manager.m_imageList.GetImage(0).pixel(0, 0)), 0);
}

TEST(MenuImagesTest, SeparatorsTakeNoPictureAndDuplicatesKeepTheirFirst) {
    FixtureManager manager;
    manager.Add(1, {16, 15, {100, 0, 101, 100, 0, 102}});
    TraceCapture trace;
    ASSERT_TRUE(manager.LoadToolbarImages(1));
    // 102 takes picture 3, not 2: pictures are counted over every non-separator, so the repeated
    // 100 still uses up picture 2.
    EXPECT_EQ(PictureLevelAt(manager, 100), FixtureManager::PictureLevel(0));
    EXPECT_EQ(PictureLevelAt(manager, 101), FixtureManager::PictureLevel(1));
    EXPECT_EQ(PictureLevelAt(manager, 102), FixtureManager::PictureLevel(3));
    EXPECT_EQ(trace.lines,
              (std::vector<QString>{QStringLiteral("*** Duplicate button ID 100 ignored")}));
}

TEST(MenuImagesTest, ToolbarOfAnotherSizeIsRefusedAndALaterOneStillLoads) {
    FixtureManager manager;
    manager.Add(1, {16, 15, {100}});
    manager.Add(2, {24, 22, {200}});
    manager.Add(3, {16, 15, {300}});
    manager.Add(4, {16, 15, {400}, false});
    TraceCapture trace;
    EXPECT_TRUE(manager.LoadToolbarImages(1));
    // 24 by 22 differs from the 16 by 15 already loaded, so it is refused.
    EXPECT_FALSE(manager.LoadToolbarImages(2));
    EXPECT_FALSE(manager.LoadToolbarImages(4));
    // Toolbar 5 was never added, so neither resource nor bitmap exists.
    EXPECT_FALSE(manager.LoadToolbarImages(5));
    EXPECT_TRUE(manager.LoadToolbarImages(3));
    EXPECT_EQ(manager.FindImageIndex(200), -1);
    EXPECT_EQ(manager.FindImageIndex(400), -1);
    // Only toolbar 1 added a picture before toolbar 3, so 300 gets index 1.
    EXPECT_EQ(manager.FindImageIndex(300), 1);
    // Still 20 by 19 from toolbar 1; the refused 24 by 22 toolbar left it unchanged.
    EXPECT_EQ(manager.m_buttonSize, QSize(20, 19));
    EXPECT_EQ(manager.m_loadedToolbars, (std::vector<int>{1, 3}));
    EXPECT_EQ(trace.lines,
              (std::vector<QString>{QStringLiteral("*** Toolbar 2 button size differs!"),
                                    QStringLiteral("*** Can't load bitmap for toolbar 4!"),
                                    QStringLiteral("*** Can't load bitmap for toolbar 5!")}));
}

TEST(MenuImagesTest, RefreshKeepsTheIndicesAndTakesTheNewButtonColours) {
    const QPalette original = QApplication::palette();
    CMenuManager manager;
    for (int id : {IDR_MENUIMAGES, IDR_SHOWBAR, IDR_MAINFRAME}) {
        manager.LoadToolbarImages(id);
    }
    std::map<int, int> before;
    // Records each command's index for two toolbars so the reload can be compared against them.
    for (int id : px::kToolbar158) {
        before[id] = manager.FindImageIndex(id);
    }
    for (int id : px::kToolbar153) {
        before[id] = manager.FindImageIndex(id);
    }

    QPalette changed = original;
    changed.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    // The palette is set only around ReloadToolbarImages and then restored, so later tests see the
    // original.
    QApplication::setPalette(changed);
    manager.ReloadToolbarImages();
    QApplication::setPalette(original);

    for (const auto& [id, index] : before) {
        EXPECT_EQ(manager.FindImageIndex(id), index) << id;
    }
    // The black of the art now shows as the new button text colour.
    bool sawNewText = false;
    for (int i = 0; i < manager.m_imageList.GetImageCount() && !sawNewText; ++i) {
        const QImage& picture = manager.m_imageList.GetImage(i);
        for (int y = 0; y < picture.height() && !sawNewText; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Any pixel in the new ButtonText colour shows the reload recoloured the art; the
                // loops stop at the first one.
                if (picture.pixel(x, y) == qRgb(200, 0, 0)) {
                    sawNewText = true;
                    break;
                }
            }
        }
    }
    EXPECT_TRUE(sawNewText);
}

}  // namespace
