#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/GridCell.h"
#include "shell/GridView.h"

class CUGCtrl;
class QPainter;
class QWidget;

// Sections of the grid, as the colour and hint callbacks name them.
inline constexpr int kSectionGrid = 1;
inline constexpr int kSectionTopHeading = 2;
inline constexpr int kSectionSideHeading = 3;
inline constexpr int kSectionCorner = 4;

// A cell type: draws the cells whose stored type is its index and handles their clicks and
// keys. The control that registers it becomes its owner.
class CUGCellType {
public:
    virtual ~CUGCellType() = default;

    // updn: 1 button down, 0 button up. True when handled.
    virtual bool OnLClicked(int col, long row, int updn, const CRect& rect, const QPoint& point) {
        return false;
    }
    virtual bool OnKeyDown(int col, long row, int* vcKey) { return false; }
    // Draws the cell into the rectangle; the painter's background is the grid's own.
    virtual void OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                        bool selected, bool current);

    bool CanTextEdit() const { return m_canTextEdit; }
    CUGCtrl* Owner() const { return m_ctrl; }

protected:
    // The cell's border as the grid draws it for every cell (its lines on the right and at
    // the bottom); the rectangle is narrowed to the cell's interior.
    void DrawBorder(QPainter& dc, CRect& rect, CRect& rectOut, const CUGCell& cell);
    void SetTextEditMode(bool on) { m_canTextEdit = on; }

private:
    friend class CUGCtrl;
    CUGCtrl* m_ctrl = nullptr;
    bool m_canTextEdit = true;
};

// The grid control: a cell store addressed by column and row (-1 is the heading), cell types
// by index, the sizes of its parts, the current cell, and the view over it once attached.
// The store keeps the headings and, of the body, only the cells that differ from what
// OnGetDefaultCell gives, so a large matrix costs what was set in it. The cells stay readable
// after the view's window is gone.
class CUGCtrl {
public:
    CUGCtrl();
    virtual ~CUGCtrl();
    CUGCtrl(const CUGCtrl&) = delete;
    CUGCtrl& operator=(const CUGCtrl&) = delete;

    // Lays the grid's view over the placeholder (taking its place, position and size) and
    // calls OnSetup.
    void AttachGrid(QWidget* placeholder);
    CUGGridView* View() const { return m_view; }

    // Cell types: index 0 is the standard text type; returns the new index.
    int AddCellType(CUGCellType* type);
    CUGCellType* GetCellType(int index) const;

    void SetUniformRowHeight(bool on) { m_uniformRowHeight = on; }
    void SetSH_Width(int width) { m_sideHeadingWidth = width; }
    int GetSH_Width() const { return m_sideHeadingWidth; }
    void SetTH_Height(int height) { m_topHeadingHeight = height; }
    int GetTH_Height() const { return m_topHeadingHeight; }
    void SetDefColWidth(int width) { m_defColWidth = width; }
    int GetDefColWidth() const { return m_defColWidth; }
    void SetDefRowHeight(int height) { m_defRowHeight = height; }
    int GetDefRowHeight() const { return m_defRowHeight; }
    void SetNumberRows(long rows, bool redraw = true);
    long GetNumberRows() const { return m_rows; }
    void SetNumberCols(int cols, bool redraw = true);
    int GetNumberCols() const { return m_cols; }

    // Empties the cell, then fills it with what is stored for the position. False outside.
    bool GetCell(int col, long row, CUGCell* cell) const;
    bool SetCell(int col, long row, const CUGCell* cell);
    // The body cells the store holds, in row order and by column within a row; every other
    // body cell is as OnGetDefaultCell gives it.
    std::vector<std::pair<int, long>> GetStoredBodyCells() const;
    bool HoldsBodyCell(int col, long row) const;

    int GetCurrentCol() const { return m_currentCol; }
    long GetCurrentRow() const { return m_currentRow; }
    void GotoCell(int col, long row);

    void AdjustComponentSizes();
    void RedrawAll();
    void RedrawCell(int col, long row);
    // Opens a text editor over the current cell; refused (false) when its type forbids editing.
    bool StartEdit();

    // Callbacks; the defaults are the grid's own behaviour.
    virtual void OnSetup() {}
    // The body cell as it is before anything is stored for it (by default empty).
    virtual void OnGetDefaultCell(int col, long row, CUGCell* cell) const {}
    // Told of every body cell stored. A control that keeps the cell's number itself, so that a
    // large matrix of numbers stays small, returns true and gives the number back through
    // OnGetDefaultCell; the store then keeps nothing when nothing else differs.
    virtual bool OnStoreNumber(int col, long row, const CUGCell& cell) { return false; }
    virtual void OnLClicked(int col, long row, int updn, const CRect& rect, const QPoint& point,
                            bool processed) {}
    virtual void OnRClicked(int col, long row, int updn, const CRect& rect, const QPoint& point,
                            bool processed) {}
    virtual bool OnCellTypeNotify(long id, int col, long row, long msg, long param) { return true; }
    virtual bool OnHint(int col, long row, int section, QString* string);
    virtual COLORREF OnGetDefBackColor(int section);
    virtual void OnDrawFocusRect(QPainter& dc, CRect rect);

private:
    friend class CUGGridView;
    static std::uint64_t Key(int col, long row) {
        return (static_cast<std::uint64_t>(row) << 32) | static_cast<std::uint32_t>(col);
    }
    bool Inside(int col, long row) const {
        return col >= -1 && col < m_cols && row >= -1 && row < m_rows;
    }
    CUGCell* HeadingCell(int col, long row);
    void SetCurrentFromView(int col, long row) {
        m_currentCol = col;
        m_currentRow = row;
    }

    std::unique_ptr<CUGCellType> m_standardType;
    std::vector<CUGCellType*> m_cellTypes;
    std::vector<CUGCell> m_topHeading;   // by column
    std::vector<CUGCell> m_sideHeading;  // by row
    CUGCell m_cornerCell;
    // Body cells that differ from their default only in the number keep just the number.
    std::unordered_map<std::uint64_t, double> m_bodyNumbers;
    std::unordered_map<std::uint64_t, CUGCell> m_bodyCells;
    long m_rows = 0;
    int m_cols = 0;
    bool m_uniformRowHeight = true;
    int m_sideHeadingWidth = 40;
    int m_topHeadingHeight = 20;
    int m_defColWidth = 75;
    int m_defRowHeight = 20;
    int m_currentCol = 0;
    long m_currentRow = 0;
    QPointer<CUGGridView> m_view;
};
