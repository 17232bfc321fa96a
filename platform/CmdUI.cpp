#include "platform/CmdUI.h"

#include <QAction>
#include <QLabel>
#include <QVariant>

#include "platform/CommandRouting.h"

namespace {
const char* const kCheckStateProperty = "pxCheckState";
const char* const kRadioProperty = "pxRadio";
}  // namespace

void CCmdUI::Enable(bool on) {
    m_bEnableChanged = true;
    m_bEnabled = on;
}

bool CCmdUI::DoUpdate(const CCommandRouter& router, bool disableIfNoHandler) {
    m_bEnableChanged = false;
    const bool handled = router.OnUpdate(m_nID, this);
    if (disableIfNoHandler && !m_bEnableChanged) {
        Enable(router.HasCommandHandler(m_nID));
    }
    return handled;
}

CActionCmdUI::CActionCmdUI(int id, QAction* action, QMenu* menu) : CCmdUI(id), m_pAction(action) {
    m_pMenu = menu;
}

void CActionCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_pAction) {
        m_pAction->setEnabled(on);
    }
}

void CActionCmdUI::SetCheck(int state) {
    if (!m_pAction) {
        return;
    }
    m_pAction->setProperty(kCheckStateProperty, state);
    m_pAction->setProperty(kRadioProperty, false);
    m_pAction->setCheckable(true);
    m_pAction->setChecked(state != 0);
}

void CActionCmdUI::SetRadio(bool on) {
    if (!m_pAction) {
        return;
    }
    m_pAction->setProperty(kCheckStateProperty, on ? 1 : 0);
    m_pAction->setProperty(kRadioProperty, on);
    m_pAction->setCheckable(true);
    m_pAction->setChecked(on);
}

void CActionCmdUI::SetText(const QString& text) {
    if (m_pAction) {
        m_pAction->setText(text);
    }
}

CControlCmdUI::CControlCmdUI(int id, QWidget* control) : CCmdUI(id), m_pControl(control) {}

void CControlCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_pControl) {
        m_pControl->setEnabled(on);
    }
}

void CControlCmdUI::SetText(const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(m_pControl.data())) {
        label->setText(text);
    }
}

CPaneCmdUI::CPaneCmdUI(int id, QLabel* pane) : CControlCmdUI(id, pane) {}

int GetActionCheckState(const QAction* action) {
    const QVariant state = action->property(kCheckStateProperty);
    if (state.isValid()) {
        return state.toInt();
    }
    return action->isChecked() ? 1 : 0;
}

QImage& RadioDotBitmap() {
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
    if (action && action->property(kRadioProperty).toBool()) {
        return &RadioDotBitmap();
    }
    return nullptr;
}
