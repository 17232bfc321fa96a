#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "platform/CommonDialogs.h"
#include "platform/Dialog.h"
#include "res/ResourceIds.h"
#include "tests/fixtures/ReportCapture.h"

// Fails any test that would show a modal message box or dialog nobody captured.
class NoUncapturedMessages : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        px::SetReportHook([](const px::ReportedMessage& m) {
            ADD_FAILURE() << "uncaptured message box: " << m.text.toStdString();
            return QMessageBox::Ok;
        });
        px::SetCommonDialogHook([](const px::CommonDialogRequest& request) {
            ADD_FAILURE() << "uncaptured common dialog: " << request.title.toStdString();
            return px::CommonDialogAnswer{};
        });
        px::SetDialogHook([](CDialog& dialog) {
            ADD_FAILURE() << "uncaptured dialog: " << dialog.windowTitle().toStdString();
            return IDCANCEL;
        });
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The profile and the desktop-data folders point at a fresh folder for each run, so no
    // test touches the user's settings or another run's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/config");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Larkspire");
    QCoreApplication::setApplicationName("Parallaxis");

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NoUncapturedMessages);
    return RUN_ALL_TESTS();
}
