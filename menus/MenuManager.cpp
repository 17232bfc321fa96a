/*
 * Routes the frame's menu messages through a hook so that open popups are drawn by the manager.
 * When a popup is about to show, the frame's own handlers run first. Then each plain item gets the
 * owner-draw flag and a record holding its text, image index and accelerator keys, and the popup
 * is remembered. When a selection reports that the whole menu has closed, each remembered popup is
 * turned back to plain strings and the records are dropped. The accelerator table is copied once
 * per table, and the entries for one command are chained backwards so that their key names can be
 * joined.
 */
#include "menus/MenuManager.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "menus/Emboss.h"
#include "menus/MenuItemInfo.h"
#include "menus/MenuLoop.h"
#include "platform/FrameWnd.h"

namespace {
// Commands of the window's own system menu start here.
constexpr unsigned kFirstSystemCommand = 0xF000;
}  // namespace

// Item data counts as the manager's only when it holds a CMenuItemData pointer whose magic
// matches. An invalid variant, any other variant type or a null pointer gives null, so items set
// up by other code are left alone.
CMenuItemData* CMenuItemData::FromItemData(const QVariant& data) {
    if (!data.isValid() || data.metaType() != QMetaType::fromType<CMenuItemData*>()) {
        return nullptr;
    }
    CMenuItemData* record = data.value<CMenuItemData*>();
    return record && record->IsManagerData() ? record : nullptr;
}

CMenuManager::CMenuManager() {
    RepaintRadioDotBitmap();
}

CMenuManager::~CMenuManager() {
    // Detached before anything goes, so no event reaches a half-destroyed manager.
    if (IsHooked()) {
        AttachHook(nullptr);
    }
    m_menuLoop.reset();
    ReleaseOwnResources();
}

// Must be called once, since AttachHook asserts that the manager is not hooked yet. The menu loop
// sends its messages to the frame, where the hook just attached sees them first.
void CMenuManager::InstallOnFrame(CFrameWnd* frame) {
    Q_ASSERT(frame);
    m_pHookedFrame = frame;
    AttachHook(frame);
    m_menuLoop = std::make_unique<CMenuLoop>(frame);
}

LRESULT CMenuManager::WindowProc(QEvent* event) {
    const QEvent::Type type = event->type();
    // The system's colours, look or menu font changed.
    if (type == QEvent::PaletteChange || type == QEvent::StyleChange ||
        type == QEvent::ApplicationFontChange) {
        ReloadToolbarImages();
        return CWindowHook::WindowProc(event);
    }
    // A measure or draw request the manager handles answers 1 and stops there; one it declines
    // goes on down the chain.
    if (type == MenuMessageType(MenuMessage::MeasureItem)) {
        if (OnMeasureItem(static_cast<CMeasureItemEvent*>(event)->m_measure)) {
            return 1;
        }
        return CWindowHook::WindowProc(event);
    }
    if (type == MenuMessageType(MenuMessage::DrawItem)) {
        if (OnDrawItem(static_cast<CDrawItemEvent*>(event)->m_draw)) {
            return 1;
        }
        return CWindowHook::WindowProc(event);
    }
    if (type == MenuMessageType(MenuMessage::InitMenuPopup)) {
        // The frame's handlers run before the items are converted, so the converted items carry
        // any text or type those handlers set. The answer is always 0.
        CWindowHook::WindowProc(event);
        const auto* popup = static_cast<CInitMenuPopupEvent*>(event);
        OnInitMenuPopup(popup->m_popup, popup->m_index, popup->m_systemMenu);
        return 0;
    }
    if (type == MenuMessageType(MenuMessage::MenuSelect)) {
        // The close is seen here before the frame's handlers see it.
        const auto* select = static_cast<CMenuSelectEvent*>(event);
        OnMenuSelect(select->m_item, select->m_flags, select->m_menu);
        return CWindowHook::WindowProc(event);
    }
    if (type == MenuMessageType(MenuMessage::MenuChar)) {
        const auto* typed = static_cast<CMenuCharEvent*>(event);
        // A nonzero answer from the manager wins; zero lets the rest of the chain decide.
        if (const LRESULT result = OnMenuChar(typed->m_char, typed->m_flags, typed->m_menu)) {
            return result;
        }
        return CWindowHook::WindowProc(event);
    }
    return CWindowHook::WindowProc(event);
}

void CMenuManager::ReloadToolbarImages() {
    // The ids are copied first because ReleaseResources clears m_loadedToolbars. It also clears
    // the accelerator map, which is rebuilt at the next popup because the cleared source no longer
    // matches the frame's table.
    const std::vector<int> toolbars = m_loadedToolbars;
    ReleaseResources();
    for (int id : toolbars) {
        LoadToolbarImages(id);
    }
}

void CMenuManager::ReleaseResources() {
    ReleaseOwnResources();
}

void CMenuManager::ReleaseOwnResources() {
    m_imageList.DeleteImageList();
    m_imageIndexByCommand.clear();
    m_buttonSize = QSize(0, 0);
    m_imageSize = QSize(0, 0);
    m_loadedToolbars.clear();
    m_menuFont.reset();
    ClearAcceleratorMap();
}

void CMenuManager::OnInitMenuPopup(QMenu* popup, int index, bool systemMenu) {
    // The map is rebuilt only when the frame's default table differs from the one copied last, so
    // showing popups again costs no copy. With images off, the popup is converted to strings,
    // which still appends the keys.
    if (m_appendAccelerators) {
        Q_ASSERT(m_pHookedFrame);
        const CAcceleratorTable* table =
            m_pHookedFrame ? m_pHookedFrame->GetDefaultAccelerator() : nullptr;
        if (table != m_hSourceAccel) {
            BuildAcceleratorMap(table);
        }
    }
    ConvertMenuItems(popup, systemMenu,
                     m_showImages ? Direction::ToOwnerDraw : Direction::ToStrings);
}

void CMenuManager::ClearAcceleratorMap() {
    m_accelByCommand.clear();
    m_accelCopy.reset();
    m_hSourceAccel = nullptr;
}

void CMenuManager::BuildAcceleratorMap(const CAcceleratorTable* table) {
    ClearAcceleratorMap();
    m_hSourceAccel = table;
    if (!table) {
        return;
    }
    // A first call with no buffer gives the entry count. An empty table leaves the map empty but
    // is still remembered as the source, so it is not copied again.
    const int count = table->CopyAcceleratorTable(nullptr, 0);
    if (count <= 0) {
        return;
    }
    m_accelCopy.emplace(static_cast<std::size_t>(count));
    table->CopyAcceleratorTable(m_accelCopy->data(), count);
    // Each entry's cmd is overwritten with the distance back to the previous entry for the same
    // command, or 0 for its first, and the map keeps the last index. Example: commands 5, 7, 5 at
    // indexes 0, 1, 2 leave cmd fields 0, 0, 2 and map 5 to 2 and 7 to 1.
    for (std::size_t i = 0; i < m_accelCopy->size(); ++i) {
        ACCEL& entry = (*m_accelCopy)[i];
        const auto present = m_accelByCommand.find(entry.cmd);
        const std::size_t distance = present == m_accelByCommand.end() ? 0 : i - present->second;
        m_accelByCommand[entry.cmd] = i;
        entry.cmd = static_cast<std::uint16_t>(distance);
    }
}

// Gives the last entry for the command; earlier ones are reached through its cmd distance. The id
// is narrowed to 16 bits like the map's keys.
const ACCEL* CMenuManager::FindAccelerator(unsigned id) const {
    const auto found = m_accelByCommand.find(static_cast<std::uint16_t>(id));
    if (found == m_accelByCommand.end() || !m_accelCopy) {
        return nullptr;
    }
    return &(*m_accelCopy)[found->second];
}

bool CMenuManager::AppendAcceleratorText(QString& text, unsigned id) const {
    // Cutting the old keys off first keeps text that already carries keys from getting them twice.
    // When no entry exists, the result is false but the text stays cut.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab > 0) {
        text.truncate(tab);
    }
    const ACCEL* entry = FindAccelerator(id);
    if (!entry) {
        return false;
    }
    bool first = true;
    // Walks from the last entry back to the first. In the example above, command 5 gets a tab,
    // entry 2's keys, a comma and then entry 0's keys.
    for (;;) {
        text += first ? QStringLiteral("\t") : QStringLiteral(", ");
        first = false;
        if (entry->fVirt & FALT) {
            text += QStringLiteral("Alt+");
        }
        if (entry->fVirt & FCONTROL) {
            text += QStringLiteral("Ctrl+");
        }
        if (entry->fVirt & FSHIFT) {
            text += QStringLiteral("Shift+");
        }
        // A virtual key is named through GetKeyNameText; otherwise key holds the character itself.
        if (entry->fVirt & FVIRTKEY) {
            text += GetKeyNameText(entry->key);
        } else {
            text += QChar(entry->key);
        }
        if (entry->cmd == 0) {
            break;
        }
        entry -= entry->cmd;
    }
    return true;
}

void CMenuManager::ConvertMenuItems(QMenu* popup, bool systemMenu, Direction direction) {
    Q_ASSERT(popup);
    if (!popup) {
        return;
    }
    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfo(popup, position, true, info)) {
            continue;
        }
        // An owner-draw item is handled only when it carries a manager record; a plain item
        // without data gets one.
        CMenuItemData* record = CMenuItemData::FromItemData(info.dwItemData);
        const bool hasData = info.dwItemData.isValid();
        if ((hasData && !record) || ((info.fType & MFT_OWNERDRAW) && !hasData)) {
            continue;  // another owner's item
        }
        // The system menu's own commands, from 0xF000 up, are skipped.
        if (systemMenu && info.wID >= kFirstSystemCommand) {
            continue;
        }

        // write gathers the fields that changed; only those are set back, and nothing is set when
        // none changed.
        unsigned write = 0;
        CMenuItemData* released = nullptr;
        if (direction == Direction::ToOwnerDraw) {
            // An item that is already owner-drawn keeps its record and text. A plain one is
            // flagged and given a new record owned by m_records, holding its flagged type, its
            // image index and its current text.
            if (!(info.fType & MFT_OWNERDRAW)) {
                info.fType |= MFT_OWNERDRAW;
                write |= MIIM_TYPE;
                if (!record) {
                    m_records.push_back(std::make_unique<CMenuItemData>());
                    record = m_records.back().get();
                    record->m_itemType = info.fType;
                    record->m_imageIndex = FindImageIndex(static_cast<std::uint16_t>(info.wID));
                    info.dwItemData = QVariant::fromValue(record);
                    write |= MIIM_DATA;
                }
                record->m_text = info.dwTypeData;
            }
            // Newest popups go first, so the close converts them back in reverse order of showing.
            if (!m_ownerDrawMenus.contains(popup)) {
                m_ownerDrawMenus.prepend(popup);
            }
            // The keys are appended after the tab cut, so each later showing yields the same text
            // and needs no type write as long as the table is unchanged.
            if (m_accelCopy && m_appendAccelerators) {
                AppendAcceleratorText(record->m_text, info.wID);
            }
            // Qt's menu knows a manager-drawn item's measure request by the item's text, so
            // the text follows the record's.
            if (info.dwTypeData != record->m_text) {
                write |= MIIM_TYPE;
            }
            info.dwTypeData = record->m_text;
        } else {
            // Back to strings: the record's text, which holds the keys, replaces the item text,
            // the data is cleared, and the record is freed after the write.
            QString text = info.dwTypeData;
            if (info.fType & MFT_OWNERDRAW) {
                info.fType &= ~MFT_OWNERDRAW;
                write |= MIIM_TYPE;
                if (record) {
                    text = record->m_text;
                }
            }
            if (record) {
                info.dwItemData = QVariant();
                write |= MIIM_DATA;
                released = record;
            }
            if (m_accelCopy && m_appendAccelerators && AppendAcceleratorText(text, info.wID)) {
                write |= MIIM_TYPE;
            }
            if (write & MIIM_TYPE) {
                // The written text keeps at most kMenuTextBuffer - 1 characters.
                info.dwTypeData = text.left(kMenuTextBuffer - 1);
            }
        }
        if (write) {
            info.fMask = write;
            SetMenuItemInfo(popup, position, true, info);
        }
        // The record is erased only after SetMenuItemInfo, since the item's data points at it
        // until then.
        if (released) {
            std::erase_if(m_records, [released](const auto& r) { return r.get() == released; });
        }
    }
}

void CMenuManager::OnMenuSelect(unsigned item, unsigned flags, QMenu* menu) {
    // Only a selection with flags 0xFFFF and no menu marks the whole menu closed; any other
    // selection is ignored. Popups deleted meanwhile are null in their QPointer and skipped.
    if (flags != kMenuClosedFlags || menu) {
        return;
    }
    while (!m_ownerDrawMenus.isEmpty()) {
        const QPointer<QMenu> converted = m_ownerDrawMenus.takeFirst();
        if (converted) {
            ConvertMenuItems(converted, false, Direction::ToStrings);
        }
    }
    // Records of menus deleted while open have nobody left to carry them.
    m_records.clear();
}

LRESULT CMenuManager::OnMenuChar(QChar typed, unsigned flags, QMenu* popup) {
    Q_ASSERT(popup);
    if (!popup) {
        return 0;
    }
    // Only owner-drawn items with a manager record are matched, by the character after their first
    // '&', ignoring case. Plain items are left to the frame.
    int highlighted = -1;
    std::vector<int> matches;
    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_DATA;
        if (!GetMenuItemInfo(popup, position, true, info)) {
            continue;
        }
        if (info.fType & MFT_OWNERDRAW) {
            if (const CMenuItemData* record = CMenuItemData::FromItemData(info.dwItemData)) {
                const qsizetype amp = record->m_text.indexOf(QLatin1Char('&'));
                if (amp >= 0 && amp + 1 < record->m_text.size() &&
                    record->m_text[amp + 1].toUpper() == typed.toUpper()) {
                    matches.push_back(position);
                }
            }
        }
        if (info.fState & MFS_HILITE) {
            highlighted = position;
        }
    }
    // No match gives 0, so WindowProc passes the character on.
    if (matches.empty()) {
        return 0;
    }
    if (matches.size() == 1) {
        return MakeMenuCharResult(matches.front(), MNC_EXECUTE);
    }
    // With several matches, the first one after the highlighted item is selected, wrapping to the
    // first. Example: matches 1, 4, 6 with 4 highlighted choose 6, giving 3 << 16 | 6; with 6
    // highlighted they choose 1.
    int chosen = matches.front();
    if (highlighted >= 0) {
        const auto after = std::find_if(matches.begin(), matches.end(),
                                        [highlighted](int p) { return p > highlighted; });
        if (after != matches.end()) {
            chosen = *after;
        }
    }
    return MakeMenuCharResult(chosen, MNC_SELECT);
}
