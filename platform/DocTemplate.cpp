/*
 * Opens files into documents through single-document templates. CDocManager keeps the templates in
 * order, asks each how well a full path suits it and lets the best one open it; when that path is
 * already open, it only brings the frame forward. A template makes its document and frame with its
 * factories on first use and reuses them afterwards. The frame's close callback closes the
 * document and then calls m_onClosed.
 */
#include "platform/DocTemplate.h"

#include <QFileInfo>

#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/RecentFileList.h"
#include "platform/Report.h"

CSingleDocTemplate::CSingleDocTemplate(int resourceId, QString docString,
                                       DocumentFactory makeDocument, FrameFactory makeFrame)
    : m_resourceId(resourceId),
      m_docString(std::move(docString)),
      m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The frame and its view go before the document they show.
    m_frame.reset();
    m_document.reset();
}

QString CSingleDocTemplate::GetDocString(DocStringIndex index) const {
    // With the string "Title\nName\nNew\nFilter\n.txt", filterExt gives ".txt"; an index past the
    // last part gives an empty string.
    return m_docString.section(QLatin1Char('\n'), index, index);
}

// A matching open path wins outright. Otherwise the text from the last dot must equal the filter
// extension, case ignored: "/a/B.TXT" against ".txt" is native, and "/a.d/readme" is foreign.
CSingleDocTemplate::Confidence CSingleDocTemplate::MatchDocType(const QString& fullPath) const {
    if (m_document && !m_document->GetPathName().isEmpty() &&
        FullPath(m_document->GetPathName()) == fullPath) {
        return yesAlreadyOpen;
    }
    const QString ext = GetDocString(filterExt);
    const int dot = fullPath.lastIndexOf(QLatin1Char('.'));
    if (!ext.isEmpty() && dot >= 0 && fullPath.mid(dot).compare(ext, Qt::CaseInsensitive) == 0) {
        return yesAttemptNative;
    }
    return yesAttemptForeign;
}

void CSingleDocTemplate::DestroyFrame() {
    if (m_frame) {
        m_frame->hide();
        m_frame.reset();
    }
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    bool documentCreated = false;
    if (!m_document) {
        m_document = m_makeDocument();
        documentCreated = true;
    }
    CDocument* document = m_document.get();

    bool frameCreated = false;
    if (!m_frame) {
        std::unique_ptr<CFrameWnd> frame = m_makeFrame();
        // The document commands are wired into the frame's router before LoadFrame runs.
        frame->GetRouter().SetTarget(CCommandRouter::kDocument, &m_documentCommands);
        if (!frame->LoadFrame(document)) {
            px::ReportMessage(QStringLiteral("The main window could not be created."));
            if (documentCreated) {
                m_document.reset();
            }
            return nullptr;
        }
        m_frame = std::move(frame);
        // The callback captures this template, so the frame must not outlive it; the destructor
        // resets the frame first.
        m_frame->m_onClose = [this] {
            if (m_document) {
                m_document->OnCloseDocument();
            }
            if (m_onClosed) {
                m_onClosed();
            }
        };
        frameCreated = true;
    }

    if (path.isEmpty()) {
        if (!document->OnNewDocument()) {
            // When this call made the frame, a failed step drops both the frame and the document.
            // An existing frame and document stay as the failed step left them.
            if (frameCreated) {
                DestroyFrame();
                m_document.reset();
            }
            return nullptr;
        }
        document->SetTitle(GetDocString(docName));
    } else {
        const QString full = FullPath(path);
        if (!document->OnOpenDocument(full)) {
            if (frameCreated) {
                DestroyFrame();
                m_document.reset();
            }
            return nullptr;
        }
        document->SetPathName(full);
        if (m_onOpened) {
            m_onOpened(full);
        }
    }
    m_frame->InitialUpdateFrame(makeVisible);
    return document;
}

void CDocManager::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

CDocument* CDocManager::OpenDocumentFile(const QString& path, bool makeVisible) {
    const QString full = FullPath(path);
    CSingleDocTemplate* best = nullptr;
    auto bestMatch = CSingleDocTemplate::noAttempt;
    // Only a strictly better match replaces the best, so ties keep the earlier template.
    // MatchDocType never gives less than yesAttemptForeign, so best stays null only when there are
    // no templates.
    for (const auto& docTemplate : m_templates) {
        const auto match = docTemplate->MatchDocType(full);
        // The open document is returned as it is; its frame is activated only when a visible
        // result was asked for.
        if (match == CSingleDocTemplate::yesAlreadyOpen) {
            if (CFrameWnd* frame = docTemplate->GetFrame(); frame && makeVisible) {
                frame->ActivateFrame();
            }
            return docTemplate->GetDocument();
        }
        if (match > bestMatch) {
            bestMatch = match;
            best = docTemplate.get();
        }
    }
    if (!best) {
        return nullptr;
    }
    return best->OpenDocumentFile(full, makeVisible);
}

CDocument* CDocManager::OnFileNew() {
    for (const auto& docTemplate : m_templates) {
        if (!docTemplate->GetDocString(CSingleDocTemplate::fileNewName).isEmpty()) {
            return docTemplate->OpenDocumentFile(QString());
        }
    }
    return nullptr;
}

CFrameWnd* CDocManager::GetMainFrame() const {
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->GetFrame()) {
            return docTemplate->GetFrame();
        }
    }
    return nullptr;
}
