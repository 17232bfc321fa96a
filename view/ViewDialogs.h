#pragma once

#include <optional>
#include <vector>

#include "catalogue/StarLine.h"
#include "catalogue/Vector3.h"
#include "view/LineWizardChoice.h"

class CParallaxisDoc;
class CParallaxisView;

// The dialogs the view's commands open. They belong to the shell, above the view: the shell
// implements this and installs it at start-up. Each runs its dialog modally on the value given
// and returns the value the user confirmed with OK, or nothing.
class IViewDialogs {
public:
    virtual ~IViewDialogs() = default;

    virtual std::optional<double> EditLineLimit(double lineLimit) = 0;
    virtual std::optional<int> EditScale(int scale) = 0;
    // The view angle in slider steps of 5 degrees, 0 to 18.
    virtual std::optional<int> EditViewAngleStep(int angleStep) = 0;
    virtual std::optional<double> EditEyeSeparation(double eyeSeparation) = 0;
    virtual std::optional<double> EditMaxDistance(double maxDistance) = 0;
    // The origin typed, or taken from a star of `doc` in the coordinate type given.
    virtual std::optional<Vector3> EditOrigin(const Vector3& origin, const CParallaxisDoc* doc,
                                              short coordType) = 0;
    virtual bool ConfirmResetColors() = 0;
    // The Line Wizard over the view's line set and limit; it pre-checks the pairs of the set.
    virtual std::optional<LineWizardChoice> RunLineWizard(CParallaxisDoc* doc,
                                                          CParallaxisView* view,
                                                          const std::vector<CStarLine>* lineList,
                                                          double lineLimit) = 0;
};

// The installed dialogs; null before start-up installs them, and then no dialog opens.
IViewDialogs* GetViewDialogs();
// Installs `dialogs` (not owned; null for none) and returns the previous ones.
IViewDialogs* SetViewDialogs(IViewDialogs* dialogs);
