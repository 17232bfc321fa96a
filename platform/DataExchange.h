#pragma once

#include <exception>

class CDialog;
class QWidget;

// Thrown by CDataExchange::Fail after the user has been told what is wrong: the exchange
// stops and the dialog stays open.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "dialog data refused"; }
};

// One pass of a dialog's data exchange: from the members into the controls when a dialog
// starts, from the controls back into the members (with checks) on OK.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // The control the next exchange works on; a failure focuses it.
    QWidget* PrepareCtrl(int id);
    // As PrepareCtrl, for an edit control: a failure also selects its text.
    QWidget* PrepareEditCtrl(int id);
    // Ends the exchange after a refused field: focuses the last prepared control (selecting
    // an edit control's text) and throws CUserException.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

private:
    QWidget* m_lastControl = nullptr;
    bool m_bEditLastControl = false;
};
