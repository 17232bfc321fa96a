#include "shell/SettingsDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <numeric>
#include <vector>

#include "catalogue/ParallaxisDoc.h"
#include "platform/DDX.h"
#include "res/Dialogs.h"
#include "res/ResourceIds.h"

namespace {

constexpr int kAngleSteps = 18;

// A dialog made without a parent is owned by the main window, as the framework does.
QWidget* Owner(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// The order the sorted list shows the stars in; equal names keep their star order.
std::vector<int> StarsInListOrder(const CParallaxisDoc& doc) {
    std::vector<QString> names;
    names.reserve(doc.GetStarCount());
    for (int i = 0; i < doc.GetStarCount(); ++i) {
        names.push_back(QString::fromLatin1(doc.GetStarName(i)));
    }
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&names](int a, int b) {
        return names[a].compare(names[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

bool MovesInList(const QKeyEvent& key) {
    if (key.modifiers() & Qt::AltModifier) {
        return false;  // Alt+Up and Alt+Down close the list
    }
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

CSetLineLimitDlog::CSetLineLimitDlog(QWidget* pParent)
    : CDialog(px::dialogs::kSetLineLimit, Owner(pParent)) {}

void CSetLineLimitDlog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VALUE_EDIT, m_lineLimit);
}

CScaleFactorDlog::CScaleFactorDlog(QWidget* pParent)
    : CDialog(px::dialogs::kScaleFactor, Owner(pParent)) {}

void CScaleFactorDlog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VALUE_EDIT, m_scale);
}

CViewAngleDialog::CViewAngleDialog(QWidget* pParent)
    : CDialog(px::dialogs::kViewAngle, Owner(pParent)) {}

void CViewAngleDialog::DoDataExchange(CDataExchange* pDX) {
    m_slider = qobject_cast<QSlider*>(pDX->PrepareCtrl(IDC_VIEWANGLE_SLIDER));
}

bool CViewAngleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_slider) {
        // The ticks sit above the channel, under the three degree labels.
        m_slider->setTickPosition(QSlider::TicksAbove);
        m_slider->setRange(0, kAngleSteps);
        m_slider->setValue(m_angleStep);
    }
    return true;
}

void CViewAngleDialog::OnOK() {
    if (m_slider) {
        m_angleStep = m_slider->value();
    }
    CDialog::OnOK();
}

CEyeSeparationDialog::CEyeSeparationDialog(QWidget* pParent)
    : CDialog(px::dialogs::kEyeSeparation, Owner(pParent)) {}

void CEyeSeparationDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_EYESEPARATION_EDIT, m_eyeSeparation);
}

CSetOriginDistanceDialog::CSetOriginDistanceDialog(QWidget* pParent)
    : CDialog(px::dialogs::kSetOriginDistance, Owner(pParent)) {}

void CSetOriginDistanceDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MAXDISTANCE_EDIT, m_maxDistance);
}

CSetOriginDialog::CSetOriginDialog(QWidget* pParent)
    : CDialog(px::dialogs::kSetOrigin, Owner(pParent)) {
    m_starCombo = Item<QComboBox>(IDC_STAR_COMBO);
    if (m_starCombo) {
        // An edit field over the list; what is typed there selects nothing and adds nothing.
        m_starCombo->setEditable(true);
        m_starCombo->setInsertPolicy(QComboBox::NoInsert);
        m_starCombo->setCompleter(nullptr);
        m_starCombo->lineEdit()->installEventFilter(this);
        // The table's height takes in the dropped list; the field itself is one line.
        m_starCombo->resize(m_starCombo->width(), m_starCombo->sizeHint().height());
        connect(m_starCombo, &QComboBox::activated, this, [this] { OnSelChangeStarCombo(); });
        m_starCombo->view()->installEventFilter(this);
    }
    if (auto* sol = Item<QPushButton>(IDC_DEFAULT_SOL)) {
        connect(sol, &QPushButton::clicked, this, [this] { OnDefaultSol(); });
    }
}

bool CSetOriginDialog::eventFilter(QObject* watched, QEvent* event) {
    // A key that moves through the dropped list picks the star it lands on, as a click does.
    if (m_starCombo && watched == m_starCombo->view() && event->type() == QEvent::KeyPress &&
        !m_movingInList && MovesInList(*static_cast<QKeyEvent*>(event))) {
        if (m_starCombo->currentIndex() < 0) {
            // With no star picked yet, the first move lands on the first one.
            m_starCombo->view()->selectionModel()->clearCurrentIndex();
        }
        m_movingInList = true;
        QCoreApplication::sendEvent(watched, event);
        m_movingInList = false;
        const int row = m_starCombo->view()->currentIndex().row();
        if (row >= 0 && row != m_starCombo->currentIndex()) {
            m_starCombo->setCurrentIndex(row);
            OnSelChangeStarCombo();
        }
        return true;
    }
    // Enter in the star field is the dialog's OK, as in every other field, and never picks
    // the star whose name was typed.
    if (m_starCombo && watched == m_starCombo->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnOK();
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CSetOriginDialog::DoDataExchange(CDataExchange* pDX) {
    m_starCombo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(IDC_STAR_COMBO));
    DDX_Text(pDX, IDC_ORIGIN_X, m_x);
    DDX_Text(pDX, IDC_ORIGIN_Y, m_y);
    DDX_Text(pDX, IDC_ORIGIN_Z, m_z);
}

bool CSetOriginDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_starCombo) {
        m_starCombo->clear();
        if (m_pDoc) {
            for (int star : StarsInListOrder(*m_pDoc)) {
                m_starCombo->addItem(QString::fromLatin1(m_pDoc->GetStarName(star)), star);
            }
        }
        m_starCombo->setCurrentIndex(-1);
        m_starCombo->clearEditText();
    }
    return true;
}

void CSetOriginDialog::OnSelChangeStarCombo() {
    const int selection = m_starCombo ? m_starCombo->currentIndex() : -1;
    if (selection < 0 || !m_pDoc) {
        return;
    }
    const int star = m_starCombo->itemData(selection).toInt();
    if (star < 0 || star >= m_pDoc->GetStarCount()) {
        return;
    }
    const Vector3& position = m_pDoc->GetStarPosition(star, m_coordType == 1 ? 1 : 0);
    SetOrigin(position.x, position.y, position.z);
}

void CSetOriginDialog::OnDefaultSol() {
    SetOrigin(0.0, 0.0, 0.0);
}

void CSetOriginDialog::SetOrigin(double x, double y, double z) {
    m_x = x;
    m_y = y;
    m_z = z;
    UpdateData(false);
}

CResetColorDialog::CResetColorDialog(QWidget* pParent)
    : CDialog(px::dialogs::kResetColor, Owner(pParent)) {}
