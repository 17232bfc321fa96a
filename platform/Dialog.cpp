/*
 * Builds a modal Qt dialog from a table of controls in dialog units and runs it. The constructor
 * sets the caption, flags and font, fixes the size, then creates the controls in table order
 * through CreateControl, which places and styles each one, wires the OK and Cancel buttons and
 * files it by id for GetDlgItem. DoModal loads the data, gives a first focus, then either hands
 * the dialog to the test hook or runs exec(); EndDialog records the result that DoModal returns.
 * Data moves between controls and members only through UpdateData and DoDataExchange.
 */
#include "platform/Dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <utility>

#include "platform/DialogUnits.h"
#include "res/ResourceIds.h"

namespace px {
namespace {
// A function-local static is built on first use, whatever the order of static initialisation, and
// stays empty until SetDialogHook fills it.
DialogHook& Hook() {
    static DialogHook hook;
    return hook;
}
}  // namespace

DialogHook SetDialogHook(DialogHook hook) {
    return std::exchange(Hook(), std::move(hook));
}
}  // namespace px

namespace {

using px::ControlKind;

// Centre wins when both kStyleCenter and kStyleRight are set. The text sits at the top, wraps to
// the control's width and is never read as rich text.
QLabel* MakeStatic(const px::ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(control.text), parent);
    Qt::Alignment alignment = Qt::AlignLeft;
    if (control.style & px::kStyleCenter) {
        alignment = Qt::AlignHCenter;
    } else if (control.style & px::kStyleRight) {
        alignment = Qt::AlignRight;
    }
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* MakeIcon(const px::ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(QString::fromLatin1(control.text)));
    // A picture starts at its control's corner, so pictures placed over each other stay put.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QSlider* MakeSlider(const px::ControlTemplate& control, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    if (control.style & px::kStyleAutoTicks) {
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
    }
    return slider;
}

QWidget* MakeWidget(const px::ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromLatin1(control.text ? control.text : "");
    switch (control.kind) {
        case ControlKind::Static:
            return MakeStatic(control, parent);
        case ControlKind::GroupBox:
            return new QGroupBox(text, parent);
        case ControlKind::Edit:
            return new QLineEdit(parent);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            return new QPushButton(text, parent);
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::RadioButton:
            return new QRadioButton(text, parent);
        case ControlKind::ComboBox:
            return new QComboBox(parent);
        case ControlKind::Slider:
            return MakeSlider(control, parent);
        case ControlKind::Icon:
            return MakeIcon(control, parent);
        case ControlKind::Frame:
            return new QFrame(parent);
        case ControlKind::Custom:
            return new QWidget(parent);
    }
    return new QWidget(parent);
}

void ApplySunkenEdge(QWidget* widget) {
    if (auto* frame = qobject_cast<QFrame*>(widget)) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
}

}  // namespace

CDialog::CDialog(const px::DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    setWindowTitle(QString::fromLatin1(m_template.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The font is set before the size and the controls, since both are converted from dialog units
    // with it. Without a face the inherited font stays.
    if (m_template.fontFace) {
        QFont dialogFont(QString::fromLatin1(m_template.fontFace), m_template.pointSize);
        dialogFont.setStyleHint(QFont::SansSerif);
        setFont(dialogFont);
    }
    setFixedSize(px::DialogUnits(font()).Size(m_template.cx, m_template.cy));
    // The first radio starts a group, and later radios join the current one until a radio with
    // kStyleGroup starts another; other controls in between end nothing. Radios R1, R2
    // (kStyleGroup) and R3 give the groups {R1} and {R2, R3}.
    QButtonGroup* radios = nullptr;
    for (const px::ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control);
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (!radios || (control.style & px::kStyleGroup)) {
                radios = new QButtonGroup(this);
            }
            radios->addButton(radio);
        }
    }
}

QWidget* CDialog::CreateControl(const px::ControlTemplate& control) {
    QWidget* widget = MakeWidget(control, this);
    widget->setObjectName(QString::number(control.id));
    widget->setGeometry(MapDialogRect(control.x, control.y, control.cx, control.cy));
    if (control.style & px::kStyleSunken) {
        ApplySunkenEdge(widget);
    }
    if (control.style & px::kStyleDisabled) {
        widget->setEnabled(false);
    }
    // The group box is lowered below its siblings, so controls inside its frame stay above it
    // whichever was created first.
    if (control.kind == ControlKind::GroupBox) {
        widget->lower();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // Every push button takes Enter while it has the focus; the default one takes it
        // whenever the focus is on no push button.
        button->setAutoDefault(true);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        if (control.id == IDOK) {
            connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
        } else if (control.id == IDCANCEL) {
            connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
        }
    }
    // Ids of zero or less are not filed. For a repeated id, emplace keeps the first control, and
    // GetDlgItem then returns that one.
    if (control.id > 0) {
        m_controls.emplace(control.id, widget);
    }
    return widget;
}

int CDialog::DoModal() {
    // The result is cleared so that one from an earlier run does not count. An initialisation that
    // refuses ends as IDCANCEL without the dialog showing.
    m_nModalResult = 0;
    if (!OnInitDialog()) {
        return IDCANCEL;
    }
    if (!focusWidget()) {
        FocusFirstTabStop();
    }
    // With a hook installed, its return value is the result, and the result EndDialog recorded is
    // not consulted.
    if (px::Hook()) {
        return px::Hook()(*this);
    }
    exec();
    return m_nModalResult ? m_nModalResult : IDCANCEL;
}

void CDialog::FocusFirstTabStop() {
    // Walks the focus chain from the dialog round to itself and takes the first enabled, unhidden
    // descendant that accepts Tab focus; widgets of other windows in the chain are skipped.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isEnabled() && !w->isHidden() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            // An edit that takes the focus this way shows its text selected, so typing replaces it.
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                edit->selectAll();
            }
            return;
        }
    }
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::UpdateData(bool saveAndValidate) {
    // A CUserException from DoDataExchange marks a refused field and becomes false; other
    // exceptions reach the caller.
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    // Any result but IDOK ends exec() as Rejected.
    done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QRect CDialog::MapDialogRect(int x, int y, int cx, int cy) const {
    // Uses the dialog's current font, so it matches the constructor's layout as long as the font
    // is unchanged.
    return px::DialogUnits(font()).Rect(x, y, cx, cy);
}
