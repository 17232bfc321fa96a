#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// Every message the user sees in a message box goes through ReportMessage, so that tests
// can capture it instead of showing a modal box.
namespace px {

enum class MessageIcon { None, Information, Exclamation, Stop, Question };

struct ReportedMessage {
    QString text;
    MessageIcon icon = MessageIcon::Exclamation;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QString caption;
};

// Shows the message modally and returns the button pressed. The caption defaults to
// the application's name.
QMessageBox::StandardButton ReportMessage(const QString& text,
                                          MessageIcon icon = MessageIcon::Exclamation,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          const QString& caption = QString());

// A hook replaces the message box: it receives each message and returns the button to
// pretend was pressed. An empty hook restores the message box. Returns the previous hook.
using ReportHook = std::function<QMessageBox::StandardButton(const ReportedMessage&)>;
ReportHook SetReportHook(ReportHook hook);

}  // namespace px
