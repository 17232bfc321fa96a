#include "view/CustomLines.h"
#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"
#include "view/ViewDialogs.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

// Both end by redrawing the picture; a cancelled Line Wizard changes nothing.
constexpr ViewCommand kCustomLineCommands[] = {
    {ID_VIEW_SETCUSTOMIZED, ID_VIEW_SETCUSTOMIZED,
     [](CParallaxisView& view, int) { return view.OnSetCustomized(); },
     [](CParallaxisView& view, CCmdUI* cmdUI) { view.OnUpdateSetCustomized(cmdUI); }, kRedraw},
    {ID_VIEW_CUSTOMIZEDLINES, ID_VIEW_CUSTOMIZEDLINES,
     [](CParallaxisView& view, int) {
         view.OnCustomizedLines();
         return true;
     },
     [](CParallaxisView& view, CCmdUI* cmdUI) { view.OnUpdateCustomizedLines(cmdUI); }, kRedraw},
};

}  // namespace

std::span<const ViewCommand> CustomLineCommands() {
    return kCustomLineCommands;
}

bool CParallaxisView::OnSetCustomized() {
    IViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs || !m_pDoc) {
        return false;
    }
    const std::optional<LineWizardChoice> choice =
        dialogs->RunLineWizard(m_pDoc, this, &m_lineSet, m_lineLimit);
    if (!choice) {
        return false;
    }
    m_lineLimit = choice->lineLimit;
    px::WriteProfileTenths(kSettings, "LineLimit", m_lineLimit);
    ClearStarLines();
    // Row r is star r, column c star n - 1 - c.
    const int n = m_pDoc->GetStarCount();
    for (const auto& [col, row] : choice->checkedCells) {
        const int to = n - 1 - col;
        const double length = PointDistance(m_pDoc->GetStarPosition(row, m_coordType),
                                            m_pDoc->GetStarPosition(to, m_coordType));
        m_lineSet.emplace_back(row, to, length);
    }
    return true;
}

void CParallaxisView::OnUpdateSetCustomized(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_showLines && m_showCustomLines ? 0 : 2);
}

void CParallaxisView::OnCustomizedLines() {
    m_showCustomLines = !m_showCustomLines;
    px::WriteProfileInt(kSettings, "ShowCustomLines", m_showCustomLines);
    if (m_showCustomLines) {
        // The lines held now stay and are shown as the customized set.
        m_showLineClosest = 0;
        px::WriteProfileInt(kSettings, "ShowLineClosest", 0);
        m_showLineLimit = 0;
        px::WriteProfileInt(kSettings, "ShowLineLimit", 0);
    } else {
        ClearStarLines();
    }
}

void CParallaxisView::OnUpdateCustomizedLines(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_showLines ? m_showCustomLines : 2);
}
