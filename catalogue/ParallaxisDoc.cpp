#include "catalogue/ParallaxisDoc.h"

#include <algorithm>

CParallaxisDoc::CParallaxisDoc() {
    m_planeExtent[0] = m_planeExtent[1] = QSize(800, 900);
}

CParallaxisDoc::~CParallaxisDoc() = default;

void CParallaxisDoc::ClearStars() {
    m_starList.clear();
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

// Filled in with the saved-view file.
void CParallaxisDoc::LoadViewFile(const QString& path) {}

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
