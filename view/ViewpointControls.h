#pragma once

// The frame's six viewpoint spin controls as the view reaches them, by control id
// (IDC_AZIMUTH_SPIN ... IDC_EYESEP_SPIN in res/ResourceIds.h). The main frame implements it.
class IViewpointControls {
public:
    virtual ~IViewpointControls() = default;
    virtual int GetSpinPos(int spinId) const = 0;
    virtual void SetSpinPos(int spinId, int pos) = 0;
};
