#pragma once

// Numeric command, control and resource identifiers shared by the subsystems.

// The frame's six viewpoint spin controls.
inline constexpr int IDC_AZIMUTH_SPIN = 107;
inline constexpr int IDC_POLAR_SPIN = 112;
inline constexpr int IDC_DISTANCE_SPIN = 115;
inline constexpr int IDC_SCALE_SPIN = 122;
inline constexpr int IDC_VIEWANGLE_SPIN = 124;
inline constexpr int IDC_EYESEP_SPIN = 128;
