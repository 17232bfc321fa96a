/*
 * Implements command-update objects: each records what an update handler asked for in CCmdUI's
 * fields and then shows it on a menu action, a toolbar button or a control. What a widget cannot
 * hold itself (the full 0/1/2 check value, radio rather than check, the indeterminate look) is
 * kept as dynamic properties, which GetActionCheckState, IsActionRadio and IsButtonIndeterminate
 * read back. The radio items of a menu share an exclusive QActionGroup, found or made for each id
 * range, and radio-marked actions report RadioDotBitmap as their checked picture.
 */
#include "platform/CmdUI.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVariant>

namespace {

const char* const kCheckStateProperty = "pxCheckState";
const char* const kRadioProperty = "pxRadio";
const char* const kRadioGroupProperty = "pxRadioGroup";
const char* const kIndeterminateProperty = "pxIndeterminate";

// How much of an indeterminate button shows through: dim enough to tell from pressed, clear
// enough to tell from disabled, which keeps the picture's shape but loses its colour.
constexpr qreal kIndeterminateOpacity = 0.45;

// The property keeps the full 0, 1 or 2, since isChecked holds only on or off, and state 2 shows
// as checked. The action is made checkable first because setChecked has no effect on an action
// that is not checkable.
void ShowCheckState(QAction* action, int state, bool radio) {
    action->setProperty(kCheckStateProperty, state);
    action->setProperty(kRadioProperty, radio);
    if (!action->isCheckable()) {
        action->setCheckable(true);
    }
    if (action->isChecked() != (state != 0)) {
        action->setChecked(state != 0);
    }
}

// One exclusive group per range of ids in a menu, so that the menu draws bullets.
QActionGroup* RadioGroup(QMenu* menu, int first, int last) {
    // The range 10–12 gives the name "10-12"; the group is looked up by that name among the menu's
    // direct children, so repeated updates reuse one group.
    const QString name = QStringLiteral("%1-%2").arg(first).arg(last);
    for (QActionGroup* group : menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly)) {
        if (group->property(kRadioGroupProperty).toString() == name) {
            return group;
        }
    }
    auto* group = new QActionGroup(menu);
    group->setProperty(kRadioGroupProperty, name);
    // ExclusiveOptional lets every item of the group be unchecked at once, which SetRadio(false)
    // needs.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}

}  // namespace

void CCmdUI::Enable(bool on) {
    m_bEnableChanged = true;
    m_bEnabled = on;
}

void CCmdUI::SetCheck(int state) {
    m_nCheck = state;
    m_bRadio = false;
}

void CCmdUI::SetRadio(bool on, int, int) {
    m_nCheck = on ? 1 : 0;
    m_bRadio = true;
}

void CCmdUI::SetText(const QString& text) {
    m_text = text;
    m_bTextChanged = true;
}

CMenuItemCmdUI::CMenuItemCmdUI(int id, QAction* action, QMenu* menu)
    : CCmdUI(id, CmdUIKind::MenuItem), m_pAction(action) {
    m_pMenu = menu;
}

void CMenuItemCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_pAction) {
        m_pAction->setEnabled(on);
    }
}

void CMenuItemCmdUI::SetCheck(int state) {
    CCmdUI::SetCheck(state);
    if (m_pAction) {
        ShowCheckState(m_pAction, state, false);
    }
}

void CMenuItemCmdUI::SetRadio(bool on, int groupFirst, int groupLast) {
    CCmdUI::SetRadio(on, groupFirst, groupLast);
    if (!m_pAction) {
        return;
    }
    // Without a range, the item forms a group of its own id alone.
    if (groupFirst < 0) {
        groupFirst = groupLast = m_nID;
    }
    QActionGroup* group = m_pMenu ? RadioGroup(m_pMenu, groupFirst, groupLast) : nullptr;
    if (group && on && m_pMenu) {
        for (QAction* other : m_pMenu->actions()) {
            // Actions are matched to ids through their data(); an action with no data gets -1,
            // which lies outside any range built from non-negative ids.
            const int id = other->data().isValid() ? other->data().toInt() : -1;
            if (id >= groupFirst && id <= groupLast) {
                if (other->actionGroup() != group) {
                    group->addAction(other);
                }
                // Every other member of the range is radio-flagged and cleared, so that only this
                // item keeps the mark.
                if (other != m_pAction) {
                    ShowCheckState(other, 0, true);
                }
            }
        }
    }
    if (group && m_pAction->actionGroup() != group) {
        group->addAction(m_pAction);
    }
    ShowCheckState(m_pAction, on ? 1 : 0, true);
}

void CMenuItemCmdUI::SetText(const QString& text) {
    CCmdUI::SetText(text);
    if (m_pAction && m_pAction->text() != text) {
        m_pAction->setText(text);
    }
}

CToolButtonCmdUI::CToolButtonCmdUI(int id, QAction* action, QToolButton* button)
    : CCmdUI(id, CmdUIKind::ToolbarButton), m_pAction(action), m_pButton(button) {}

void CToolButtonCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_pAction && m_pAction->isEnabled() != on) {
        m_pAction->setEnabled(on);
    }
}

void CToolButtonCmdUI::SetCheck(int state) {
    CCmdUI::SetCheck(state);
    if (m_pAction) {
        ShowCheckState(m_pAction, state, false);
    }
    if (!m_pButton) {
        return;
    }
    const bool indeterminate = state == 2;
    // When the look is already right nothing is done, so repeated updates do not replace the
    // effect each time.
    if (IsButtonIndeterminate(m_pButton) == indeterminate) {
        return;
    }
    m_pButton->setProperty(kIndeterminateProperty, indeterminate);
    if (indeterminate) {
        // The button owns the effect, and setGraphicsEffect(nullptr) in the other branch deletes
        // it, so effects do not pile up.
        auto* effect = new QGraphicsOpacityEffect(m_pButton);
        effect->setOpacity(kIndeterminateOpacity);
        m_pButton->setGraphicsEffect(effect);
    } else {
        m_pButton->setGraphicsEffect(nullptr);
    }
}

void CToolButtonCmdUI::SetRadio(bool on, int, int) {
    // A button has no bullet: the radio mark shows as pressed.
    SetCheck(on ? 1 : 0);
    // This is set after SetCheck, because SetCheck clears m_bRadio.
    m_bRadio = true;
}

CControlCmdUI::CControlCmdUI(int id, QWidget* control, CmdUIKind kind)
    : CCmdUI(id, kind), m_pControl(control) {}

void CControlCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_pControl && m_pControl->isEnabled() != on) {
        m_pControl->setEnabled(on);
    }
}

void CControlCmdUI::SetText(const QString& text) {
    CCmdUI::SetText(text);
    // Only a QLabel shows the text; any other control keeps it only in m_text.
    if (auto* label = qobject_cast<QLabel*>(m_pControl.data()); label && label->text() != text) {
        label->setText(text);
    }
}

CPaneCmdUI::CPaneCmdUI(int id, QLabel* pane) : CControlCmdUI(id, pane, CmdUIKind::StatusPane) {}

int GetActionCheckState(const QAction* action) {
    const QVariant state = action->property(kCheckStateProperty);
    if (state.isValid()) {
        return state.toInt();
    }
    // An action no handler has set reports its plain checked state as 0 or 1.
    return action->isChecked() ? 1 : 0;
}

bool IsActionRadio(const QAction* action) {
    return action->property(kRadioProperty).toBool();
}

bool IsButtonIndeterminate(const QToolButton* button) {
    return button->property(kIndeterminateProperty).toBool();
}

QImage& RadioDotBitmap() {
    // The image is built once: a white 13 by 13 image with a black 3 by 3 square at columns and
    // rows 5 to 7, its centre.
    static QImage dot = [] {
        constexpr int kSize = 13;
        QImage image(kSize, kSize, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 5; y < 8; ++y) {
            for (int x = 5; x < 8; ++x) {
                image.scanLine(y)[x] = 0;
            }
        }
        return image;
    }();
    return dot;
}

QImage* GetCheckedBitmap(const QAction* action) {
    if (action && IsActionRadio(action)) {
        return &RadioDotBitmap();
    }
    return nullptr;
}
