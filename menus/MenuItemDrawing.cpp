/*
 * Measures and paints owner-drawn menu items for the manager. An item is handled only when the
 * request is for a menu and its item data holds a manager record. Measuring uses a one-pixel
 * scratch surface to size the text in the menu font. Drawing paints a button box with the
 * command's picture or a check mark, then the selection fill beside it, then the text with its key
 * names right-aligned. A disabled picture is drawn through the style's disabled icon or embossed,
 * as the manager's flags choose.
 */
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "menus/Edges.h"
#include "menus/Emboss.h"
#include "menus/MenuItemInfo.h"
#include "menus/MenuManager.h"
#include "menus/MenuText.h"
#include "menus/SysColors.h"
#include "platform/DrawingSurface.h"

namespace {

// Halves rounding toward negative infinity: 5 gives 2, -3 gives -2 and -1 gives -1, so a box
// taller than its item sits one pixel high rather than low.
int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// The system's check mark: black on white, the menu check-mark size.
const QImage& SystemCheckBitmap() {
    // Built once on first use and kept for the rest of the run.
    static const QImage check = [] {
        const int size = GetSystemMetrics(SM_CXMENUCHECK);
        QImage image = CDrawingSurface::CreateMonochromeBitmap(size, size);
        image.fill(255);
        struct Column {
            int x;
            int top;
        };
        // Each column paints three rows down from its top; the tops fall from x 3 to 5 and then
        // rise to x 9, forming the tick.
        constexpr Column kStroke[] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
        for (const Column& column : kStroke) {
            for (int y = column.top; y < column.top + 3; ++y) {
                image.scanLine(y)[column.x] = 0;
            }
        }
        return image;
    }();
    return check;
}

// The picture in the system's disabled look, for the alternative to embossing.
void DrawDisabledState(CDrawingSurface& dc, const QImage& picture, QPoint origin) {
    QStyleOption option;
    option.palette = QApplication::palette();
    const QImage disabled =
        QApplication::style()
            ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(picture), &option)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < disabled.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(disabled.constScanLine(y));
        for (int x = 0; x < disabled.width(); ++x) {
            // Pixels at least half opaque are copied as opaque and the rest are skipped, so the
            // style's soft edges become hard.
            if (qAlpha(line[x]) >= 128) {
                dc.SetPixel(origin.x() + x, origin.y() + y,
                            RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            }
        }
    }
}

// The record of a menu item this manager draws, or null for a control's or another owner's.
const CMenuItemData* ManagerMenuRecord(unsigned controlType, const QVariant& itemData) {
    return controlType == ODT_MENU ? CMenuItemData::FromItemData(itemData) : nullptr;
}

}  // namespace

const QFont& CMenuManager::EnsureMenuFont() {
    // Fetched once and cached, so a later change of the application's menu font is not picked up.
    if (!m_menuFont) {
        m_menuFont = QApplication::font("QMenu");
    }
    return *m_menuFont;
}

bool CMenuManager::OnMeasureItem(MEASUREITEMSTRUCT* measure) {
    const CMenuItemData* record =
        measure ? ManagerMenuRecord(measure->CtlType, measure->itemData) : nullptr;
    if (!record) {
        return false;
    }
    if (record->m_itemType & MFT_SEPARATOR) {
        // A separator is half a menu bar high.
        measure->itemHeight = GetSystemMetrics(SM_CYMENU) / 2;
        measure->itemWidth = 0;
        return true;
    }
    // The one-pixel image serves only as a surface to hold the font while measuring.
    QImage screen = CDrawingSurface::CreateColorBitmap(1, 1);
    CDrawingSurface dc(&screen);
    dc.SelectFont(EnsureMenuFont());
    const QSize text = MeasureMenuText(dc, record->m_text);
    // The height is never below a menu bar's. The width reserves a button box on each side; with
    // text 80, button 20 and check mark 13 it is 80 + 5 + 40 - 12 = 113.
    measure->itemHeight = std::max(GetSystemMetrics(SM_CYMENU), text.height());
    // The system widens an owner-drawn item by its check-mark width less one; taken back here.
    measure->itemWidth =
        text.width() + 5 + 2 * m_buttonSize.width() - (GetSystemMetrics(SM_CXMENUCHECK) - 1);
    return true;
}

bool CMenuManager::OnDrawItem(DRAWITEMSTRUCT* draw) {
    const CMenuItemData* record = draw ? ManagerMenuRecord(draw->CtlType, draw->itemData) : nullptr;
    if (!record) {
        return false;
    }
    Q_ASSERT(!(draw->itemAction & ODA_FOCUS));
    Q_ASSERT(draw->hDC);
    if (!draw->hDC) {
        return false;
    }
    CDrawingSurface& dc = *draw->hDC;
    const QRect item = draw->rcItem;

    if (record->m_itemType & MFT_SEPARATOR) {
        QRect line = item;
        // The etched line runs across the middle of the separator's height.
        line.setTop(item.top() + item.height() / 2);
        DrawEdge(dc, line, EDGE_ETCHED, BF_TOP);
        return true;
    }

    const bool disabled = draw->itemState & ODS_GRAYED;
    const bool selected = draw->itemState & ODS_SELECTED;
    const bool checked = draw->itemState & ODS_CHECKED;
    bool buttonShown = false;

    // The box hugs the item's left edge and is centred vertically: an item 18 high with a box 20
    // high puts the box at top - 1.
    const QRect box(item.left(), item.top() + FloorHalf(item.height() - m_buttonSize.height()),
                    m_buttonSize.width(), m_buttonSize.height());
    if (record->m_imageIndex >= 0) {
        buttonShown = true;
        // The picture is centred in the box; the button is four pixels larger than the picture, so
        // this is 2, 2 inside it.
        const QPoint origin =
            box.topLeft() + QPoint(FloorHalf(m_buttonSize.width() - m_imageSize.width()),
                                   FloorHalf(m_buttonSize.height() - m_imageSize.height()));
        if (!disabled) {
            // A checked, unselected command gets the lighter, pressed-in look; otherwise the box
            // takes the menu colour, with a sunken edge when checked and a raised one when only
            // selected.
            FillRectWithColor(dc, box,
                              GetSysColor(checked && !selected ? COLOR_3DLIGHT : COLOR_MENU));
            if (selected || checked) {
                DrawEdge(dc, box, checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            }
            m_imageList.Draw(dc, record->m_imageIndex, origin, ILD_TRANSPARENT);
        } else if (m_drawDisabledWithDrawState) {
            DrawDisabledState(dc, m_imageList.GetImage(record->m_imageIndex), origin);
        } else {
            DrawEmbossedImage(dc, m_imageList, record->m_imageIndex, origin.x(), origin.y(),
                              m_embossInColor);
        }
    } else {
        // The checked picture comes from the item's information, and GetMenuItemInfo never reports
        // an unchecked one. A failed lookup leaves both null, so a checked item then shows the
        // system mark.
        MENUITEMINFO info;
        info.fMask = MIIM_CHECKMARKS;
        GetMenuItemInfo(draw->hwndItem, static_cast<int>(draw->itemID), false, info);
        if (checked || info.hbmpUnchecked) {
            buttonShown =
                DrawCheckMark(dc, box, selected, checked ? info.hbmpChecked : info.hbmpUnchecked);
        }
    }

    const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // With a button shown, the fill starts past it so the box keeps its own look; ODA_SELECT also
    // repaints a deselected item in the menu colour.
    if (selected || (draw->itemAction & ODA_SELECT)) {
        QRect fill = item;
        if (buttonShown) {
            fill.setLeft(item.left() + m_buttonSize.width() + 1);
        }
        FillRectWithColor(dc, fill, background);
    }

    QRect textRect = item;
    // The text keeps a button width clear on each side, plus three more pixels on the left.
    textRect.setLeft(item.left() + m_buttonSize.width() + 3);
    textRect.setRight(item.right() - m_buttonSize.width());
    dc.SetBkMode(TRANSPARENT);
    const COLORREF textColor = GetSysColor(disabled   ? COLOR_GRAYTEXT
                                           : selected ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_MENUTEXT);
    // A disabled item gets a highlight-coloured copy one pixel down and right for an engraved
    // look. When selected, it gets this only if the grey text matches the highlight background.
    if (disabled && (!selected || textColor == background)) {
        DrawMenuItemText(dc, textRect.translated(1, 1), record->m_text,
                         GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    DrawMenuItemText(dc, textRect, record->m_text, textColor);
    return true;
}

void CMenuManager::DrawMenuItemText(CDrawingSurface& dc, const QRect& rect, const QString& text,
                                    COLORREF color) {
    dc.SetTextColor(color);
    // Only the first tab splits; the rest after it is drawn right-aligned in the same rectangle.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    DrawMenuText(dc, rect, tab < 0 ? text : text.left(tab), false);
    // A text that starts with its tab has only key names: they stand right-aligned too.
    if (tab >= 0) {
        DrawMenuText(dc, rect, text.mid(tab + 1), true);
    }
}

bool CMenuManager::DrawCheckMark(CDrawingSurface& dc, const QRect& box, bool selected,
                                 const QImage* bitmap) {
    // A copy is taken so the memory surface is built over it, not over the caller's picture or the
    // cached system mark.
    QImage source = bitmap ? *bitmap : SystemCheckBitmap();
    const int cx = source.width();
    const int cy = source.height();
    // The mark is centred. When the box is not wider, the whole box is filled from the mark
    // shifted by the same amount, cropping it evenly: a 13-wide mark in an 11-wide box copies from
    // column 1.
    const QPoint offset((box.width() - cx) / 2, (box.height() - cy) / 2);
    const bool wider = box.width() > cx;
    QRect target = wider ? QRect(box.topLeft() + offset, QSize(cx, cy)) : box;
    const QPoint from = wider ? QPoint(0, 0) : -offset;

    CDrawingSurface memory(&source);
    // The background colour is set only for the copy and restored after it: the menu colour for
    // selected items, the lighter 3D colour otherwise.
    const COLORREF oldBk = dc.SetBkColor(GetSysColor(selected ? COLOR_MENU : COLOR_3DLIGHT));
    dc.BitBlt(target.x(), target.y(), target.width(), target.height(), memory, from.x(), from.y(),
              SRCCOPY);
    dc.SetBkColor(oldBk);

    if (wider) {
        // Around a centred mark the sunken edge lies one pixel outside it; for a narrow box it
        // lies on the box itself.
        target.adjust(-1, -1, 1, 1);
    }
    DrawEdge(dc, target, BDR_SUNKENOUTER, BF_RECT);
    return true;
}
