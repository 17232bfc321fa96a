#include "shell/ProgressDialog.h"

#include "platform/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QRect>
#include <algorithm>

namespace {

// Control ids of the dialog's template.
constexpr int kTextId = 1087;
constexpr int kBarId = 1086;

// The window is painted at most this often, so that a load is not slowed by drawing every
// step.
constexpr qint64 kRepaintMilliseconds = 30;
// Reading the clock costs more than a step; it is read every this many steps.
constexpr int kStepsPerClockReading = 64;

QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ILoadProgress> MakeProgressDialog() {
    return std::make_unique<CProgressDialog>();
}

CProgressDialog::CProgressDialog(QWidget* parent) : QDialog(parent) {}

void CProgressDialog::Create() {
    if (!parentWidget()) {
        if (QWidget* owner = MainWindow()) {
            setParent(owner, windowFlags());
        }
    }
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint);
    setWindowTitle(QStringLiteral("Calculating..."));
    setModal(false);

    const px::DialogUnits units(font());
    setFixedSize(units.X(186), units.Y(60));
    m_text = new QLabel(kInitialText, this);
    m_text->setObjectName(QString::number(kTextId));
    m_text->setGeometry(units.Rect(7, 7, 171, 16));
    m_text->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(kBarId));
    m_progress->setGeometry(units.Rect(7, 35, 171, 14));
    m_progress->setTextVisible(false);

    OnInitDialog();
    show();
    ShowProgress();
}

void CProgressDialog::OnInitDialog() {
    m_progress->setRange(0, m_max);
    m_progress->setValue(0);
    m_count = 0;
}

// The bar and the text follow the first, the last and every due step; the window is
// painted only at due steps and at the last, since one paint costs as much as many lines.
// The last is always shown, so the window ends on the true count.
void CProgressDialog::StepProgress() {
    ++m_count;
    if (!m_text) {
        return;  // no window yet
    }
    const bool last = m_count == m_max;
    const bool due = last || (m_count % kStepsPerClockReading == 0 &&
                              m_sinceShown.hasExpired(kRepaintMilliseconds));
    if (m_count == 1 || due) {
        m_progress->setValue(std::min(m_count, m_progress->maximum()));
        m_text->setText(QStringLiteral("%1%2").arg(m_prefix).arg(m_count));
    }
    if (due) {
        ShowProgress();
    }
}

// Hidden at once, and the window system told before whatever runs next: a window merely
// hidden stays on the screen until the program next waits for events.
CProgressDialog::~CProgressDialog() {
    if (testAttribute(Qt::WA_Mapped)) {
        hide();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
}

// Paints what changed without running anything else: once the window is on the screen it is
// painted directly. Until then only window-system and posted events are let through so
// that it can appear; user input, timers and socket notifiers wait until the load has
// ended, so nothing the user does can act in the middle of it.
void CProgressDialog::ShowProgress() {
    if (testAttribute(Qt::WA_Mapped)) {
        repaint();
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
    m_sinceShown.start();
}
