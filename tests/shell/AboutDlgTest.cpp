/*
 * Tests the about dialog by setting the module name it reads and running it modally through a
 * global dialog hook. The hook receives the shown dialog, so each test can inspect its labels,
 * links and pictures before ending it. RunAbout installs a hook that inspects the dialog and
 * presses OK, then puts back the previous hook, so tests do not leak hooks into each other. The
 * cases cover version text taken from a version resource, the template fallback, link clicks
 * through a URL hook, Enter and Escape handling, picture layout, and the application's About
 * command.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "platform/Modules.h"
#include "platform/VersionBlock.h"
#include "res/ResourceIds.h"
#include "shell/AboutDlg.h"
#include "shell/ParallaxisApp.h"
#include "tests/fixtures/DialogHookScope.h"
#include "tests/fixtures/DialogKeys.h"

namespace {

// Runs the dialog through the hook; `inspect` sees it after its start.
int RunAbout(CAboutDialog& dialog, const std::function<void(CAboutDialog&)>& inspect) {
    // The hook stands in for the modal loop: OnOK ends the dialog, and the hook's return value
    // becomes DoModal's result, so RunAbout yields IDOK.
    const px::DialogHook previous = px::SetDialogHook([&](CDialog& shown) {
        inspect(static_cast<CAboutDialog&>(shown));
        shown.OnOK();
        return shown.Result();
    });
    const int result = dialog.DoModal();
    // EXPECT failures inside `inspect` do not return early, so the previous hook is always put
    // back here.
    px::SetDialogHook(previous);
    return result;
}

QString Text(const CAboutDialog& dialog, int id) {
    const auto* label = dialog.Item<QLabel>(id);
    return label ? label->text() : QStringLiteral("<none>");
}

// Only the file name is kept, without its directory, because the dialog is given that name in
// m_moduleName.
QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

TEST(AboutDialog, LinesComeFromTheProgramsVersionResource) {
    CAboutDialog dialog;
    dialog.m_moduleName = ProgramFileName();
    bool seen = false;
    const int result = RunAbout(dialog, [&](CAboutDialog& shown) {
        seen = true;
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("About Parallaxis"));
        EXPECT_EQ(Text(shown, IDC_VERSION_TEXT), QStringLiteral("Parallaxis (Version 1.0.0.1)"));
        EXPECT_EQ(Text(shown, IDC_COPYRIGHT_TEXT), QStringLiteral("Copyright (C) 2026 Larkspire"));
        EXPECT_EQ(shown.m_version, shown.Item<QLabel>(IDC_VERSION_TEXT));
        EXPECT_EQ(shown.m_copyright, shown.Item<QLabel>(IDC_COPYRIGHT_TEXT));
        EXPECT_EQ(shown.m_webLink.GetLabel(), shown.Item<QLabel>(IDC_WEB_LINK));
        EXPECT_EQ(shown.m_mailLink.GetLabel(), shown.Item<QLabel>(IDC_MAIL_LINK));
        // The web address is both text and target; the mail link opens a mailto: URL of its text.
        EXPECT_EQ(shown.m_webLink.m_target, Text(shown, IDC_WEB_LINK));
        EXPECT_EQ(shown.m_mailLink.m_target,
                  QStringLiteral("mailto:") + Text(shown, IDC_MAIL_LINK));
        EXPECT_TRUE(shown.Item<QPushButton>(IDOK)->isDefault());
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, IDOK);
}

TEST(AboutDialog, VersionNumbersComeFromTheFixedRecordNotTheVersionString) {
    px::VersionResource resource;
    const std::uint16_t file[4] = {2, 3, 4, 5};
    const std::uint16_t product[4] = {7, 7, 7, 7};
    resource.fixed = px::MakeFixedFileInfo(file, product);
    resource.translation = {{0x0409, 0x04B0}};
    // The key matches the translation pair: language 0x0409 and code page 0x04B0 become
    // "040904b0".
    resource.stringTableKey = QStringLiteral("040904b0");
    resource.strings = {{QStringLiteral("ProductName"), QStringLiteral("Other 100%")},
                        {QStringLiteral("ProductVersion"), QStringLiteral("9, 9, 9, 9")},
                        {QStringLiteral("CompanyName"), QStringLiteral("Maker")}};
    // The module object stays alive through the dialog's run, and its path ends in the name given
    // to the dialog.
    px::CLoadedModule module(QStringLiteral("/opt/other/other.so"),
                             px::BuildVersionBlock(resource));
    CAboutDialog dialog;
    dialog.m_moduleName = QStringLiteral("other.so");
    RunAbout(dialog, [](CAboutDialog& shown) {
        EXPECT_EQ(Text(shown, IDC_VERSION_TEXT), QStringLiteral("Other 100% (Version 2.3.4.5)"));
        // The missing copyright leaves an empty part.
        EXPECT_EQ(Text(shown, IDC_COPYRIGHT_TEXT), QStringLiteral(" Maker"));
    });
}

TEST(AboutDialog, UnreadableResourceKeepsTheTemplateTexts) {
    CAboutDialog dialog;
    // No module has this name, so the labels keep the text the template gave them.
    dialog.m_moduleName = QStringLiteral("nothere.exe");
    RunAbout(dialog, [](CAboutDialog& shown) {
        EXPECT_EQ(Text(shown, IDC_VERSION_TEXT), QStringLiteral("Parallaxis Version 1.0"));
        EXPECT_EQ(Text(shown, IDC_COPYRIGHT_TEXT), QStringLiteral("Copyright (C) 2026 Larkspire"));
    });
}

TEST(AboutDialog, ClickedMailLinkOpensTheMailHandlerAndTurnsPurple) {
    std::vector<QUrl> opened;
    // The hook records each URL and reports success, so nothing is actually launched.
    const auto previous = CHyperlinkStatic::SetOpenUrlHook([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    CAboutDialog dialog;
    dialog.m_moduleName = ProgramFileName();
    RunAbout(dialog, [](CAboutDialog& shown) {
        shown.m_mailLink.OnLinkClicked();
        EXPECT_TRUE(shown.m_mailLink.m_visited);
        EXPECT_FALSE(shown.m_webLink.m_visited);
        // A visited link is drawn in purple, RGB 128,0,128; the unvisited web link stays
        // unchanged.
        EXPECT_EQ(shown.Item<QLabel>(IDC_MAIL_LINK)->palette().color(QPalette::WindowText),
                  QColor(128, 0, 128));
    });
    // The hook is restored before the ASSERT below, so a failure there cannot leave it installed.
    CHyperlinkStatic::SetOpenUrlHook(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
}

TEST(AboutDialog, EnterEndsItWithOkAndEscapeWithCancelWhereverTabPutsTheFocus) {
    for (const auto& [key, result] :
         {std::pair{Qt::Key_Return, IDOK}, {Qt::Key_Escape, IDCANCEL}}) {
        // Zero, one and three Tabs move the focus to different controls before the key is pressed.
        for (int tabs : {0, 1, 3}) {
            CAboutDialog dialog;
            dialog.m_moduleName = ProgramFileName();
            // `key = key` copies the structured binding, because a lambda cannot capture a
            // structured binding directly before C++20.
            DialogHookScope hook([&, key = key](CDialog& shown) {
                EXPECT_TRUE(dialog_keys::ShowActive(shown));
                for (int i = 0; i < tabs; ++i) {
                    dialog_keys::Press(shown, Qt::Key_Tab);
                }
                dialog_keys::Press(shown, key);
                return shown.Result();
            });
            EXPECT_EQ(dialog.DoModal(), result) << tabs << " tabs";
        }
    }
}

TEST(AboutDialog, TheIconSitsOnThePictureWhereTheTemplatePlacesBoth) {
    const QImage splash =
        QImage(QStringLiteral(":/images/splash146.png")).convertToFormat(QImage::Format_RGB32);
    const QImage icon = QImage(QStringLiteral(":/images/icon128.png"));
    CAboutDialog dialog;
    dialog.m_moduleName = ProgramFileName();
    RunAbout(dialog, [&](CAboutDialog& shown) {
        std::vector<QLabel*> pictures;
        for (QLabel* label : shown.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                pictures.push_back(label);
            }
        }
        // Exactly two labels carry pixmaps; the wider one is taken as the splash picture and the
        // other as the icon.
        ASSERT_EQ(pictures.size(), 2u);
        QLabel* picture = pictures[0]->pixmap().width() > pictures[1]->pixmap().width()
                              ? pictures[0]
                              : pictures[1];
        QLabel* iconLabel = picture == pictures[0] ? pictures[1] : pictures[0];
        // Both areas start at the content corner of their label, sized to the source image.
        const QRect pictureArea(picture->mapTo(&shown, picture->contentsRect().topLeft()),
                                splash.size());
        const QRect iconArea(iconLabel->mapTo(&shown, iconLabel->contentsRect().topLeft()),
                             icon.size());
        EXPECT_TRUE(pictureArea.contains(iconLabel->geometry()))
            << "the icon's frame is on the picture";
        const QImage shot = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int wrong = 0;
        for (int y = 0; y < splash.height(); ++y) {
            for (int x = 0; x < splash.width(); ++x) {
                const QPoint at = pictureArea.topLeft() + QPoint(x, y);
                // Pixels under the icon's label are skipped; every other pixel of the area must
                // equal the splash image.
                if (!iconLabel->geometry().contains(at) && shot.pixel(at) != splash.pixel(x, y)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "the picture starts at its control's corner";
        // A single pixel at (16,16), inside the icon, is checked against the icon image.
        EXPECT_EQ(shot.pixel(iconArea.topLeft() + QPoint(16, 16)),
                  icon.convertToFormat(QImage::Format_RGB32).pixel(16, 16));
    });
}

TEST(AboutDialog, AboutCommandShowsTheProgramsOwnFile) {
    CParallaxisApp app;
    app.m_programFileName = ProgramFileName();
    QString moduleName;
    QString versionLine;
    const px::DialogHook previous = px::SetDialogHook([&](CDialog& shown) {
        // dynamic_cast throws if the command shows a dialog of another type, failing the test.
        auto& about = dynamic_cast<CAboutDialog&>(shown);
        moduleName = about.m_moduleName;
        versionLine = Text(about, IDC_VERSION_TEXT);
        // The hook returns IDOK without pressing any button, so only the state set before showing
        // is recorded.
        return IDOK;
    });
    app.OnAppAbout();
    px::SetDialogHook(previous);
    EXPECT_EQ(moduleName, ProgramFileName());
    EXPECT_EQ(versionLine, QStringLiteral("Parallaxis (Version 1.0.0.1)"));
}

}  // namespace
