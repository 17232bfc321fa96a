#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// The common dialogs (file, colour, font, print) behind one seam: every handler opens them
// through RunCommonDialog, and tests answer them with a hook instead of a modal window.
namespace px {

enum class CommonDialogKind { OpenFile, SaveFile, Color, Font, Print, PrintSetup };

struct CommonDialogRequest {
    CommonDialogKind kind = CommonDialogKind::OpenFile;
    QString title;
    // The framework's filter form: "View files (*.vew)|*.vew|All Files (*.*)|*.*||".
    QString filter;
    // Added, after a dot, to a chosen name that has no extension ("vew", no dot).
    QString defaultExt;
    QString fileName;
    bool overwritePrompt = true;  // save: confirm before replacing
    bool fileMustExist = true;    // open
    QColor color;
    QFont font;
    QPrinter* printer = nullptr;
    QWidget* parent = nullptr;
};

struct CommonDialogAnswer {
    bool accepted = false;
    QString fileName;
    QColor color;
    QFont font;
};

// Runs the dialog modally (or asks the hook). A chosen file name without an extension gets
// the default one.
CommonDialogAnswer RunCommonDialog(const CommonDialogRequest& request);

using CommonDialogHook = std::function<CommonDialogAnswer(const CommonDialogRequest&)>;
// Replaces the dialogs with the hook (an empty hook restores them); returns the previous one.
CommonDialogHook SetCommonDialogHook(CommonDialogHook hook);

// The colour dialog's 16 custom colours, kept for the run; all black at start.
std::array<QColor, 16>& CustomColors();

// The framework's filter form as Qt name filters: "Bmp Files|*.bmp||" gives
// "Bmp Files (*.bmp)"; a description that already shows its patterns is kept as it is.
QStringList NameFiltersFromFilter(const QString& filter);
// The name with ".<ext>" appended when its last component has no extension.
QString WithDefaultExtension(const QString& fileName, const QString& ext);

std::optional<QString> PromptOpenFile(const QString& title, const QString& filter,
                                      const QString& defaultExt, QWidget* parent);
std::optional<QString> PromptSaveFile(const QString& title, const QString& filter,
                                      const QString& defaultExt, const QString& fileName,
                                      QWidget* parent);
std::optional<QColor> PickColorDialog(const QColor& initial, QWidget* parent);
std::optional<QFont> PickFontDialog(const QFont& initial, QWidget* parent);
bool RunPrintDialog(QPrinter& printer, QWidget* parent);
bool RunPrintSetupDialog(QPrinter& printer, QWidget* parent);

}  // namespace px
