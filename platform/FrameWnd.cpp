/*
 * Implements the frame window's creation, activation, title and close handling. LoadFrame records
 * the document before OnCreate runs, so OnCreate and every later title update can reach it through
 * m_pDocument. InitialUpdateFrame runs the views' initial update, shows the frame only when asked,
 * and sets the title last.
 */
#include "platform/FrameWnd.h"

#include <QCloseEvent>

#include "platform/AcceleratorTable.h"
#include "platform/Document.h"
#include "res/ResourceIds.h"

CFrameWnd::CFrameWnd(QWidget* parent) : QMainWindow(parent) {}

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(CDocument* document) {
    m_pDocument = document;
    return OnCreate(document);
}

const CAcceleratorTable* CFrameWnd::GetDefaultAccelerator() const {
    return LoadAccelTable(IDR_MAINFRAME);
}

void CFrameWnd::InitialUpdateFrame(bool makeVisible) {
    OnInitialUpdate();
    if (makeVisible) {
        ActivateFrame();
    }
    OnUpdateFrameTitle();
}

void CFrameWnd::ActivateFrame() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void CFrameWnd::OnUpdateFrameTitle() {
    const QString program = QStringLiteral("Parallaxis");
    // A missing document, or one with an empty title, leaves the program name alone as the title.
    if (m_pDocument && !m_pDocument->GetTitle().isEmpty()) {
        QString title = m_pDocument->GetTitle();
        // Qt reads "[*]" in a title as the modified mark.
        title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(title + QStringLiteral(" - ") + program);
    } else {
        setWindowTitle(program);
    }
}

// The callback runs before QMainWindow handles the event, while the frame and its views still
// exist.
void CFrameWnd::closeEvent(QCloseEvent* event) {
    if (m_onClose) {
        m_onClose();
    }
    QMainWindow::closeEvent(event);
}
