#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "platform/DataExchange.h"
#include "platform/DialogTemplate.h"

// The base of the program's modal dialogs: built from a table of controls, it exchanges its
// data when it starts and on OK, has OK as the default button, and treats Escape and the close
// box as Cancel. Controls are found by their ids.
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(const px::DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    // Runs the dialog modally (or through the dialog hook); returns IDOK or IDCANCEL.
    int DoModal();

    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // Reads the controls back; ends the dialog with IDOK only when every field is accepted.
    virtual void OnOK();
    virtual void OnCancel();

    // Runs the exchange in one direction; false when a field was refused.
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);
    // The result EndDialog gave, 0 while the dialog runs.
    int Result() const { return m_nModalResult; }

    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    // The control's rectangle in pixels, converted from the table's dialog units.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;

    const px::DialogTemplate& Template() const { return m_template; }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    // The focus a dialog starts with when its initialisation gave it none.
    void FocusFirstTabStop();
    QWidget* CreateControl(const px::ControlTemplate& control);

    px::DialogTemplate m_template;
    std::map<int, QWidget*> m_controls;
    int m_nModalResult = 0;
};

namespace px {
// Tests drive dialogs through a hook instead of a modal loop: DoModal builds and initialises
// the dialog, then returns what the hook returns. An empty hook restores the modal loop;
// returns the previous hook.
using DialogHook = std::function<int(CDialog&)>;
DialogHook SetDialogHook(DialogHook hook);
}  // namespace px
