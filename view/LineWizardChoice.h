#pragma once

#include <utility>
#include <vector>

// What the Line Wizard gives back on OK: its line limit and the grid's body cells that are
// check cells holding 1.0, as (column, row), row by row and by column within a row.
struct LineWizardChoice {
    double lineLimit = 0.0;
    std::vector<std::pair<int, int>> checkedCells;
};
