/*
 * Routes every common dialog through RunCommonDialog, which asks a replaceable hook when one is
 * set and otherwise opens the matching Qt dialog modally. The typed Prompt and Pick helpers build
 * a request, send it down that one path, and turn a refused answer into nullopt or false. Hook
 * answers get the same post-processing as Qt answers, so a chosen file name without an extension
 * gets the default one either way. The colour dialog's custom colours live in a static array that
 * each colour dialog loads from and writes back to.
 */
#include "platform/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <utility>

namespace px {

namespace {

// A function-local static, built on first use and empty until SetCommonDialogHook installs a hook.
CommonDialogHook& Hook() {
    static CommonDialogHook hook;
    return hook;
}

CommonDialogAnswer RunFileDialog(const CommonDialogRequest& request) {
    const bool save = request.kind == CommonDialogKind::SaveFile;
    QFileDialog dialog(request.parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog insists on an existing file only when fileMustExist is set, while a save
    // dialog accepts new names. Overwrite confirmation is switched off only when overwritePrompt
    // is false.
    dialog.setFileMode(save || !request.fileMustExist ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = NameFiltersFromFilter(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The first filter is preselected; a filter string that yields no pairs leaves the
        // dialog's own filters untouched.
        dialog.selectNameFilter(filters.first());
    }
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    CommonDialogAnswer answer;
    // Acceptance also needs at least one selected file, so first() below is never taken on an
    // empty list.
    answer.accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (answer.accepted) {
        answer.fileName = dialog.selectedFiles().first();
    }
    return answer;
}

CommonDialogAnswer RunColorDialog(const CommonDialogRequest& request) {
    // The stored colours are pushed into QColorDialog's shared custom slots before showing and
    // read back afterwards, even on cancel, so custom colours edited in a cancelled dialog are
    // kept for the run.
    std::array<QColor, 16>& custom = CustomColors();
    for (int i = 0; i < 16; ++i) {
        QColorDialog::setCustomColor(i, custom[i]);
    }
    QColorDialog dialog(request.color, request.parent);
    CommonDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    answer.color = answer.accepted ? dialog.selectedColor() : request.color;
    for (int i = 0; i < 16; ++i) {
        custom[i] = QColorDialog::customColor(i);
    }
    return answer;
}

CommonDialogAnswer RunFontDialog(const CommonDialogRequest& request) {
    CommonDialogAnswer answer;
    answer.font = QFontDialog::getFont(&answer.accepted, request.font, request.parent);
    // On cancel the initial font is returned instead of whatever getFont yields.
    if (!answer.accepted) {
        answer.font = request.font;
    }
    return answer;
}

CommonDialogAnswer RunPrinterDialog(const CommonDialogRequest& request) {
    CommonDialogAnswer answer;
    // Without a printer no dialog opens, and the answer stays refused.
    if (!request.printer) {
        return answer;
    }
    if (request.kind == CommonDialogKind::Print) {
        QPrintDialog dialog(request.printer, request.parent);
        answer.accepted = dialog.exec() == QDialog::Accepted;
    } else {
        QPageSetupDialog dialog(request.printer, request.parent);
        answer.accepted = dialog.exec() == QDialog::Accepted;
    }
    return answer;
}

CommonDialogAnswer RunQtDialog(const CommonDialogRequest& request) {
    switch (request.kind) {
        case CommonDialogKind::OpenFile:
        case CommonDialogKind::SaveFile:
            return RunFileDialog(request);
        case CommonDialogKind::Color:
            return RunColorDialog(request);
        case CommonDialogKind::Font:
            return RunFontDialog(request);
        case CommonDialogKind::Print:
        case CommonDialogKind::PrintSetup:
            return RunPrinterDialog(request);
    }
    // Reached only for a kind value outside the enumerators; the default answer is refused.
    return {};
}

}  // namespace

CommonDialogAnswer RunCommonDialog(const CommonDialogRequest& request) {
    CommonDialogAnswer answer = Hook() ? Hook()(request) : RunQtDialog(request);
    const bool fileKind =
        request.kind == CommonDialogKind::OpenFile || request.kind == CommonDialogKind::SaveFile;
    // The default extension is added here rather than in RunFileDialog so that hook answers get it
    // too; for example, "report" with defaultExt "vew" becomes "report.vew".
    if (answer.accepted && fileKind) {
        answer.fileName = WithDefaultExtension(answer.fileName, request.defaultExt);
    }
    return answer;
}

CommonDialogHook SetCommonDialogHook(CommonDialogHook hook) {
    // std::exchange installs the new hook and hands back the old one, so a test can restore it
    // afterwards.
    return std::exchange(Hook(), std::move(hook));
}

std::array<QColor, 16>& CustomColors() {
    static std::array<QColor, 16> colors = [] {
        std::array<QColor, 16> black;
        black.fill(QColor(Qt::black));
        return black;
    }();
    return colors;
}

QStringList NameFiltersFromFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description/pattern pairs, and the i + 1 bound drops a trailing unpaired part. "View
    // files (*.vew)|*.vew|All Files (*.*)|*.*||" splits into six parts: both pairs are kept, and
    // the empty description at index 4 ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        if (description.isEmpty()) {
            break;
        }
        // Semicolon lists become Qt's space-separated form: "Bmp Files|*.bmp;*.dib||" gives "Bmp
        // Files (*.bmp *.dib)", while a description already containing "(*.bmp *.dib)" is kept
        // unchanged.
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        filters << (description.contains(shown) ? description
                                                : QStringLiteral("%1 %2").arg(description, shown));
    }
    return filters;
}

QString WithDefaultExtension(const QString& fileName, const QString& ext) {
    // Only the last path component is checked, so "dir.v/name" with "vew" becomes
    // "dir.v/name.vew", while "name.txt" is returned as it is; an empty name or extension also
    // leaves the name alone.
    if (fileName.isEmpty() || ext.isEmpty() || QFileInfo(fileName).fileName().contains('.')) {
        return fileName;
    }
    return fileName + QLatin1Char('.') + ext;
}

namespace {

CommonDialogRequest Request(CommonDialogKind kind, QWidget* parent) {
    CommonDialogRequest request;
    request.kind = kind;
    request.parent = parent;
    return request;
}

std::optional<QString> ChosenFile(const CommonDialogRequest& request) {
    const CommonDialogAnswer answer = RunCommonDialog(request);
    // A refused answer becomes nullopt, so a caller cannot mistake an empty name for a choice.
    return answer.accepted ? std::optional<QString>(answer.fileName) : std::nullopt;
}

}  // namespace

std::optional<QString> PromptOpenFile(const QString& title, const QString& filter,
                                      const QString& defaultExt, QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::OpenFile, parent);
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    return ChosenFile(request);
}

std::optional<QString> PromptSaveFile(const QString& title, const QString& filter,
                                      const QString& defaultExt, const QString& fileName,
                                      QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::SaveFile, parent);
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.fileName = fileName;
    return ChosenFile(request);
}

std::optional<QColor> PickColorDialog(const QColor& initial, QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::Color, parent);
    request.color = initial;
    const CommonDialogAnswer answer = RunCommonDialog(request);
    return answer.accepted ? std::optional<QColor>(answer.color) : std::nullopt;
}

std::optional<QFont> PickFontDialog(const QFont& initial, QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::Font, parent);
    request.font = initial;
    const CommonDialogAnswer answer = RunCommonDialog(request);
    return answer.accepted ? std::optional<QFont>(answer.font) : std::nullopt;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::Print, parent);
    // The dialog edits this printer in place, and only acceptance is returned.
    request.printer = &printer;
    return RunCommonDialog(request).accepted;
}

bool RunPrintSetupDialog(QPrinter& printer, QWidget* parent) {
    CommonDialogRequest request = Request(CommonDialogKind::PrintSetup, parent);
    request.printer = &printer;
    return RunCommonDialog(request).accepted;
}

}  // namespace px
