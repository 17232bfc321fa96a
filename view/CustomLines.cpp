#include <utility>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/Profile.h"
#include "view/LineWizardHost.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

LineWizardRunner& Runner() {
    static LineWizardRunner runner;
    return runner;
}

}  // namespace

LineWizardRunner SetLineWizardRunner(LineWizardRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

const LineWizardRunner& GetLineWizardRunner() {
    return Runner();
}

void CParallaxisView::OnSetCustomized() {
    if (!GetLineWizardRunner() || !m_pDoc) {
        return;
    }
    const std::optional<LineWizardChoice> choice =
        GetLineWizardRunner()(m_pDoc, this, &m_lineSet, m_lineLimit);
    if (!choice) {
        return;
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
    RenderImage();
    viewport()->update(m_clientRect);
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
    RenderImage();
    viewport()->update(m_clientRect);
}

void CParallaxisView::OnUpdateCustomizedLines(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_showLines ? m_showCustomLines : 2);
}
