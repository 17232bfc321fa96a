#pragma once

#include <utility>
#include <vector>

#include "catalogue/StarLine.h"
#include "platform/Dialog.h"
#include "shell/StarPairGrid.h"

class CParallaxisDoc;
class CParallaxisView;

// The modal dialog in which lines are picked by hand: the star-pair grid over the placeholder,
// the line limit and three buttons that fill or clear the grid. It changes neither the view
// nor its line set; the view reads the limit and the grid's cells after OK.
class CLineWizardDialog : public CDialog {
    Q_OBJECT
public:
    explicit CLineWizardDialog(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAddLineLimit();
    void OnAddClosestNeighbor();
    void OnClearAll();

    // The grid's body cells that are check cells holding 1.0, as (column, row), row by row.
    std::vector<std::pair<int, int>> CheckedCells() const;

    // Lives as long as the dialog object, so its cells can be read after the window closed.
    CStarPairGrid m_grid;
    CParallaxisDoc* m_pDoc = nullptr;
    CParallaxisView* m_pView = nullptr;
    const std::vector<CStarLine>* m_pLineList = nullptr;
    double m_lineLimit = 0.0;

private:
    void KeepLabelOnOneLine();
};
