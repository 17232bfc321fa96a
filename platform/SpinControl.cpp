/*
 * A spin control made of two arrow tool buttons that split the widget between them. It keeps an
 * integer position within a lower and upper bound, optionally wrapping at the ends, and shows it
 * in a buddy label. PositionChanged is emitted only by steps from the arrows; SetPos and SetRange
 * change the position without a signal. Held arrows repeat after a delay, and each press or repeat
 * fires pressed(), which calls Step.
 */
#include "platform/SpinControl.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <utility>

CSpinButtonCtrl::CSpinButtonCtrl(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    setFocusPolicy(Qt::NoFocus);
    const bool horizontal = orientation == Qt::Horizontal;
    // In the horizontal form the right arrow counts up and the left arrow counts down, and the
    // down arrow is laid out on the left.
    m_up = MakeArrow(horizontal ? Qt::RightArrow : Qt::UpArrow, +1);
    m_down = MakeArrow(horizontal ? Qt::LeftArrow : Qt::DownArrow, -1);
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

QToolButton* CSpinButtonCtrl::MakeArrow(Qt::ArrowType arrow, int direction) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setMinimumSize(1, 1);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    // pressed() comes once on the press and once per repeat, like the step on button-down.
    button->installEventFilter(this);
    // The direction is captured per button: +1 for the up arrow, -1 for the down arrow.
    connect(button, &QToolButton::pressed, this, [this, direction] { Step(direction); });
    return button;
}

QSize CSpinButtonCtrl::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(22, 16) : QSize(16, 22);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height();
    if (m_orientation == Qt::Horizontal) {
        // The second button takes the odd pixel: a width of 23 gives 11 to down and 12 to up, so
        // the two cover the whole width.
        m_down->setGeometry(0, 0, w / 2, h);
        m_up->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        m_up->setGeometry(0, 0, w, h / 2);
        m_down->setGeometry(0, h / 2, w, h - h / 2);
    }
}

// The arrows take no keys, not even the space bar a button would otherwise answer.
bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
    // Swallowing both press and release keeps key events from reaching the arrows.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::SetBuddy(QLabel* buddy) {
    m_buddy = buddy;
    UpdateBuddy();
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    // Reversed bounds are swapped: SetRange(10, 0) gives the range 0..10. The current position is
    // then clamped into it and the label updated, without a signal.
    if (lower > upper) {
        std::swap(lower, upper);
    }
    m_lower = lower;
    m_upper = upper;
    SetPos(m_pos);
}

int CSpinButtonCtrl::SetPos(int pos) {
    const int old = m_pos;
    // Example: with the range 0..10, SetPos(15) sets 10 and returns the old position.
    m_pos = std::clamp(pos, m_lower, m_upper);
    UpdateBuddy();
    return old;
}

void CSpinButtonCtrl::Step(int direction) {
    // Compared before stepping, so the ends of the int range cannot overflow.
    const int next = direction > 0 ? (m_pos < m_upper ? m_pos + 1 : (m_wrap ? m_lower : m_upper))
                                   : (m_pos > m_lower ? m_pos - 1 : (m_wrap ? m_upper : m_lower));
    // Example: with the range 0..5 and position 5, a step up gives 0 when wrapping. Without
    // wrapping it stays 5, so the label is not touched and no signal is sent.
    if (next == m_pos) {
        return;
    }
    m_pos = next;
    UpdateBuddy();
    emit PositionChanged(m_pos);
}

void CSpinButtonCtrl::UpdateBuddy() {
    if (m_buddy) {
        m_buddy->setText(QString::number(m_pos));
    }
}

#include "moc_SpinControl.cpp"
