// Fuzz target: a star list loaded into the view, which then places the axes, measures the
// distances, builds its lines and projects the stars. The first byte picks the view's
// coordinate type and line switches; the rest is the star list.
#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "catalogue/ParallaxisDoc.h"
#include "platform/Report.h"
#include "tests/fuzz/FuzzCheck.h"
#include "view/ParallaxisView.h"

namespace {

struct Scene {
    CParallaxisDoc doc;
    CParallaxisView view;
    Scene() {
        view.SetDocument(&doc);
        view.m_pDoc = &doc;
        doc.SetView(&view);
    }
};

Scene* g_scene = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;  // a fresh profile: the view reads its settings
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    static int appArgc = 1;
    static char* appArgv[] = {(*argv)[0], nullptr};
    static QApplication app(appArgc, appArgv);
    px::SetReportHook([](const px::ReportedMessage& m) -> QMessageBox::StandardButton {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(m.text));
        std::abort();
    });
    g_scene = new Scene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    CParallaxisView& view = g_scene->view;
    CParallaxisDoc& doc = g_scene->doc;
    const std::uint8_t switches = data[0];
    view.m_coordType = switches & 1;
    view.m_showLines = 1;
    view.m_showLineLimit = (switches >> 1) & 1;
    view.m_showLineClosest = (switches >> 2) & 1;
    view.m_lineLimit = double(switches >> 3);

    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    doc.ReadStarList(buffer, QStringLiteral("fuzz.str"));

    fuzz::CheckCatalogue(doc, bytes);
    const int count = doc.GetStarCount();
    for (int eye = 0; eye < 2; ++eye) {
        FUZZ_CHECK(view.m_projectedStars[eye].size() == size_t(count));
    }
    for (const CStarLine& line : view.m_lineSet) {
        FUZZ_CHECK(line.m_fromStar >= 0 && line.m_fromStar < count);
        FUZZ_CHECK(line.m_toStar >= 0 && line.m_toStar < count);
        FUZZ_CHECK(line.m_fromStar != line.m_toStar);
        FUZZ_CHECK(!(line.m_length < 0));
    }
    return 0;
}
