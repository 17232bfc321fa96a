#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "catalogue/StarLine.h"

class CParallaxisDoc;
class CParallaxisView;

// The Line Wizard as the view runs it; the shell makes it. The object lives until the view
// has read the result, which outlasts the dialog's window.
class ILineWizard {
public:
    virtual ~ILineWizard() = default;

    virtual void SetInputs(CParallaxisDoc* doc, CParallaxisView* view,
                           const std::vector<CStarLine>* lineList, double lineLimit) = 0;
    // IDOK or IDCANCEL.
    virtual int DoModal() = 0;
    virtual double GetLineLimit() const = 0;
    // Visits each body cell of the grid that is a check cell holding 1.0, row by row and by
    // column within a row.
    virtual void ForEachCheckedCell(const std::function<void(int col, int row)>& visit) const = 0;
};

using LineWizardFactory = std::function<std::unique_ptr<ILineWizard>()>;

// Start-up installs the shell's factory; returns the previous one.
LineWizardFactory SetLineWizardFactory(LineWizardFactory factory);
// A new Line Wizard, or null when none is installed.
std::unique_ptr<ILineWizard> CreateLineWizard();
