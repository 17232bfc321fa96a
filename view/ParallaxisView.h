#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/StarLine.h"
#include "catalogue/StarListView.h"
#include "catalogue/Vector3.h"
#include "catalogue/ViewFile.h"
#include "platform/DrawingSurface.h"
#include "platform/LargeBuffer.h"
#include "platform/PrintJob.h"
#include "platform/WinTypes.h"
#include "view/ImageTiles.h"
#include "view/ProjectedPoint.h"
#include "view/SparseTable.h"

class CCmdUI;
class CParallaxisDoc;
class CDrawingSurface;
class IViewpointControls;
class QPainter;

// Display modes.
inline constexpr short kCrossEyed = 0;
inline constexpr short kWideEyed = 1;
inline constexpr short kAnaglyph = 2;
inline constexpr short kFlat = 3;

// The one view: every display setting, the viewpoint, the projected geometry for both eyes,
// the off-screen image and the line set. Its code is split over view/ by role.
class CParallaxisView : public QAbstractScrollArea,
                        public IStarListView,
                        public ISavedView,
                        public CPrintableView {
    Q_OBJECT

public:
    explicit CParallaxisView(QWidget* parent = nullptr);
    // The font names and co-ordinates are written in until the user picks others.
    static QFont DefaultLabelFont();
    ~CParallaxisView() override;

    CParallaxisDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CParallaxisDoc* doc) {
        m_pDocument = doc;
        m_pDoc = doc;
    }

    // Settings and profile (ParallaxisView.cpp).
    COLORREF ReadColorSetting(const char* name, COLORREF defaultColor) const;
    void WriteColorSetting(COLORREF color, const char* name) const;
    void SetDefaultColors();
    // The colour member kept under `name` in section "Color"; null for no such name.
    COLORREF* FindColorSetting(const char* name);
    // Every colour, in the order the constructor reads them.
    void WriteColorSettings();

    // Viewpoint (Viewpoint.cpp).
    void ComputeEyePositions();
    void SetViewAngle(double degrees);
    void SetScale(double scale);
    void SetScaleAndRedraw(double scale);

    // Projection (Projection.cpp).
    void SetupEyeCamera(int eye);
    void ProjectPoint(const Vector3& point, double* x, double* y) const;
    void ProjectScene(int eye);
    void RecomputeProjection() override;
    void ClearProjectedStars();
    void ClearProjectedFeet();
    void ComputeAxisEnds() override;
    void ComputeOriginDistances() override;

    // Image layout (Layout.cpp).
    void LayoutImage(int width, int height);
    double ToScreenX(double x, int eye) const;
    double ToScreenY(double y) const;

    // Line set (StarLines.cpp). Lines too many to hold (LineSetLimit.h) are refused with a
    // message: RebuildStarLines then leaves no lines, TryRebuildStarLines (for commands) keeps
    // the set as it was and returns false.
    void RebuildStarLines() override;
    bool TryRebuildStarLines();
    void ClearStarLines();
    void BuildLimitLines();
    void BuildClosestNeighborLines();
    int IsStarShown(int index) const;

    // Hand-picked lines (CustomLines.cpp). True when the Line Wizard ended with OK.
    bool OnSetCustomized();
    void OnUpdateSetCustomized(CCmdUI* pCmdUI);
    void OnCustomizedLines();
    void OnUpdateCustomizedLines(CCmdUI* pCmdUI);

    // Render pass and layers (Render.cpp, Stars.cpp, LinesOnScreen.cpp, Overlays.cpp,
    // FlatGrid.cpp).
    // Marks the whole picture stale: its parts are drawn again when next shown or asked for.
    void RenderImage();
    // Renders the part `area` of the whole off-screen image into `into`, pixel for pixel as a
    // render of the whole image has it, without making the rest. `area` is in image pixels
    // ((0, 0) is the top-left of m_imageRect) and is clipped to m_imageRect; `into` is made
    // Format_RGB32 of the clipped size (kept when it already is, so a caller going down the
    // image in bands reuses one buffer). False, with `into` untouched, when there is no image
    // yet, nothing of `area` lies in it, or no memory for `into`. The view's drawing state,
    // the cached parts and the window are not changed.
    bool RenderImagePart(const QRect& area, QImage& into);
    // Every layer of the picture, in order, onto a surface over (a part of) the image.
    void DrawPicture(CDrawingSurface& dc);
    void DrawLine(CDrawingSurface& dc, double x0, double y0, double x1, double y1, COLORREF color);
    void DrawPlaneOverlaysPair(CDrawingSurface& dc);
    void DrawPlaneOverlaysAnaglyph(CDrawingSurface& dc);
    void DrawAxesPair(CDrawingSurface& dc);
    void DrawAxesAnaglyph(CDrawingSurface& dc);
    void DrawFlatAxes(CDrawingSurface& dc);
    void DrawFlatGrid(CDrawingSurface& dc);
    void DrawStarLines(CDrawingSurface& dc);
    void DrawStars(CDrawingSurface& dc);
    void DrawStar(CDrawingSurface& dc, int index, double x, double y, COLORREF color);
    void DrawStarLabels(CDrawingSurface& dc, int index, double x, double y, COLORREF nameColor,
                        COLORREF coordColor);
    void DrawTransparentBitmap(CDrawingSurface& dc, int x, int y, int width, int height,
                               QImage& picture, COLORREF transparent);
    // Stars the layers may draw for an eye: loaded and, in the stereo modes, projected.
    int DrawableStarCount(int eye) const;

    // Off-screen image and painting (Offscreen.cpp).
    void CreateOffscreenBitmap(int width, int height);
    // The flat mode's image size: the plane extent at the flat scale.
    QSize FlatImageSize() const;
    void FitBitmapToMap();
    void FitBitmapToClient();
    void ResizeOffscreenBitmap();
    void ShowFlatMapInAnaglyph();
    void OnInitialUpdate();
    // `width` and `height`: the client area without scroll bars, the size the image is made for.
    void OnSize(int width, int height);
    // Copies the image, centred by the window's client area, with grey margins. `exposed` is
    // the part of the device to cover, in device pixels; empty for all of the painter's
    // device (a window, a page). Only the parts of the image that fall there are rendered.
    void OnDraw(QPainter* pDC, const QRect& exposed = QRect());
    void SetScrollSizes(int width, int height);

    // View file (ViewSerialize.cpp).
    void Serialize(CArchive& ar) override;
    void ApplyViewPart(SavedViewPart part) override;

    // Display commands and viewpoint controls (DisplayCommands.cpp, ViewpointPolls.cpp).
    void OnShowSpectralClass(int id);
    void OnSetDisplayMode(int id);
    // Sets the frame's spin of that id, or all six, to the view's value.
    void SetViewpointControl(int spinId);
    void SetViewpointControls();
    void SuspendDetail();
    void RestoreDetail();

    // Colour, font and settings-dialog commands (SettingsCommands.cpp); each returns whether
    // the view changed.
    bool OnSetTheLimit();
    void OnUpdateSetTheLimit(CCmdUI* pCmdUI);
    bool OnSetScaleFactor();
    bool OnSetViewAngle();
    void OnUpdateSetViewAngle(CCmdUI* pCmdUI);
    bool OnSetEyeSeparation();
    void OnUpdateSetEyeSeparation(CCmdUI* pCmdUI);
    bool OnSetCoordOrigin();
    bool OnSetExclusionDistance();
    bool OnSetColor(int id);       // the colour commands but the spectral classes'
    bool OnSetClassColor(int id);  // the range of the eight spectral classes
    bool OnResetToDefaultColors();
    bool OnSetNameFont();
    bool OnSetCoordFont();
    COLORREF PickColor(COLORREF initial);
    void PickFont(std::unique_ptr<QFont>& font, const COLORREF* color);

    // Printing (PrintCommands.cpp) and BMP export (SaveBmpCommand.cpp).
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnPrint(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnFilePrint();
    void OnFilePrintDirect(const QString& printerName = QString());
    void OnFilePrintPreview();
    void OnSaveScreenAsBmpFile();
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    std::uint32_t m_pagesAcross = 1;
    // The application's print-preview page count, when there is an application.
    static inline int* s_pNumPreviewPages = nullptr;

    // Tests make image creation fail through this: when set and it answers true for a size,
    // that image counts as one that cannot be made.
    static inline std::function<bool(int width, int height)> s_imageCreationFails;

    // Display switches and limits (profile section "Settings").
    short m_viewMode = kFlat;
    short m_coordType = 0;
    int m_showLines = 1;
    int m_showNames = 1;
    int m_showCoords = 0;
    int m_showDecimalCoord = 0;
    int m_showBitmapStars = 1;
    int m_showXYZAxis = 1;
    int m_showXYPlane = 1;
    int m_showXZPlane = 0;
    int m_showYZPlane = 0;
    int m_showLineAltXY = 0;
    int m_showLineAltXZ = 0;
    int m_showLineAltYZ = 0;
    int m_showLineShadow = 0;
    int m_showRadials = 0;
    int m_showLineLimit = 0;
    int m_showLineClosest = 0;
    int m_showCustomLines = 0;
    int m_labelLineLength = 0;
    int m_distanceFilter = 0;
    int m_showClass[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double m_lineLimit = 2.0;
    double m_distanceFilterLimit = 100.0;

    // Colours (profile section "Color").
    COLORREF m_bgColor = 0;
    COLORREF m_lineColor = 0;
    COLORREF m_nameColor = 0;
    COLORREF m_coordColor = 0;
    COLORREF m_altColor = 0;
    COLORREF m_classColor[8] = {};
    COLORREF m_planeXYColor = 0;
    COLORREF m_planeXZColor = 0;
    COLORREF m_planeYZColor = 0;
    COLORREF m_axisColor = 0;
    COLORREF m_eyeColor[2] = {};

    // Viewpoint.
    double m_azimuth = 0.0;
    double m_polarAngle = 0.0;
    double m_distance = 0.0;
    double m_eyeOffset = 0.0;
    double m_viewAngle = 0.0;
    double m_viewAngleRad = 0.0;
    double m_focalFactor = 0.0;
    double m_scale[2] = {100.0, 100.0};
    short m_scaleIndex = 1;
    Vector3 m_origin;
    Vector3 m_eye[2];
    Vector3 m_eyeCenter;
    Vector3 m_lookAt;
    Vector3 m_up;

    // Derived geometry, one contiguous array per eye, in star-index order.
    Vector3 m_axisEnd[3][2][2];  // [axis][end: 0 plus, 1 minus][coordinate type]
    std::vector<ProjectedPoint> m_projectedStars[2];
    std::vector<ProjectedPoint> m_projectedFeet[2];
    ProjectedPoint m_projectedOrigin[2];
    ProjectedPoint m_projectedAxisEnd[3][2][2];      // [axis][end][eye]
    ProjectedPoint m_projectedPlaneCorner[3][4][2];  // [plane][corner][eye]
    Vector3 m_viewDir;
    Vector3 m_cameraRow[3];  // right, up, forward
    double m_cameraOffset[3] = {};

    // Image layout (32-bit: a flat map can ask for more than 16 bits can hold).
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
    int m_quarterWidth = 0;
    int m_threeQuarterWidth = 0;
    int m_xOffset[2][4] = {};  // [eye][display mode]

    // Off-screen image and window.
    std::unique_ptr<CDrawingSurface> m_memDC;
    int m_memDCReady = 0;
    // The geometry as the last render saw it. Parts made later draw from it, so that a
    // projection or axis ends recomputed after a render (which shows them only at the next
    // one) cannot give one picture parts of two scenes.
    struct RenderedGeometry {
        bool stereo = false;  // the projected lists are kept only for the stereo modes
        std::vector<ProjectedPoint> projectedStars[2];
        std::vector<ProjectedPoint> projectedFeet[2];
        ProjectedPoint projectedOrigin[2];
        ProjectedPoint projectedAxisEnd[3][2][2];
        ProjectedPoint projectedPlaneCorner[3][4][2];
        Vector3 axisEnd[3][2][2];
    };
    RenderedGeometry m_renderedGeometry;
    // Exchanges the view's geometry with the one kept for the render.
    void SwapRenderedGeometry();
    // The image at its full size, its pixels made in parts where they are shown.
    std::unique_ptr<CImageTiles> m_pImageBitmap;
    // Parts and pixels rendered so far (what showing and exporting cost).
    std::int64_t m_renderedParts = 0;
    std::int64_t m_renderedPixels = 0;
    QRect m_imageRect;
    QRect m_clientRect;
    // The client size the last size message brought.
    QSize m_sizedClient;
    // Set by the initial update: the scroll position is centred until the window is painted.
    bool m_centreScroll = false;
    // Renders asked for so far (each makes the whole picture stale).
    int m_renderCount = 0;
    // Set when no image at all could be made: the program is on its way out.
    bool m_bitmapFailed = false;
    // Star names as label texts, by star index; an entry is remade when the catalogue's name
    // is no longer the one it was made from. The label is the text shaped for the name font.
    struct NameText {
        QByteArray source;
        QString text;
        CPreparedText label;
    };
    // Only stars whose labels were drawn have an entry: a few thousand of a list of millions,
    // which a place for every star would cost far more than. Looked up on every pass for every
    // label in view.
    CSparseTable<NameText> m_nameTexts;
    int m_nameTextsStarCount = 0;  // of the list the entries were made for
    // The star's entry, made or remade for its name in the catalogue; a new entry takes `text`
    // as the name's text when given (it must be that name's).
    NameText& NameEntry(int index, const QString* text);
    // The kept entry of a star, or null when there is none yet.
    const NameText* KeptNameText(int index) const;
    // Surfaces the bands of a part are drawn on at once, one per band, kept for their text
    // caches; while they draw, the scene is only read, and the name labels each band shapes are
    // collected with it and taken into m_nameTexts after all are done.
    struct BandSurface {
        std::unique_ptr<CDrawingSurface> dc;
        std::vector<std::pair<int, CPreparedText>> madeLabels;
    };
    std::vector<BandSurface> m_bandSurfaces;
    // The rows (logical, ends included) each star line can draw in, by eye and line, made before
    // the bands are drawn so that a band passes over the lines it cannot meet.
    struct LineRows {
        double top, bottom;
    };
    std::vector<LineRows> m_lineRows[2];
    bool m_lineRowsReady = false;
    void MakeLineRows();
    // The labels made by a band drawn on `dc`, or null when `dc` draws no band.
    std::vector<std::pair<int, CPreparedText>>* BandLabels(const CDrawingSurface& dc);
    void DrawBands(const QRect& part, QImage& into);
    void PrepareNameLabels(const QRect& part, int threads);
    // Stars whose name the part may show and whose kept label is not shaped for the name font.
    // Thread `i` of `threads` asks `probe(i)` for a surface of its own to ask with.
    std::vector<int> NamesToShape(const QRect& part,
                                  const std::function<const CDrawingSurface&(int)>& probe,
                                  int threads) const;
    // Whether the star, drawn by either of the first `eyes` eyes, meets `reach`.
    template <class Reach>
    bool ReachedByEither(int index, int eyes, const int drawable[2], const Reach& reach) const;
    // Where star `index` lies on the image for an eye (logical coordinates).
    void StarScreenPoint(int eye, int index, double& x, double& y) const;
    // The viewport origin the layers draw with.
    QPoint PictureOrigin() const;
    void AdoptBandLabels();
    // Sizes of the label fonts, measured by the thread that starts a picture: threads drawing
    // bands only read them, and touch no shared font.
    struct LabelFontSizes {
        int nameMaxWidth = 0;
        int nameHeight = 0;
        int coordMaxWidth = 0;
        int coordHeight = 0;
    };
    LabelFontSizes m_labelFontSizes;
    void MeasureLabelFonts();

    // Links.
    CParallaxisDoc* m_pDoc = nullptr;
    IViewpointControls* m_pFrame = nullptr;

    // Drawing resources.
    std::unique_ptr<QFont> m_pNameFont;
    std::unique_ptr<QFont> m_pCoordFont;
    QImage m_classBitmaps[8];

    // Line set.
    std::vector<CStarLine> m_lineSet;

    // Saved detail; start equal to the flags they save.
    int m_savedShowNames = 1;
    int m_savedShowLines = 1;
    int m_savedShowCoords = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateFocusFrame();

    // Built; refused with the set as it was; or lost part way, with the set empty.
    enum class LinesHeld { Built, Refused, Lost };
    LinesHeld RebuildHeldLines();

    CParallaxisDoc* m_pDocument = nullptr;
};
