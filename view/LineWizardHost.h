#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/StarLine.h"

class CParallaxisDoc;
class CParallaxisView;

// What the Line Wizard gives back on OK: its line limit and the grid's body cells that are
// check cells holding 1.0, as (column, row), row by row and by column within a row.
struct LineWizardChoice {
    double lineLimit = 0.0;
    std::vector<std::pair<int, int>> checkedCells;
};

// The Line Wizard belongs to the shell, above the view: start-up installs the runner. It runs
// the dialog modally over the view's lines and limit; nothing when the dialog is cancelled.
using LineWizardRunner = std::function<std::optional<LineWizardChoice>(
    CParallaxisDoc* doc, CParallaxisView* view, const std::vector<CStarLine>* lineList,
    double lineLimit)>;

// Returns the previous runner. Without one the Line Wizard does not open.
LineWizardRunner SetLineWizardRunner(LineWizardRunner runner);
const LineWizardRunner& GetLineWizardRunner();
