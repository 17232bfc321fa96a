#include "catalogue/ParallaxisDoc.h"

#include <algorithm>
#include <cstring>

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

void CParallaxisDoc::LoadStarList(const QString& path) {}

void CParallaxisDoc::LoadViewFile(const QString& path) {}

bool CParallaxisDoc::OnOpenDocument(const QString& path) {
    return CDocument::OnOpenDocument(path);
}

bool CParallaxisDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CParallaxisDoc::OnCloseDocument() {
    ClearStars();
    CDocument::OnCloseDocument();
}
