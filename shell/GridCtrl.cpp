/*
 * Implements the grid control's sparse cell store and its standard cell type. Body cells live in
 * two hash maps keyed by Key(col, row): one holds cells that differ from OnGetDefaultCell only in
 * their number, the other holds whole cells. SetCell decides which map, if either, keeps a cell,
 * and GetCell rebuilds the cell in the reverse order. Headings live in plain vectors that
 * SetNumberRows and SetNumberCols resize; those calls also drop stored cells that fall outside the
 * new size. AttachGrid creates the view, which is reached only through a guarded pointer, so
 * redraw and navigation calls do nothing before attachment or after the view is gone.
 */
#include "shell/GridCtrl.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/PrintfText.h"
#include "shell/GridView.h"

namespace {

constexpr COLORREF kGridLineColor = RGB(192, 192, 192);

}  // namespace

// Draws the grey lines on the right and bottom edges only, so neighbouring cells share one line
// between them. The interior handed back is the rectangle less one pixel on those two sides, so
// (0,0,75,20) becomes (0,0,74,19).
void CUGCellType::DrawBorder(QPainter& dc, CRect& rect, CRect& rectOut, const CUGCell& cell) {
    dc.save();
    dc.setPen(QPen(ToQColor(kGridLineColor), 1));
    dc.drawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
    dc.drawLine(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
    dc.restore();
    rectOut = rect;
    rectOut.right -= 1;
    rectOut.bottom -= 1;
}

// The border is drawn first and the background is filled inside it, so the fill never covers the
// lines. Text is left aligned when the left flag is set or no alignment is stored, otherwise right
// aligned, and it is inset two pixels from each side.
void CUGCellType::OnDraw(QPainter& dc, const CRect& rect, int col, long row, const CUGCell& cell,
                         bool selected, bool current) {
    CRect inner = rect;
    DrawBorder(dc, inner, inner, cell);
    const QRect r = inner.ToQRect();
    dc.fillRect(r, ToQColor(cell.GetBackColor()));
    if (cell.GetFont()) {
        dc.setFont(cell.GetFont()->Font());
    }
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= (cell.GetAlignment() & kCellAlignLeft) || cell.GetAlignment() == 0 ? Qt::AlignLeft
                                                                                : Qt::AlignRight;
    dc.drawText(r.adjusted(2, 0, -2, 0), flags, cell.GetText());
}

// Registering the standard type first gives it index 0, so GetCellType always has a fallback for a
// bad index.
CUGCtrl::CUGCtrl() : m_standardType(std::make_unique<CUGCellType>()) {
    AddCellType(m_standardType.get());
}

// QPointer reads as null once the view has been destroyed, and deleting null does nothing.
CUGCtrl::~CUGCtrl() {
    // The view reads this control while it lives; it must not outlive it.
    delete m_view.data();
}

// The view takes the placeholder's parent, geometry and stacking place, and the placeholder is
// hidden. OnSetup runs after m_view is set, so its calls can reach the view, and
// AdjustComponentSizes then applies any sizes OnSetup chose.
void CUGCtrl::AttachGrid(QWidget* placeholder) {
    auto* view = new CUGGridView(*this, placeholder->parentWidget());
    view->setGeometry(placeholder->geometry());
    placeholder->hide();
    view->stackUnder(placeholder);
    view->show();
    m_view = view;
    OnSetup();
    AdjustComponentSizes();
}

// Sets the type's owner to this control and returns the new index. A null type is refused with -1
// and takes no slot.
int CUGCtrl::AddCellType(CUGCellType* type) {
    if (!type) {
        return -1;
    }
    type->m_ctrl = this;
    m_cellTypes.push_back(type);
    return static_cast<int>(m_cellTypes.size()) - 1;
}

// An index outside the list falls back to the standard type at index 0 rather than failing.
CUGCellType* CUGCtrl::GetCellType(int index) const {
    if (index < 0 || index >= static_cast<int>(m_cellTypes.size())) {
        return m_cellTypes.front();
    }
    return m_cellTypes[index];
}

// Negative counts become zero. Every side-heading cell is reset to blank, and stored body cells
// whose row (the upper half of the key) is past the new count are dropped. The current row is
// pulled into range, or set to 0 when there are no rows, and the model reset makes the view ask
// for the new counts.
void CUGCtrl::SetNumberRows(long rows, bool redraw) {
    m_rows = std::max(0L, rows);
    m_sideHeading.assign(m_rows, CUGCell());
    std::erase_if(m_bodyNumbers, [&](const auto& e) { return long(e.first >> 32) >= m_rows; });
    std::erase_if(m_bodyCells, [&](const auto& e) { return long(e.first >> 32) >= m_rows; });
    m_currentRow = std::clamp(m_currentRow, 0L, std::max(0L, m_rows - 1));
    if (m_view) {
        m_view->Model()->Reset();
        if (redraw) {
            RedrawAll();
        }
    }
}

// Works like SetNumberRows along columns; the column is the lower 32 bits of each key.
void CUGCtrl::SetNumberCols(int cols, bool redraw) {
    m_cols = std::max(0, cols);
    m_topHeading.assign(m_cols, CUGCell());
    const auto outside = [&](const auto& e) { return int(e.first & 0xFFFFFFFFu) >= m_cols; };
    std::erase_if(m_bodyNumbers, outside);
    std::erase_if(m_bodyCells, outside);
    m_currentCol = std::clamp(m_currentCol, 0, std::max(0, m_cols - 1));
    if (m_view) {
        m_view->Model()->Reset();
        if (redraw) {
            RedrawAll();
        }
    }
}

// Callers check Inside first. (-1,-1) is the corner, row -1 indexes the top heading by column, and
// col -1 with a row indexes the side heading by row.
CUGCell* CUGCtrl::HeadingCell(int col, long row) {
    if (col == -1 && row == -1) {
        return &m_cornerCell;
    }
    return row == -1 ? &m_topHeading[col] : &m_sideHeading[row];
}

// A stored whole cell is returned as it is. Otherwise the default cell is built and a stored
// number alone is laid over it.
bool CUGCtrl::GetCell(int col, long row, CUGCell* cell) const {
    cell->ClearAll();
    if (!Inside(col, row)) {
        return false;
    }
    if (col == -1 || row == -1) {
        *cell = *const_cast<CUGCtrl*>(this)->HeadingCell(col, row);
        return true;
    }
    const std::uint64_t key = Key(col, row);
    if (const auto it = m_bodyCells.find(key); it != m_bodyCells.end()) {
        *cell = it->second;
        return true;
    }
    OnGetDefaultCell(col, row, cell);
    if (const auto it = m_bodyNumbers.find(key); it != m_bodyNumbers.end()) {
        cell->SetNumber(it->second);
    }
    return true;
}

// Keeps the least that reproduces the cell. Nothing is stored when the cell equals its default, or
// when only the number differs and OnStoreNumber said the control keeps numbers itself. Only the
// number is stored when only the number differs, and the whole cell otherwise. Each branch clears
// the other map, so a key is never in both.
bool CUGCtrl::SetCell(int col, long row, const CUGCell* cell) {
    if (!Inside(col, row)) {
        return false;
    }
    if (col == -1 || row == -1) {
        *HeadingCell(col, row) = *cell;
        return true;
    }
    const std::uint64_t key = Key(col, row);
    CUGCell defaults;
    OnGetDefaultCell(col, row, &defaults);
    const bool numberKept = OnStoreNumber(col, row, *cell);
    if ((numberKept && cell->SameButNumber(defaults)) || cell->SameContent(defaults)) {
        m_bodyNumbers.erase(key);
        m_bodyCells.erase(key);
    } else if (cell->SameButNumber(defaults)) {
        m_bodyNumbers[key] = cell->GetNumber();
        m_bodyCells.erase(key);
    } else {
        m_bodyCells[key] = *cell;
        m_bodyNumbers.erase(key);
    }
    return true;
}

// Gathers the keys of both maps and decodes each into (column, row); because SetCell never leaves
// a key in both maps, each position appears once.
std::vector<std::pair<int, long>> CUGCtrl::GetStoredBodyCells() const {
    std::vector<std::uint64_t> keys;
    keys.reserve(m_bodyNumbers.size() + m_bodyCells.size());
    for (const auto& entry : m_bodyNumbers) {
        keys.push_back(entry.first);
    }
    for (const auto& entry : m_bodyCells) {
        keys.push_back(entry.first);
    }
    // The key holds the row above the column, so its order is the row-by-row order.
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<int, long>> cells;
    cells.reserve(keys.size());
    for (std::uint64_t key : keys) {
        cells.emplace_back(static_cast<int>(key & 0xFFFFFFFFu), static_cast<long>(key >> 32));
    }
    return cells;
}

// When both maps are empty this answers at once, without building a key.
bool CUGCtrl::HoldsBodyCell(int col, long row) const {
    if (m_bodyNumbers.empty() && m_bodyCells.empty()) {
        return false;
    }
    const std::uint64_t key = Key(col, row);
    return m_bodyNumbers.contains(key) || m_bodyCells.contains(key);
}

// Positions outside the body, headings included, are ignored. Otherwise the view's current index
// follows, and its currentChanged hands the same cell back to the control.
void CUGCtrl::GotoCell(int col, long row) {
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) {
        return;
    }
    m_currentCol = col;
    m_currentRow = row;
    if (m_view) {
        m_view->setCurrentIndex(m_view->Model()->index(static_cast<int>(row), col));
    }
}

void CUGCtrl::AdjustComponentSizes() {
    if (m_view) {
        m_view->ApplySizes();
    }
}

// Each heading paints into its own viewport, so all three viewports are repainted.
void CUGCtrl::RedrawAll() {
    if (m_view) {
        m_view->viewport()->update();
        m_view->horizontalHeader()->viewport()->update();
        m_view->verticalHeader()->viewport()->update();
    }
}

// Repaints only the area of the one cell in the view.
void CUGCtrl::RedrawCell(int col, long row) {
    if (m_view) {
        m_view->update(m_view->Model()->index(static_cast<int>(row), col));
    }
}

// Refuses when the current cell is outside the grid, is a heading, or has a cell type that forbids
// text editing. The view's editor then reads and writes the text through the model's EditRole.
bool CUGCtrl::StartEdit() {
    CUGCell cell;
    if (!GetCell(m_currentCol, m_currentRow, &cell) || m_currentCol < 0 || m_currentRow < 0) {
        return false;
    }
    if (!GetCellType(cell.GetCellType())->CanTextEdit()) {
        return false;
    }
    if (m_view) {
        m_view->edit(m_view->Model()->index(static_cast<int>(m_currentRow), m_currentCol));
    }
    return true;
}

// Default tooltip text for any section is the position, for example "Col:3 Row:7"; headings pass
// -1 on the other axis.
bool CUGCtrl::OnHint(int col, long row, int section, QString* string) {
    *string = px::PrintfText("Col:%d Row:%ld", col, row);
    return true;
}

// The body takes the palette's Base colour, and each heading and the corner take its Button
// colour. Before a view exists, a default palette is used.
COLORREF CUGCtrl::OnGetDefBackColor(int section) {
    const QPalette palette = m_view ? m_view->palette() : QPalette();
    const QColor c = palette.color(section == kSectionGrid ? QPalette::Base : QPalette::Button);
    return RGB(c.red(), c.green(), c.blue());
}

// Pulls the edges in to the interior that DrawBorder leaves, then draws a dotted black outline
// with no fill inside it.
void CUGCtrl::OnDrawFocusRect(QPainter& dc, CRect rect) {
    rect.right -= 1;
    rect.bottom -= 1;
    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
    dc.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    dc.restore();
}
