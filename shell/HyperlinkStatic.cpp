/*
 * Makes a plain label act as a hyperlink by filtering its events. While the label shows text it is
 * drawn underlined in the unvisited or visited colour, and a left button release inside it opens
 * the target through a replaceable hook. The hook lives in one function-local static that every
 * instance shares. An empty target falls back to the label's text on click, and a failed open
 * beeps and logs instead of marking the link visited.
 */
#include "shell/HyperlinkStatic.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "platform/Cursors.h"
#include "platform/Dialog.h"
#include "res/ResourceIds.h"

namespace {

// One hook serves the whole program; the default opens the URL with the desktop's handler.
CHyperlinkStatic::OpenUrlHook& OpenUrl() {
    static CHyperlinkStatic::OpenUrlHook open = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

CHyperlinkStatic::CHyperlinkStatic() = default;

// Removing the filter stops the label from calling into this object after it is destroyed.
CHyperlinkStatic::~CHyperlinkStatic() {
    if (m_label) {
        m_label->removeEventFilter(this);
    }
}

// An empty hook restores the desktop default, and the previous hook is returned so the caller can
// put it back.
CHyperlinkStatic::OpenUrlHook CHyperlinkStatic::SetOpenUrlHook(OpenUrlHook hook) {
    OpenUrlHook previous = std::move(OpenUrl());
    OpenUrl() = hook ? std::move(hook)
                     : OpenUrlHook([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return previous;
}

bool CHyperlinkStatic::SubclassWindow(QLabel* label) {
    if (!label) {
        return false;
    }
    m_label = label;
    label->installEventFilter(this);
    OnSetCursor();
    return true;
}

QLabel* CHyperlinkStatic::GetLabel() const {
    return m_label;
}

bool CHyperlinkStatic::SubclassDlgItem(int id, const CDialog* parent) {
    return SubclassWindow(parent ? parent->Item<QLabel>(id) : nullptr);
}

// Labels that show a pixmap, movie or picture are left unstyled.
bool CHyperlinkStatic::ShowsText() const {
    return m_label && m_label->pixmap().isNull() && !m_label->movie() &&
           m_label->picture().isNull();
}

// The underlined font is built once, from the label's font at first use. Font and palette are set
// only when they differ, because this runs on every paint.
void CHyperlinkStatic::CtlColor() {
    if (!ShowsText()) {
        return;
    }
    if (!m_font) {
        m_font = std::make_unique<QFont>(m_label->font());
        m_font->setUnderline(true);
    }
    if (m_label->font() != *m_font) {
        m_label->setFont(*m_font);
    }
    const QColor color = ToQColor(m_visited ? m_visitedColor : m_unvisitedColor);
    if (m_label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, color);
        m_label->setPalette(palette);
    }
    // The dialog shows through: the label paints no background of its own.
    m_label->setAutoFillBackground(false);
}

// QUrl::fromUserInput turns looser text, such as a bare host name, into a URL.
void CHyperlinkStatic::OnLinkClicked() {
    if (m_target.isEmpty() && m_label) {
        m_target = m_label->text();
    }
    if (!OpenUrl()(QUrl::fromUserInput(m_target))) {
        QApplication::beep();
        qDebug().noquote() << QStringLiteral(
                                  "*** WARNING: CHyperlinkStatic: unable to execute file %1")
                                  .arg(m_target);
        return;
    }
    m_visited = true;
    CtlColor();
    if (m_label) {
        m_label->update();
    }
}

bool CHyperlinkStatic::OnSetCursor() {
    if (m_label) {
        m_label->setCursor(px::LoadCursor(IDC_HYPERLINK_CURSOR));
    }
    return true;
}

// Polish and Paint restyle the label but return false so the label still paints itself. A release
// dragged off the label does not open the link.
bool CHyperlinkStatic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label) {
        switch (event->type()) {
            case QEvent::Polish:
            case QEvent::Paint:
                CtlColor();
                break;
            case QEvent::Enter:
                OnSetCursor();
                break;
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton &&
                    m_label->rect().contains(mouse->position().toPoint())) {
                    OnLinkClicked();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}
