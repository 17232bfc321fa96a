/*
 * Handles the two customized-lines commands of the view. "Set Customized" runs the Line Wizard and
 * replaces the held line set with lines built from the checked star pairs. "Customized Lines"
 * toggles whether that set is shown. Both are exposed as ViewCommand rows whose handlers call the
 * view's methods and carry kRedraw. Each settings change is written to the profile's "Settings"
 * section as soon as it takes effect.
 */
#include "view/CustomLines.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/CmdUI.h"
#include "platform/Profile.h"
#include "platform/Report.h"
#include "res/ResourceIds.h"
#include "view/LineSetLimit.h"
#include "view/ParallaxisView.h"
#include "view/VectorMath.h"
#include "view/ViewDialogs.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

// The lines of the checked pairs, or nothing when they are too many to hold.
std::optional<std::vector<CStarLine>> LinesOfPairs(const CPairChecks& checks,
                                                   const CParallaxisDoc& doc, int coordType) {
    const std::uint64_t count = checks.Count();
    std::vector<CStarLine> lines;
    // A count above HeldLineLimit() is refused before anything is allocated, and a reserve that
    // throws bad_alloc is refused the same way, so both cases reach the one report below.
    bool held = count <= HeldLineLimit();
    try {
        if (held) {
            lines.reserve(count);
        }
    } catch (const std::bad_alloc&) {
        held = false;
    }
    if (!held) {
        px::ReportMessage(QStringLiteral("The %1 lines checked are more than can be held; the "
                                         "lines stay as they were.")
                              .arg(count));
        return std::nullopt;
    }
    // Each checked pair (from, to) becomes one line whose length is the distance between the two
    // stars' positions in the view's current coordinate type.
    checks.ForEach([&](int from, int to) {
        lines.emplace_back(from, to,
                           PointDistance(doc.GetStarPosition(from, coordType),
                                         doc.GetStarPosition(to, coordType)));
    });
    return lines;
}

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

// Returns true only when the line set was replaced. A missing dialog provider or document, a
// cancelled wizard, or too many lines all return false and leave the limit, the profile and the
// lines untouched.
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
    // All or nothing: lines that cannot be held leave the limit and the old lines as they were.
    std::optional<std::vector<CStarLine>> lines =
        LinesOfPairs(choice->checks, *m_pDoc, m_coordType);
    if (!lines) {
        return false;
    }
    // The wizard's limit is kept and written to the profile only after the lines are known to fit.
    m_lineLimit = choice->lineLimit;
    px::WriteProfileTenths(kSettings, "LineLimit", m_lineLimit);
    // The old lines are cleared before the new set is moved in over them.
    ClearStarLines();
    m_lineSet = std::move(*lines);
    return true;
}

void CParallaxisView::OnUpdateSetCustomized(CCmdUI* pCmdUI) {
    // Shows 2 unless both Show Lines and the customized set are on; with both on it shows 0.
    pCmdUI->SetCheck(m_showLines && m_showCustomLines ? 0 : 2);
}

void CParallaxisView::OnCustomizedLines() {
    // The new state is written to the profile at once, before either branch below runs.
    m_showCustomLines = !m_showCustomLines;
    px::WriteProfileInt(kSettings, "ShowCustomLines", m_showCustomLines);
    if (m_showCustomLines) {
        // The lines held now stay and are shown as the customized set.
        m_showLineClosest = 0;
        px::WriteProfileInt(kSettings, "ShowLineClosest", 0);
        m_showLineLimit = 0;
        px::WriteProfileInt(kSettings, "ShowLineLimit", 0);
    } else {
        // Turning the set off discards the held lines, so they are not kept for a later switch
        // back on.
        ClearStarLines();
    }
}

void CParallaxisView::OnUpdateCustomizedLines(CCmdUI* pCmdUI) {
    // Shows 2 while Show Lines is off, otherwise the customized flag itself.
    pCmdUI->SetCheck(m_showLines ? m_showCustomLines : 2);
}
