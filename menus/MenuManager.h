#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "menus/ImageList.h"
#include "menus/MenuMessages.h"
#include "menus/WindowHook.h"
#include "platform/AcceleratorTable.h"

class CDrawingSurface;
class CFrameWnd;
class CMenuLoop;
class QMenu;

namespace px {
struct ToolbarResource;
}

// The record a manager-drawn menu item carries as its item data.
struct CMenuItemData {
    static constexpr std::uint32_t kMagic = 0x3064696D;  // "mid0"

    std::uint32_t m_magic = kMagic;
    QString m_text;
    unsigned m_itemType = 0;
    int m_imageIndex = -1;

    bool IsManagerData() const { return m_magic == kMagic; }
    // The record held by item data, or null when the data is another owner's.
    static CMenuItemData* FromItemData(const QVariant& data);
};
Q_DECLARE_METATYPE(CMenuItemData*)

// Gives the frame's menus their look: beside each command with a toolbar picture the picture
// in a button box, check marks in sunken boxes, disabled pictures embossed, and the keys of
// the accelerator table right-aligned. A hook on the frame: it sees the frame's menu messages
// first, turns a popup's items into manager-drawn items when the popup is about to show, and
// back into plain items when the whole menu closes.
class CMenuManager : public CWindowHook {
public:
    CMenuManager();
    ~CMenuManager() override;

    void InstallOnFrame(CFrameWnd* frame);
    LRESULT WindowProc(QEvent* event) override;

    virtual void ReleaseResources();
    virtual void ReloadToolbarImages();
    virtual void OnInitMenuPopup(QMenu* popup, int index, bool systemMenu);
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT* measure);
    virtual bool OnDrawItem(DRAWITEMSTRUCT* draw);
    virtual LRESULT OnMenuChar(QChar typed, unsigned flags, QMenu* popup);
    virtual void OnMenuSelect(unsigned item, unsigned flags, QMenu* menu);

    enum class Direction { ToOwnerDraw, ToStrings };
    void ConvertMenuItems(QMenu* popup, bool systemMenu, Direction direction);

    void BuildAcceleratorMap(const CAcceleratorTable* table);
    void ClearAcceleratorMap();
    const ACCEL* FindAccelerator(unsigned id) const;
    bool AppendAcceleratorText(QString& text, unsigned id) const;

    // The picture store.
    bool LoadToolbarImages(int toolbarId);
    int FindImageIndex(unsigned id) const;

    const QFont& EnsureMenuFont();
    bool DrawCheckMark(CDrawingSurface& dc, const QRect& box, bool selected, const QImage* bitmap);
    void DrawMenuItemText(CDrawingSurface& dc, const QRect& rect, const QString& text,
                          COLORREF color);

    bool m_showImages = true;
    bool m_appendAccelerators = true;
    bool m_drawDisabledWithDrawState = false;
    bool m_embossInColor = false;
    CFrameWnd* m_pHookedFrame = nullptr;
    std::vector<int> m_loadedToolbars;
    CImageList m_imageList;
    std::map<std::uint16_t, int> m_imageIndexByCommand;
    std::map<std::uint16_t, std::size_t> m_accelByCommand;  // index of the last entry
    const CAcceleratorTable* m_hSourceAccel = nullptr;
    std::optional<std::vector<ACCEL>> m_accelCopy;
    QList<QPointer<QMenu>> m_ownerDrawMenus;
    QSize m_imageSize{0, 0};
    QSize m_buttonSize{0, 0};
    std::optional<QFont> m_menuFont;

protected:
    // Where toolbar resources and their bitmaps come from.
    virtual const px::ToolbarResource* FindToolbarResource(int toolbarId) const;
    virtual QImage LoadToolbarBitmap(int toolbarId) const;

private:
    void ReleaseOwnResources();

    std::vector<std::unique_ptr<CMenuItemData>> m_records;
    std::unique_ptr<CMenuLoop> m_menuLoop;
};
