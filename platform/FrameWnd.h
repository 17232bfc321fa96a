#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

#include "platform/CommandRouting.h"

class CAcceleratorTable;
class CDocument;

// The framework's frame window: made by a document template, it holds the views of one
// document, routes commands and shows "document - program" as its title.
class CFrameWnd : public QMainWindow {
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget* parent = nullptr);
    ~CFrameWnd() override;

    // Builds the frame for the document: OnCreate with the document recorded.
    bool LoadFrame(CDocument* document);
    // Builds the frame (its view first) for the document; false abandons the frame.
    virtual bool OnCreate(CDocument* document) = 0;
    // Gives every view of the frame its initial update after a document was opened or renewed.
    virtual void OnInitialUpdate() {}
    // The idle pass over the frame's bars and panes.
    virtual void RunIdleUpdate() {}

    // The initial update, then the title; and, when asked, shows and activates the frame.
    void InitialUpdateFrame(bool makeVisible);
    void ActivateFrame();
    void OnUpdateFrameTitle();

    CDocument* GetActiveDocument() const { return m_pDocument; }
    // The frame's accelerator table.
    virtual const CAcceleratorTable* GetDefaultAccelerator() const;
    CCommandRouter& GetRouter() { return m_router; }
    const CCommandRouter& GetRouter() const { return m_router; }

    // Runs when the user closes the frame, before it goes.
    std::function<void()> m_onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

    CDocument* m_pDocument = nullptr;
    CCommandRouter m_router;
};
