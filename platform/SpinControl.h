#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QToolButton;

// The up-down control: two arrow buttons that step a whole-number position within a range,
// optionally wrapping, and write the position into a buddy label. Holding an arrow repeats
// one step at a constant rate, never faster; arrow keys are not taken.
class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    // Horizontal: left arrow steps down, right arrow steps up. Vertical: up arrow on top.
    explicit CSpinButtonCtrl(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);
    ~CSpinButtonCtrl() override;

    // The label receives the position as decimal text, now and after every change.
    void SetBuddy(QLabel* buddy);
    QLabel* GetBuddy() const { return m_buddy; }

    // A range given upside down is taken the right way round. The position is clamped into it.
    void SetRange(int lower, int upper);
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }

    void SetWrap(bool wrap) { m_wrap = wrap; }
    bool GetWrap() const { return m_wrap; }

    int GetPos() const { return m_pos; }
    // A position outside the range leaves the control at the nearest end. Returns the old one.
    int SetPos(int pos);

    // One user step: +1 up, -1 down. Wraps or stops at the ends; signals a change.
    void Step(int direction);

    Qt::Orientation GetOrientation() const { return m_orientation; }
    QSize sizeHint() const override;
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // Holding an arrow: the first repeat after this delay, then one step per interval.
    static constexpr int kRepeatDelayMs = 300;
    static constexpr int kRepeatIntervalMs = 50;

signals:
    // The user moved the position (not sent by SetPos or SetRange).
    void PositionChanged(int pos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, int direction);
    void UpdateBuddy();

    Qt::Orientation m_orientation;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPointer<QLabel> m_buddy;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    bool m_wrap = false;
};
