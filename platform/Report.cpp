/*
 * Sends each user message either to a hook installed through SetReportHook or to a real modal
 * QMessageBox. Both paths get the same ReportedMessage, with the caption falling back to a fixed
 * application name. The hook lives in a function-local static, and MessageIcon values are mapped
 * to Qt's icons.
 */
#include "platform/Report.h"

#include <QApplication>
#include <utility>

namespace px {

namespace {

ReportHook& Hook() {
    static ReportHook hook;
    return hook;
}

// None, or any value not listed here, shows no icon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox::StandardButton ReportMessage(const QString& text, MessageIcon icon,
                                          QMessageBox::StandardButtons buttons,
                                          const QString& caption) {
    ReportedMessage message{text, icon, buttons,
                            caption.isEmpty() ? QStringLiteral("Parallaxis") : caption};
    // A hook gets the message instead of the box, and its answer stands for the button pressed.
    if (Hook()) {
        return Hook()(message);
    }
    // Parented to the active window, which may be null, so the box sits over the window the user
    // is working in.
    QMessageBox box(ToQtIcon(icon), message.caption, text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Returns the previous hook, so a caller can put it back.
ReportHook SetReportHook(ReportHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace px
