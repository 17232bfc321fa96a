#pragma once

#include <QSize>
#include <QString>
#include <vector>

#include "catalogue/StarRecord.h"
#include "catalogue/Vector3.h"
#include "platform/Document.h"
#include "platform/LargeVector.h"

class ILoadProgress;
class ISavedView;
class StarListText;
class IStarListView;
struct SavedViewPart;
class QIODevice;

// Megabytes for a large list, written once as it is read, and grown in place where its size is
// not known ahead.
using StarList = LargeVector<CStarRecord>;

// The single document: the name-sorted star catalogue, the path of its star list, and the
// plane corners and extents derived when the list was read. Stars are reached by index.
class CParallaxisDoc : public CDocument {
public:
    CParallaxisDoc();
    ~CParallaxisDoc() override;

    // Index accessors; the index lies in 0 .. count - 1, the coordinate type in 0 .. 1.
    const QByteArray& GetStarName(int index) const { return m_starList[index].m_strName; }
    short GetStarClass(int index) const { return m_starList[index].m_class; }
    const Vector3& GetStarPosition(int index, int coordType) const {
        return m_starList[index].m_position[coordType];
    }
    double GetStarDistance(int index) const { return m_starList[index].m_distance; }
    void SetStarDistance(int index, double distance) { m_starList[index].m_distance = distance; }
    int GetStarCount() const { return static_cast<int>(m_starList.size()); }
    QSize GetPlaneExtent(int coordType) const { return m_planeExtent[coordType]; }

    void ClearStars();
    // Inserts after every star whose name is not greater (byte order), so equal names keep
    // their arrival order.
    void InsertStarSorted(CStarRecord star);

    // Reads the star list at the path into the catalogue, replacing it, and tells the view.
    // False when the file could not be opened or read whole (the failure was reported).
    virtual bool LoadStarList(const QString& path);
    // The same for a file already opened (what LoadStarList runs); the path names it in
    // messages.
    bool ReadStarList(QIODevice& file, const QString& path);
    // Reads and checks the whole view file, then loads its star list, then applies the
    // view's part; a failure at any step is reported and leaves everything as it was.
    virtual void LoadViewFile(const QString& path);
    // Writes the star list's path and the view's part; an existing file is replaced only by
    // a complete one. False when that failed (reported).
    bool SaveViewFile(const QString& path);
    // The Load View and Save View commands: a file dialog, then the file step.
    void OnLoadView();
    void OnSaveView();

    // The view the reader tells when a list has been read (not owned).
    void SetView(IStarListView* view) { m_pView = view; }
    IStarListView* GetView() const { return m_pView; }

    bool OnOpenDocument(const QString& path) override;
    bool OnNewDocument() override;
    void OnCloseDocument() override;

    QString m_strStarFile;
    QSize m_planeExtent[2];
    Vector3 m_planeCorner[3][4][2];  // [plane X-Y, X-Z, Y-Z][corner][coordinate type]

private:
    bool LoadStarListForView(const QString& path);
    qint64 ReadStarsOneByOne(StarListText& text, int lineCount, ILoadProgress& progress);
    bool MakeRoomForStars(int count);
    qint64 ReadStarsAtOnce(StarListText& text, ILoadProgress& progress);
    void SortStarsByName();
    void SetPlaneBounds();
    bool TellTheView();
    // Empties the catalogue, releasing its memory, and tells the view.
    void DropStars();
    void ReportLoadOutOfMemory(qint64 starNumber);
    void ApplyViewPartOrDropStars(ISavedView& view, SavedViewPart part);

    StarList m_starList;
    IStarListView* m_pView = nullptr;
};
