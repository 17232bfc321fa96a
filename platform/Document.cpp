#include "platform/Document.h"

#include <QFileInfo>

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
    m_strTitle = QFileInfo(path).fileName();
}

bool CDocument::OnOpenDocument(const QString& path) {
    return true;
}

bool CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_strTitle = kUntitledName;
    return true;
}
