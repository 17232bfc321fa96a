#pragma once

#include "view/PairChecks.h"

// What the Line Wizard gives back on OK: its line limit and the pairs whose check cells hold
// 1.0, a < b, which become the lines from a to b.
struct LineWizardChoice {
    double lineLimit = 0.0;
    CPairChecks checks;
};
