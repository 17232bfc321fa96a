#include <utility>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/Profile.h"
#include "res/ResourceIds.h"
#include "view/LineWizardHost.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

LineWizardFactory& Factory() {
    static LineWizardFactory factory;
    return factory;
}

}  // namespace

LineWizardFactory SetLineWizardFactory(LineWizardFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<ILineWizard> CreateLineWizard() {
    return Factory() ? Factory()() : nullptr;
}

void CParallaxisView::OnSetCustomized() {
    const std::unique_ptr<ILineWizard> dialog = CreateLineWizard();
    if (!dialog || !m_pDoc) {
        return;
    }
    dialog->SetInputs(m_pDoc, this, &m_lineSet, m_lineLimit);
    if (dialog->DoModal() != IDOK) {
        return;
    }
    m_lineLimit = dialog->GetLineLimit();
    px::WriteProfileTenths(kSettings, "LineLimit", m_lineLimit);
    ClearStarLines();
    // Row r is star r, column c star n - 1 - c; only checked cells are visited, in the order
    // a walk over every cell would find them.
    const int n = m_pDoc->GetStarCount();
    dialog->ForEachCheckedCell([&](int col, int row) {
        const int to = n - 1 - col;
        const double length = PointDistance(m_pDoc->GetStarPosition(row, m_coordType),
                                            m_pDoc->GetStarPosition(to, m_coordType));
        m_lineSet.emplace_back(row, to, length);
    });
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
