// Fuzz target: any bytes read as a star list.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "catalogue/ParallaxisDoc.h"
#include "platform/Report.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // Small inputs never run out of memory, so no message is expected.
        px::SetReportHook([](const px::ReportedMessage& m) -> QMessageBox::StandardButton {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(m.text));
            std::abort();
        });
        return true;
    }();
    (void)quiet;
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CParallaxisDoc doc;
    doc.ReadStarList(buffer, QStringLiteral("fuzz.str"));
    fuzz::CheckCatalogue(doc, bytes);
    return 0;
}
