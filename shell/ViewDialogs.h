#pragma once

#include "view/ViewDialogs.h"

// The shell's dialogs as the view's commands open them.
class CViewDialogs : public IViewDialogs {
public:
    std::optional<double> EditLineLimit(double lineLimit) override;
    std::optional<int> EditScale(int scale) override;
    std::optional<int> EditViewAngleStep(int angleStep) override;
    std::optional<double> EditEyeSeparation(double eyeSeparation) override;
    std::optional<double> EditMaxDistance(double maxDistance) override;
    std::optional<Vector3> EditOrigin(const Vector3& origin, const CParallaxisDoc* doc,
                                      short coordType) override;
    bool ConfirmResetColors() override;
    std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc* doc, CParallaxisView* view,
                                                  const std::vector<CStarLine>* lineList,
                                                  double lineLimit) override;
};

// Start-up installs the shell's dialogs for the view (they live for the run).
void InstallViewDialogs();
