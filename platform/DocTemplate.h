#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CommandRouting.h"

class CDocument;
class CFrameWnd;

// A single-document template: makes the one document and the one frame (with its view) on the
// first open and reuses them for every later open or New.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;

    // Sub-strings of the document string, in the framework's order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    CSingleDocTemplate(int resourceId, QString docString, DocumentFactory makeDocument,
                       FrameFactory makeFrame);
    ~CSingleDocTemplate();

    int GetResourceId() const { return m_resourceId; }
    QString GetDocString(DocStringIndex index) const;
    Confidence MatchDocType(const QString& fullPath) const;

    // Opens the path into the document (an empty path renews it); null when that failed,
    // in which case a frame made for this open is gone again.
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }
    // The document's own commands (routed after the view's).
    CCommandMap& DocumentCommands() { return m_documentCommands; }

    // Told the full path of every successful open.
    std::function<void(const QString&)> m_onOpened;
    // Told when the user closed the frame (the document is closed by then).
    std::function<void()> m_onClosed;

private:
    void DestroyFrame();

    int m_resourceId;
    QString m_docString;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    CCommandMap m_documentCommands;
    std::unique_ptr<CFrameWnd> m_frame;
    std::unique_ptr<CDocument> m_document;
};

// The document manager: the templates in order; opens a path through the best template, and
// only brings the frame to the front when the path is already the open document's.
class CDocManager {
public:
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CSingleDocTemplate>>& GetTemplates() const {
        return m_templates;
    }

    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);
    // New: the one file-new template renews its document.
    CDocument* OnFileNew();

    // The frame of the first template that has one.
    CFrameWnd* GetMainFrame() const;

private:
    std::vector<std::unique_ptr<CSingleDocTemplate>> m_templates;
};
