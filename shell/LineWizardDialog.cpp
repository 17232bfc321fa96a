/*
 * Runs the Line Wizard dialog. The constructor wires three buttons to member handlers.
 * OnInitDialog sizes the star-pair grid's checks for the document's star count and hands the grid
 * the document, view and line list before attaching it over the placeholder. The handlers fill or
 * clear the grid. After the dialog closes, CheckedCells and m_lineLimit are read back from the
 * object.
 */
#include "shell/LineWizardDialog.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DDX.h"
#include "platform/Report.h"
#include "res/Dialogs.h"
#include "res/ResourceIds.h"

namespace {

constexpr double kMinLineLimit = 0.0;
constexpr double kMaxLineLimit = 10000.0;
constexpr const char* kLineLimitLabel = "Line Limit";

}  // namespace

CLineWizardDialog::CLineWizardDialog(QWidget* parent) : CDialog(px::dialogs::kLineWizard, parent) {
    // Each button id is paired with a pointer to a member handler, so one connect loop serves all
    // three buttons.
    const struct {
        int id;
        void (CLineWizardDialog::*handler)();
    } buttons[] = {
        {IDC_ADD_LINE_LIMIT, &CLineWizardDialog::OnAddLineLimit},
        {IDC_ADD_CLOSEST_NEIGHBOR, &CLineWizardDialog::OnAddClosestNeighbor},
        {IDC_CLEAR_ALL, &CLineWizardDialog::OnClearAll},
    };
    for (const auto& button : buttons) {
        connect(Item<QPushButton>(button.id), &QPushButton::clicked, this,
                [this, handler = button.handler] { (this->*handler)(); });
    }
}

bool CLineWizardDialog::OnInitDialog() {
    // The base runs first, so the dialog's children exist before the label search and the grid
    // attach.
    CDialog::OnInitDialog();
    KeepLabelOnOneLine();
    // A list too large for the grid's checks opens no wizard; the lines stay as they are.
    const int starCount = m_pDoc->GetStarCount();
    // When the checks cannot be prepared, nothing is attached and returning false refuses the
    // dialog.
    if (!m_grid.PrepareChecks(starCount)) {
        px::ReportMessage(
            QStringLiteral("The Line Wizard cannot hold the pairs of %1 stars.").arg(starCount));
        return false;
    }
    // The grid gets its three pointers before AttachGrid, so the grid is never attached without
    // them.
    m_grid.m_pDoc = m_pDoc;
    m_grid.m_pLineList = m_pLineList;
    m_grid.m_pView = m_pView;
    m_grid.AttachGrid(GetDlgItem(IDC_GRID_PLACEHOLDER));
    return true;
}

// The label under the edit is narrower than its text in the fonts that stand in for the
// dialog font: it keeps its centre and one line instead of wrapping out of sight.
void CLineWizardDialog::KeepLabelOnOneLine() {
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text() == QLatin1String(kLineLimitLabel)) {
            QRect r = label->geometry();
            label->setWordWrap(false);
            // Example: a 40-wide label whose text needs 56 moves its left edge by (40 - 56) / 2 =
            // -8 and becomes 56 wide, keeping its centre.
            const int width = std::max(r.width(), label->sizeHint().width());
            r.adjust((r.width() - width) / 2, 0, 0, 0);
            r.setWidth(width);
            label->setGeometry(r);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
    }
}

void CLineWizardDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LINE_LIMIT_EDIT, m_lineLimit);
    // The limit must lie between 0 and 10000.
    DDV_MinMaxDouble(pDX, m_lineLimit, kMinLineLimit, kMaxLineLimit);
}

void CLineWizardDialog::OnAddLineLimit() {
    // Only a limit that passes the exchange and its range check reaches the grid.
    if (UpdateData(true)) {
        m_grid.AddLinesWithinLimit(m_lineLimit);
    }
}

void CLineWizardDialog::OnAddClosestNeighbor() {
    m_grid.AddClosestNeighborLines();
}

void CLineWizardDialog::OnClearAll() {
    m_grid.ClearAllLines();
}

std::vector<std::pair<int, int>> CLineWizardDialog::CheckedCells() const {
    std::vector<std::pair<int, int>> checked;
    // Each pair (a, b) from the grid's checks becomes (m_lastStar - b, a). With m_lastStar 9, the
    // pair (2, 3) gives (6, 2).
    m_grid.Checks().ForEach([&](int a, int b) { checked.emplace_back(m_grid.m_lastStar - b, a); });
    return checked;
}
