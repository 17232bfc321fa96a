/*
 * Builds the view from the profile's "Settings" and "Color" sections and keeps the colour helpers
 * on the same key tables. Switch tables pair each profile key with an int member pointer and its
 * default, and ReadSwitches walks them; kColorKeys pairs each colour name with a default and an
 * accessor. Reading, writing, resetting and finding colours all walk kColorKeys, so names and
 * order stay shared. The destructor frees the drawing surface before the image it draws on.
 */
#include "view/ParallaxisView.h"

#include <cstring>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/Profile.h"
#include "view/VectorMath.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kColor = QStringLiteral("Color");

// Switches of section "Settings", each group in the order the constructor reads it.
struct SwitchKey {
    const char* key;
    // A pointer to member, so one loop can set the same switch on whichever view it is given.
    int CParallaxisView::*member;
    int defaultValue;
};

constexpr SwitchKey kLineSwitches[] = {
    {"ShowLineLimit", &CParallaxisView::m_showLineLimit, 0},
    {"ShowLineClosest", &CParallaxisView::m_showLineClosest, 0},
    {"ShowCustomLines", &CParallaxisView::m_showCustomLines, 0},
    {"ShowLines", &CParallaxisView::m_showLines, 1},
    {"ShowLineAltXY", &CParallaxisView::m_showLineAltXY, 0},
    {"ShowLineAltXZ", &CParallaxisView::m_showLineAltXZ, 0},
    {"ShowLineAltYZ", &CParallaxisView::m_showLineAltYZ, 0},
};

constexpr SwitchKey kDetailSwitches[] = {
    {"ShowCoords", &CParallaxisView::m_showCoords, 0},
    {"ShowDecimalCoord", &CParallaxisView::m_showDecimalCoord, 0},
    {"ShowNames", &CParallaxisView::m_showNames, 1},
    {"ShowBitmapStars", &CParallaxisView::m_showBitmapStars, 1},
    {"ShowLineShadow", &CParallaxisView::m_showLineShadow, 0},
    {"ShowXYPlane", &CParallaxisView::m_showXYPlane, 1},
    {"ShowXZPlane", &CParallaxisView::m_showXZPlane, 0},
    {"ShowYZPlane", &CParallaxisView::m_showYZPlane, 0},
    {"ShowRadials", &CParallaxisView::m_showRadials, 0},
    {"ShowXYZAxis", &CParallaxisView::m_showXYZAxis, 1},
    {"LabelLineLength", &CParallaxisView::m_labelLineLength, 0},
};

// Indexed by spectral class in the same order as kStarPictureIds and m_showClass.
constexpr const char* kShowClassKeys[kClassCount] = {
    "ShowClassO", "ShowClassB", "ShowClassA", "ShowClassF",
    "ShowClassG", "ShowClassK", "ShowClassM", "ShowClassX",
};

// Star picture resource by spectral class index (O B A F G K M X).
constexpr int kStarPictureIds[kClassCount] = {137, 132, 138, 133, 134, 135, 136, 131};

// The seventeen colours of section "Color", in the order the constructor reads them.
struct ColorKey {
    const char* name;
    COLORREF defaultColor;
    // A function returning a reference, not a data-member pointer, because a data-member pointer
    // cannot name one element of m_classColor.
    COLORREF& (*member)(CParallaxisView&);
};

// One instantiation per index gives each class colour a plain function that fits the member field.
template <int Index>
COLORREF& ClassColor(CParallaxisView& v) {
    return v.m_classColor[Index];
}

const ColorKey kColorKeys[] = {
    {"OColor", 0x00FF00FF, &ClassColor<0>},
    {"BColor", 0x00FFFF00, &ClassColor<1>},
    {"AColor", 0x00FF0000, &ClassColor<2>},
    {"FColor", 0x0000FF00, &ClassColor<3>},
    {"GColor", 0x0000FFFF, &ClassColor<4>},
    {"KColor", 0x000080FF, &ClassColor<5>},
    {"MColor", 0x000000FF, &ClassColor<6>},
    {"XColor", 0x00808080, &ClassColor<7>},
    {"LineColor", 0x00FFFF00, [](CParallaxisView& v) -> COLORREF& { return v.m_lineColor; }},
    {"AltColor", 0x00808080, [](CParallaxisView& v) -> COLORREF& { return v.m_altColor; }},
    {"PlaneXYColor", 0x00808080, [](CParallaxisView& v) -> COLORREF& { return v.m_planeXYColor; }},
    {"PlaneXZColor", 0x00808080, [](CParallaxisView& v) -> COLORREF& { return v.m_planeXZColor; }},
    {"PlaneYZColor", 0x00808080, [](CParallaxisView& v) -> COLORREF& { return v.m_planeYZColor; }},
    {"NameColor", 0x00FFFFFF, [](CParallaxisView& v) -> COLORREF& { return v.m_nameColor; }},
    {"CoordColor", 0x00FFFFFF, [](CParallaxisView& v) -> COLORREF& { return v.m_coordColor; }},
    {"BGColor", 0x00000000, [](CParallaxisView& v) -> COLORREF& { return v.m_bgColor; }},
    {"AxisColor", 0x0000FF00, [](CParallaxisView& v) -> COLORREF& { return v.m_axisColor; }},
};

// Any nonzero stored value reads as 1: a stored 5 gives 1 and a stored 0 gives 0.
int ReadSwitch(const char* key, int defaultValue) {
    return px::GetProfileInt(kSettings, key, defaultValue) != 0 ? 1 : 0;
}

void ReadSwitches(CParallaxisView& view, const SwitchKey* begin, const SwitchKey* end) {
    for (const SwitchKey* s = begin; s != end; ++s) {
        view.*(s->member) = ReadSwitch(s->key, s->defaultValue);
    }
}

// Both members index tables, so a value edited outside the program is brought into range.
short ReadViewMode() {
    const int mode = px::GetProfileInt(kSettings, "ViewMode", kFlat);
    // A stored 2 gives kAnaglyph; a stored 7 or -1 falls back to kFlat.
    return (mode >= kCrossEyed && mode <= kFlat) ? static_cast<short>(mode) : kFlat;
}

short ReadCoordType() {
    const int type = px::GetProfileInt(kSettings, "CoordType", kEquatorial);
    // Only the two known types pass; any other stored value becomes kEquatorial.
    return (type == kEquatorial || type == kGalactic) ? static_cast<short>(type) : kEquatorial;
}

std::unique_ptr<QFont> MakeLabelFont() {
    return std::make_unique<QFont>(CParallaxisView::DefaultLabelFont());
}

}  // namespace

QFont CParallaxisView::DefaultLabelFont() {
    // No icon-title font on this platform: the 8-point "arial" fallback.
    QFont font(QStringLiteral("arial"));
    font.setPointSize(8);
    return font;
}

CParallaxisView::CParallaxisView(QWidget* parent) : QAbstractScrollArea(parent) {
    const px::ProfileReadScope profile;  // every setting and colour at one look
    LayoutImage(640, 480);

    m_viewMode = ReadViewMode();
    m_scale[0] = m_scale[1] = 100.0;
    // Both scale slots start at 100. The flat mode uses slot 1 and the stereo modes use slot 0.
    m_scaleIndex = (m_viewMode == kFlat) ? 1 : 0;

    m_eyeOffset = 0.5;
    m_azimuth = 4.71238911;
    m_distance = 6.0;
    m_polarAngle = 0.0;
    SetViewAngle(45.0);
    // Every picture is seen from the viewpoint, the first one too: a viewpoint control moved
    // and set back comes to these very eyes.
    ComputeEyePositions();

    m_lineLimit = px::GetProfileTenths(kSettings, "LineLimit", 20);
    ReadSwitches(*this, std::begin(kLineSwitches), std::end(kLineSwitches));
    m_coordType = ReadCoordType();
    ReadSwitches(*this, std::begin(kDetailSwitches), std::end(kDetailSwitches));
    // Copied only after the switches are read, so the saved detail starts from the profile's
    // values rather than the header defaults.
    m_savedShowNames = m_showNames;
    m_savedShowLines = m_showLines;
    m_savedShowCoords = m_showCoords;

    m_origin = {0.0, 0.0, 0.0};
    // Read from section "Settings" like the other switches, so it is 0 or 1.
    m_distanceFilter = ReadSwitch("DistanceFilter", 0);
    m_distanceFilterLimit = px::GetProfileTenths(kSettings, "DistanceFilterLimit", 1000);

    // A missing picture stays a null image; the stars layer then draws nothing for it.
    for (int c = 0; c < kClassCount; ++c) {
        // The id fills %1; class O, id 137, gives ":/images/star137.png".
        m_classBitmaps[c] = QImage(QStringLiteral(":/images/star%1.png").arg(kStarPictureIds[c]));
    }

    for (int c = 0; c < kClassCount; ++c) {
        m_showClass[c] = ReadSwitch(kShowClassKeys[c], 1);
    }

    for (const ColorKey& key : kColorKeys) {
        // Each colour comes from three keys, one per channel; see ReadColorSetting.
        key.member(*this) = ReadColorSetting(key.name, key.defaultColor);
    }

    // The eye colours are not in kColorKeys, so they are neither read from nor written to the
    // profile, and SetDefaultColors leaves them alone.
    m_eyeColor[0] = 0x00FFFF00;
    m_eyeColor[1] = 0x000000FF;

    // Separate font objects, so picking a name font leaves the coordinate font unchanged.
    m_pNameFont = MakeLabelFont();
    m_pCoordFont = MakeLabelFont();
}

CParallaxisView::~CParallaxisView() {
    // The surface lets go of the image before the image goes.
    m_memDC.reset();
    m_pImageBitmap.reset();
    m_memDCReady = 0;
    ClearStarLines();
    ClearProjectedStars();
    ClearProjectedFeet();
    m_pNameFont.reset();
    m_pCoordFont.reset();
}

COLORREF CParallaxisView::ReadColorSetting(const char* name, COLORREF defaultColor) const {
    const QString base = QString::fromLatin1(name);
    // The key is the name plus a channel letter, such as "LineColorR". A missing key takes that
    // channel of the default colour.
    const int r = px::GetProfileInt(kColor, base + 'R', GetRValue(defaultColor));
    const int g = px::GetProfileInt(kColor, base + 'G', GetGValue(defaultColor));
    const int b = px::GetProfileInt(kColor, base + 'B', GetBValue(defaultColor));
    return RGB(r, g, b);
}

void CParallaxisView::WriteColorSetting(COLORREF color, const char* name) const {
    const QString base = QString::fromLatin1(name);
    px::WriteProfileInt(kColor, base + 'R', GetRValue(color));
    px::WriteProfileInt(kColor, base + 'G', GetGValue(color));
    px::WriteProfileInt(kColor, base + 'B', GetBValue(color));
}

// Changes only the members; the profile keeps its old values until WriteColorSettings runs.
void CParallaxisView::SetDefaultColors() {
    for (const ColorKey& key : kColorKeys) {
        key.member(*this) = key.defaultColor;
    }
}

// Exact, case-sensitive match over the table. The pointer aims into this view, so the view must
// outlive it.
COLORREF* CParallaxisView::FindColorSetting(const char* name) {
    for (const ColorKey& key : kColorKeys) {
        if (std::strcmp(key.name, name) == 0) {
            return &key.member(*this);
        }
    }
    return nullptr;
}

void CParallaxisView::WriteColorSettings() {
    // Writes three keys for each entry, in table order.
    for (const ColorKey& key : kColorKeys) {
        WriteColorSetting(key.member(*this), key.name);
    }
}
