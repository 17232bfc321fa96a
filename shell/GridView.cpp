/*
 * Presents the control's store through Qt's model/view classes. CUGGridModel answers counts,
 * tooltips, edit text and editability straight from the control. CUGCellDelegate paints each body
 * cell by asking the control for the cell and its type, and the two CUGHeaderView objects do the
 * same for heading cells. CUGGridView routes mouse presses and releases to the cell's type and
 * then to the control's callbacks, offers keys to the current cell's type before default
 * navigation, and reports changes of the current index back to the control. Nothing here keeps a
 * copy of a cell, so every paint reads the store as it is at that moment.
 */
#include "shell/GridView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "shell/GridCtrl.h"

namespace {

constexpr COLORREF kHeadingEdgeColor = RGB(128, 128, 128);

// Qt counts rows as int while the control counts in long, so larger counts are capped: 3000000000
// rows show as 2147483647.
int Clamped(long count) {
    return static_cast<int>(std::min<long>(count, INT_MAX));
}

// Paints a widget plainly in one colour: the corner button between the two headings.
class CPlainFill : public QObject {
public:
    CPlainFill(CUGCtrl& ctrl, QObject* parent) : QObject(parent), m_ctrl(ctrl) {}
    // Swallows each paint event of the watched button and fills the button with the corner colour
    // instead, so the button's own style never draws; all other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        painter.fillRect(widget->rect(), ToQColor(m_ctrl.OnGetDefBackColor(kSectionCorner)));
        return true;
    }

private:
    CUGCtrl& m_ctrl;
};

}  // namespace

// Only the top level has rows; any valid parent has none.
int CUGGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Clamped(m_ctrl.GetNumberRows());
}

int CUGGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_ctrl.GetNumberCols();
}

// Only tooltips and edit text come from here. DisplayRole gives nothing because the delegate reads
// the store itself, and when OnHint returns false no tooltip is shown.
QVariant CUGGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole) {
        QString hint;
        if (m_ctrl.OnHint(index.column(), index.row(), kSectionGrid, &hint)) {
            return hint;
        }
    } else if (role == Qt::EditRole) {
        CUGCell cell;
        m_ctrl.GetCell(index.column(), index.row(), &cell);
        return cell.GetText();
    }
    return {};
}

// The cell is read whole and only its text is replaced, so its colours, font and type survive the
// edit. SetCell may then store it as a default or as a number alone.
bool CUGGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) {
        return false;
    }
    CUGCell cell;
    m_ctrl.GetCell(index.column(), index.row(), &cell);
    cell.SetText(value.toString());
    m_ctrl.SetCell(index.column(), index.row(), &cell);
    emit dataChanged(index, index);
    return true;
}

// Heading tooltips pass -1 for the other axis, matching how the control addresses headings.
QVariant CUGGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::ToolTipRole) {
        return {};
    }
    const bool top = orientation == Qt::Horizontal;
    QString hint;
    if (m_ctrl.OnHint(top ? section : -1, top ? -1 : section,
                      top ? kSectionTopHeading : kSectionSideHeading, &hint)) {
        return hint;
    }
    return {};
}

// A cell is editable only when its stored type allows text editing, the same test StartEdit makes.
Qt::ItemFlags CUGGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    CUGCell cell;
    m_ctrl.GetCell(index.column(), index.row(), &cell);
    if (m_ctrl.GetCellType(cell.GetCellType())->CanTextEdit()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// The view disables selection, so the type always receives false for selected. The painter's
// background carries the grid's default colour for the type to read, and the focus rectangle is
// drawn after the type so it lies on top.
void CUGCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const int col = index.column();
    const long row = index.row();
    CUGCell cell;
    m_ctrl.GetCell(col, row, &cell);
    const bool current = col == m_ctrl.GetCurrentCol() && row == m_ctrl.GetCurrentRow();
    const CRect rect = CRect::FromQRect(option.rect);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setBackground(ToQColor(m_ctrl.OnGetDefBackColor(kSectionGrid)));
    m_ctrl.GetCellType(cell.GetCellType())->OnDraw(*painter, rect, col, row, cell, false, current);
    if (current) {
        m_ctrl.OnDrawFocusRect(*painter, rect);
    }
    painter->restore();
}

// Sections are fixed, not clickable and at least one pixel, so their sizes come only from the
// control through ApplySizes.
CUGHeaderView::CUGHeaderView(CUGCtrl& ctrl, Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), m_ctrl(ctrl) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
}

// The whole viewport is filled first so that any area past the last section shows the heading
// colour. The painter is closed before the base class paints, because a widget allows only one
// active painter at a time.
void CUGHeaderView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        const int section =
            orientation() == Qt::Horizontal ? kSectionTopHeading : kSectionSideHeading;
        painter.fillRect(viewport()->rect(), ToQColor(m_ctrl.OnGetDefBackColor(section)));
    }
    QHeaderView::paintEvent(event);
}

// Heading cells are read through GetCell with -1 on the other axis, and a cell without its own
// background uses the section default. The grey edge lines on the right and bottom match the
// body's borders.
void CUGHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const bool top = orientation() == Qt::Horizontal;
    CUGCell cell;
    m_ctrl.GetCell(top ? logicalIndex : -1, top ? -1 : logicalIndex, &cell);
    const COLORREF back = cell.HasBackColor() ? cell.GetBackColor()
                                              : m_ctrl.OnGetDefBackColor(top ? kSectionTopHeading
                                                                             : kSectionSideHeading);
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, ToQColor(back));
    painter->setPen(ToQColor(kHeadingEdgeColor));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!cell.GetText().isEmpty()) {
        const CFont* font = cell.GetFont();
        painter->setFont(font ? font->Font() : this->font());
        painter->setPen(Qt::black);
        if (font && font->Escapement() == 900) {
            // Turned a quarter counter-clockwise: the text reads upwards, its start at the
            // bottom of the heading when aligned to the bottom.
            painter->translate(rect.left(), rect.bottom() + 1);
            painter->rotate(-90.0);
            // After the turn, x runs up the heading and y runs across it, so the text box swaps
            // width and height: a section 20 wide and 80 tall gives an 80 by 20 box.
            const QRect turned(0, 0, rect.height(), rect.width());
            // Bottom alignment puts the start of the text at the box's left, which is the bottom
            // after the turn; otherwise the text ends at the top.
            const int along =
                (cell.GetAlignment() & kCellAlignBottom) ? Qt::AlignLeft : Qt::AlignRight;
            painter->drawText(turned.adjusted(3, 0, -3, 0),
                              along | Qt::AlignVCenter | Qt::TextSingleLine, cell.GetText());
        } else {
            // Follows the body cells' rule: left when the left flag is set or no alignment is
            // stored, otherwise right, with three pixels of inset on each side.
            const int along = (cell.GetAlignment() & kCellAlignLeft) || cell.GetAlignment() == 0
                                  ? Qt::AlignLeft
                                  : Qt::AlignRight;
            painter->drawText(rect.adjusted(3, 0, -3, 0),
                              along | Qt::AlignVCenter | Qt::TextSingleLine, cell.GetText());
        }
    }
    painter->restore();
}

// The view parents its model, headers, delegate and corner filter, so they are destroyed with it.
// Clicks and keys never start editing; only the control's StartEdit does.
CUGGridView::CUGGridView(CUGCtrl& ctrl, QWidget* parent)
    : QTableView(parent), m_ctrl(ctrl), m_model(new CUGGridModel(ctrl, this)) {
    setHorizontalHeader(new CUGHeaderView(ctrl, Qt::Horizontal, this));
    setVerticalHeader(new CUGHeaderView(ctrl, Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new CUGCellDelegate(ctrl, this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->installEventFilter(new CPlainFill(ctrl, this));
    }
}

// Pushes the control's sizes and body colour into the view. The current index is set only for a
// non-empty grid, because an index into an empty model would be invalid.
void CUGGridView::ApplySizes() {
    horizontalHeader()->setDefaultSectionSize(m_ctrl.GetDefColWidth());
    horizontalHeader()->setFixedHeight(m_ctrl.GetTH_Height());
    verticalHeader()->setDefaultSectionSize(m_ctrl.GetDefRowHeight());
    verticalHeader()->setFixedWidth(m_ctrl.GetSH_Width());
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(m_ctrl.OnGetDefBackColor(kSectionGrid)));
    setPalette(p);
    if (m_ctrl.GetNumberRows() > 0 && m_ctrl.GetNumberCols() > 0) {
        setCurrentIndex(
            m_model->index(static_cast<int>(m_ctrl.GetCurrentRow()), m_ctrl.GetCurrentCol()));
    }
    updateGeometries();
}

// updn is 1 for a press and 0 for a release. Only a left press moves the current cell, and it does
// so before the cell type sees the click; the control then hears of the click along with whether
// the type handled it. Right clicks go straight to the control. Points outside any cell and other
// buttons return false so the base class handles them.
bool CUGGridView::ClickCell(QMouseEvent* event, int updn) {
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return false;
    }
    const int col = index.column();
    const long row = index.row();
    const CRect rect = CRect::FromQRect(visualRect(index));
    if (event->button() == Qt::LeftButton) {
        if (updn) {
            setCurrentIndex(index);
        }
        CUGCell cell;
        m_ctrl.GetCell(col, row, &cell);
        const bool processed =
            m_ctrl.GetCellType(cell.GetCellType())->OnLClicked(col, row, updn, rect, point);
        m_ctrl.OnLClicked(col, row, updn, rect, point, processed);
    } else if (event->button() == Qt::RightButton) {
        m_ctrl.OnRClicked(col, row, updn, rect, point, false);
    } else {
        return false;
    }
    event->accept();
    return true;
}

// Focus is taken first so that keys pressed after a click reach this view.
void CUGGridView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!ClickCell(event, 1)) {
        QTableView::mousePressEvent(event);
    }
}

void CUGGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (!ClickCell(event, 0)) {
        QTableView::mouseReleaseEvent(event);
    }
}

// A quick second press is a press like the first, so each press toggles a check box.
void CUGGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// With no rows or no columns, the current cell (0, 0) fails this check and keys go straight to
// default handling. Keys from 0x100 up reach the type as 0, and a type that handles a key stops
// the default navigation.
void CUGGridView::keyPressEvent(QKeyEvent* event) {
    const int col = m_ctrl.GetCurrentCol();
    const long row = m_ctrl.GetCurrentRow();
    if (col < m_ctrl.GetNumberCols() && row < m_ctrl.GetNumberRows()) {
        // Keys below 256 have the same codes as the system's virtual keys.
        int key = event->key() < 0x100 ? event->key() : 0;
        CUGCell cell;
        m_ctrl.GetCell(col, row, &cell);
        if (m_ctrl.GetCellType(cell.GetCellType())->OnKeyDown(col, row, &key)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Keeps the control's current cell in step with the view's, then repaints both cells so the focus
// rectangle moves.
void CUGGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid()) {
        m_ctrl.SetCurrentFromView(current.column(), current.row());
    }
    QTableView::currentChanged(current, previous);
    update(previous);
    update(current);
}
