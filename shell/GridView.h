#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class CUGCtrl;

// The model over the control's store; it holds nothing itself, so any size opens at once.
class CUGGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CUGGridModel(CUGCtrl& ctrl, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_ctrl(ctrl) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    CUGCtrl& m_ctrl;
};

// Draws each body cell through the cell type stored for it, then the focus rectangle on the
// current cell.
class CUGCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CUGCellDelegate(CUGCtrl& ctrl, QObject* parent) : QStyledItemDelegate(parent), m_ctrl(ctrl) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    CUGCtrl& m_ctrl;
};

// The top or side heading: each heading cell in its background colour and font; a font with
// an escapement of 900 turns the text to read upwards.
class CUGHeaderView : public QHeaderView {
    Q_OBJECT
public:
    CUGHeaderView(CUGCtrl& ctrl, Qt::Orientation orientation, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    CUGCtrl& m_ctrl;
};

// The grid's window. A left button down makes the cell under it current and then gives the
// click to the cell's type; keys go to the current cell's type first.
class CUGGridView : public QTableView {
    Q_OBJECT
public:
    CUGGridView(CUGCtrl& ctrl, QWidget* parent);

    CUGGridModel* Model() const { return m_model; }
    void ApplySizes();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool ClickCell(QMouseEvent* event, int updn);

    CUGCtrl& m_ctrl;
    CUGGridModel* m_model;
};
