#include "catalogue/ParallaxisDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>
#include <utility>

#include "catalogue/StarListView.h"
#include "catalogue/ViewFile.h"
#include "platform/Archive.h"
#include "platform/CommonDialogs.h"
#include "platform/FileName.h"
#include "platform/Report.h"
#include "platform/SaveFile.h"

CParallaxisDoc::CParallaxisDoc() {
    m_planeExtent[0] = m_planeExtent[1] = QSize(800, 900);
}

CParallaxisDoc::~CParallaxisDoc() = default;

void CParallaxisDoc::ClearStars() {
    StarList().swap(m_starList);  // its memory too, for what comes next
    for (auto& plane : m_planeCorner) {
        for (auto& corner : plane) {
            corner[0] = corner[1] = Vector3{};
        }
    }
}

void CParallaxisDoc::InsertStarSorted(CStarRecord star) {
    // QByteArray's operator< compares bytes as unsigned values, as strcmp does.
    auto at = std::upper_bound(
        m_starList.begin(), m_starList.end(), star,
        [](const CStarRecord& a, const CStarRecord& b) { return a.m_strName < b.m_strName; });
    m_starList.insert(at, std::move(star));
}

namespace {

// The file dialog of both commands, owned by the view.
px::CommonDialogRequest ViewFileRequest(px::CommonDialogKind kind, IStarListView* view) {
    px::CommonDialogRequest request;
    request.kind = kind;
    // The framework's own titles for its open and save dialogs.
    request.title =
        kind == px::CommonDialogKind::SaveFile ? QStringLiteral("Save As") : QStringLiteral("Open");
    request.filter = QStringLiteral("View files (*.vew)|*.vew||");
    request.defaultExt = QStringLiteral("vew");
    // The folder must exist; a missing file is reported by the load.
    request.fileMustExist = false;
    request.overwritePrompt = true;
    request.parent = dynamic_cast<QWidget*>(view);
    return request;
}

}  // namespace

void CParallaxisDoc::OnLoadView() {
    const px::CommonDialogRequest request =
        ViewFileRequest(px::CommonDialogKind::OpenFile, m_pView);
    const px::CommonDialogAnswer answer = px::RunCommonDialog(request);
    if (answer.accepted) {
        LoadViewFile(answer.fileName);
    }
}

void CParallaxisDoc::OnSaveView() {
    px::CommonDialogRequest request = ViewFileRequest(px::CommonDialogKind::SaveFile, m_pView);
    for (;;) {
        const px::CommonDialogAnswer answer = px::RunCommonDialog(request);
        if (!answer.accepted) {
            return;
        }
        // A new file is made only when the user agrees; otherwise the dialog comes back.
        if (QFileInfo::exists(answer.fileName) ||
            px::ReportMessage(QStringLiteral("%1\nThis file does not exist.\nCreate the file?")
                                  .arg(QDir::toNativeSeparators(answer.fileName)),
                              px::MessageIcon::Question,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            SaveViewFile(answer.fileName);
            return;
        }
        request.fileName = answer.fileName;
    }
}

void CParallaxisDoc::LoadViewFile(const QString& path) {
    QFile file(path);
    if (!px::OpenFileForReading(file)) {
        return;
    }
    SavedViewFile contents;
    try {
        CArchive ar(file, CArchive::load);
        contents = ReadViewFile(ar);
    } catch (const CArchiveException& e) {
        px::ReportFileReadError(path, e.Reason());
        return;
    }
    file.close();

    if (!LoadStarListForView(contents.starFile)) {
        return;
    }
    const std::size_t dropped = DropLinesBeyond(contents.view.lines, GetStarCount());
    if (auto* view = dynamic_cast<ISavedView*>(m_pView)) {
        ApplyViewPartOrDropStars(*view, std::move(contents.view));
    }
    if (dropped > 0) {
        px::ReportMessage(
            QStringLiteral("%1 of the lines saved in \"%2\" join stars that the star list "
                           "\"%3\" does not hold; they were left out.")
                .arg(dropped)
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_strStarFile)),
            px::MessageIcon::Exclamation);
    }
}

// A view that finds no memory for its data of the list's stars goes on with none: the
// catalogue is emptied and the view takes the file's settings without its lines.
void CParallaxisDoc::ApplyViewPartOrDropStars(ISavedView& view, SavedViewPart part) {
    const SavedViewSettings settings = part.settings;
    try {
        view.ApplyViewPart(std::move(part));
        return;
    } catch (const std::bad_alloc&) {
    }
    const int kept = GetStarCount();
    DropStars();
    try {
        view.ApplyViewPart(SavedViewPart{settings, {}});
    } catch (const std::bad_alloc&) {
        // With no stars and no lines the view needs next to nothing.
    }
    ReportLoadOutOfMemory(kept);
}

// The star list of a view file. The view is told nothing here: the view's part replaces
// what it would rebuild. A list that fails to load leaves the catalogue as it was.
bool CParallaxisDoc::LoadStarListForView(const QString& path) {
    IStarListView* view = std::exchange(m_pView, nullptr);
    StarList stars = std::move(m_starList);
    m_starList.clear();
    const QString starFile = m_strStarFile;
    constexpr std::size_t kCorners = sizeof m_planeCorner / sizeof(Vector3);
    Vector3 corners[kCorners];
    std::copy_n(&m_planeCorner[0][0][0], kCorners, corners);
    const QSize extents[2] = {m_planeExtent[0], m_planeExtent[1]};
    const auto restore = [&] {
        m_pView = view;
        m_starList = std::move(stars);
        m_strStarFile = starFile;
        std::copy_n(corners, kCorners, &m_planeCorner[0][0][0]);
        m_planeExtent[0] = extents[0];
        m_planeExtent[1] = extents[1];
    };
    bool loaded = false;
    try {
        loaded = LoadStarList(path);
    } catch (...) {
        restore();
        throw;
    }
    if (!loaded) {
        restore();
    }
    m_pView = view;
    return loaded;
}

bool CParallaxisDoc::SaveViewFile(const QString& path) {
    auto* view = dynamic_cast<ISavedView*>(m_pView);
    if (!view) {
        return false;
    }
    px::AtomicSaveFile file(path);
    if (!file.Open()) {
        px::ReportFileWriteError(path, file.ErrorString());
        return false;
    }
    try {
        CArchive ar(file.Device(), CArchive::store);
        ar.WriteString(px::EncodeFileName(m_strStarFile));
        view->Serialize(ar);
    } catch (const CArchiveException& e) {
        file.Cancel();
        px::ReportFileWriteError(path,
                                 file.ErrorString().isEmpty() ? e.Reason() : file.ErrorString());
        return false;
    }
    if (!file.Commit()) {
        px::ReportFileWriteError(path, file.ErrorString());
        return false;
    }
    return true;
}

bool CParallaxisDoc::OnOpenDocument(const QString& path) {
    if (!CDocument::OnOpenDocument(path)) {
        return false;
    }
    // Only A to Z are lowered, so no other byte of the path can make a match.
    QString lower = path;
    for (QChar& c : lower) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() - u'A' + u'a');
        }
    }
    if (lower.contains(QLatin1String(".str"))) {
        LoadStarList(path);
    }
    if (lower.contains(QLatin1String(".vew"))) {
        LoadViewFile(path);
    }
    return true;
}

bool CParallaxisDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CParallaxisDoc::OnCloseDocument() {
    ClearStars();
    CDocument::OnCloseDocument();
}
