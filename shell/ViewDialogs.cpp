/*
 * Implements the view's dialog interface with the shell's modal dialogs. Each method copies its
 * inputs into the public members of a dialog, runs it with DoModal and returns the edited members
 * only on IDOK, or nullopt otherwise. The one-value editors share EditValue, which takes a pointer
 * to the dialog's data member. InstallViewDialogs registers a single static instance for the whole
 * run.
 */
#include "shell/ViewDialogs.h"

#include "res/ResourceIds.h"
#include "shell/LineWizardDialog.h"
#include "shell/SettingsDialogs.h"

namespace {

// Runs a one-value dialog on `value`; its member comes back on OK.
template <class Dialog, class T>
std::optional<T> EditValue(T Dialog::*member, T value) {
    // A new dialog is built for every call, so nothing from an earlier edit carries over.
    Dialog dialog;
    dialog.*member = value;
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    return dialog.*member;
}

}  // namespace

std::optional<double> CViewDialogs::EditLineLimit(double lineLimit) {
    return EditValue(&CSetLineLimitDlog::m_lineLimit, lineLimit);
}

std::optional<int> CViewDialogs::EditScale(int scale) {
    return EditValue(&CScaleFactorDlog::m_scale, scale);
}

std::optional<int> CViewDialogs::EditViewAngleStep(int angleStep) {
    return EditValue(&CViewAngleDialog::m_angleStep, angleStep);
}

std::optional<double> CViewDialogs::EditEyeSeparation(double eyeSeparation) {
    return EditValue(&CEyeSeparationDialog::m_eyeSeparation, eyeSeparation);
}

std::optional<double> CViewDialogs::EditMaxDistance(double maxDistance) {
    return EditValue(&CSetOriginDistanceDialog::m_maxDistance, maxDistance);
}

std::optional<Vector3> CViewDialogs::EditOrigin(const Vector3& origin, const CParallaxisDoc* doc,
                                                short coordType) {
    CSetOriginDialog dialog;
    dialog.m_pDoc = doc;
    dialog.m_x = origin.x;
    dialog.m_y = origin.y;
    dialog.m_z = origin.z;
    dialog.m_coordType = coordType;
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    // The three coordinates come back together; on cancel the caller keeps its current origin.
    return Vector3{dialog.m_x, dialog.m_y, dialog.m_z};
}

bool CViewDialogs::ConfirmResetColors() {
    CResetColorDialog dialog;
    return dialog.DoModal() == IDOK;
}

std::optional<LineWizardChoice> CViewDialogs::RunLineWizard(CParallaxisDoc* doc,
                                                            CParallaxisView* view,
                                                            const std::vector<CStarLine>* lineList,
                                                            double lineLimit) {
    CLineWizardDialog dialog;
    dialog.m_pDoc = doc;
    dialog.m_pLineList = lineList;
    // The limit goes both ways: the wizard may change it, and the new value comes back together
    // with the checks.
    dialog.m_lineLimit = lineLimit;
    dialog.m_pView = view;
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    // The grid's checks are taken while the dialog object still lives.
    return LineWizardChoice{dialog.m_lineLimit, dialog.m_grid.TakeChecks()};
}

void InstallViewDialogs() {
    // A function-local static, created on the first install, outlives every call made through the
    // pointer.
    static CViewDialogs dialogs;
    SetViewDialogs(&dialogs);
}
