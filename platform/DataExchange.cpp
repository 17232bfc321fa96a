/*
 * Records which control each exchange step works on, so that Fail can return focus there, and for
 * an edit the selection too, before throwing CUserException.
 */
#include "platform/DataExchange.h"

#include <QLineEdit>

#include "platform/Dialog.h"

QWidget* CDataExchange::PrepareCtrl(int id) {
    m_lastControl = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    m_bEditLastControl = false;
    return m_lastControl;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) {
    QWidget* control = PrepareCtrl(id);
    // Set after PrepareCtrl, because PrepareCtrl clears it.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    if (m_lastControl) {
        m_lastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl); edit && m_bEditLastControl) {
            edit->selectAll();
        }
    }
    throw CUserException();
}
