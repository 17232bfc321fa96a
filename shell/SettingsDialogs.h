#pragma once

#include "platform/Dialog.h"

class CParallaxisDoc;
class QComboBox;
class QSlider;

// The small modal dialogs that edit one setting of the view. The view's command fills the
// data member, runs the dialog and, on OK, reads the member back.

class CSetLineLimitDlog : public CDialog {
public:
    explicit CSetLineLimitDlog(QWidget* pParent = nullptr);
    ~CSetLineLimitDlog() override {}
    void DoDataExchange(CDataExchange* pDX) override;

    double m_lineLimit = 0.0;
};

class CScaleFactorDlog : public CDialog {
public:
    explicit CScaleFactorDlog(QWidget* pParent = nullptr);
    ~CScaleFactorDlog() override {}
    void DoDataExchange(CDataExchange* pDX) override;

    int m_scale = 0;
};

// The field-of-view angle on a slider of 19 positions, 5 degrees each.
class CViewAngleDialog : public CDialog {
public:
    explicit CViewAngleDialog(QWidget* pParent = nullptr);
    ~CViewAngleDialog() override {}
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    int m_angleStep = 0;
    QSlider* m_slider = nullptr;
};

class CEyeSeparationDialog : public CDialog {
public:
    explicit CEyeSeparationDialog(QWidget* pParent = nullptr);
    ~CEyeSeparationDialog() override {}
    void DoDataExchange(CDataExchange* pDX) override;

    double m_eyeSeparation = 0.0;
};

class CSetOriginDistanceDialog : public CDialog {
public:
    explicit CSetOriginDistanceDialog(QWidget* pParent = nullptr);
    ~CSetOriginDistanceDialog() override {}
    void DoDataExchange(CDataExchange* pDX) override;

    double m_maxDistance = 0.0;
};

// The origin typed as x, y, z, or taken from a star picked in the list, or reset to Sol.
class CSetOriginDialog : public CDialog {
public:
    explicit CSetOriginDialog(QWidget* pParent = nullptr);
    ~CSetOriginDialog() override {}
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnSelChangeStarCombo();
    void OnDefaultSol();
    void SetOrigin(double x, double y, double z);

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    const CParallaxisDoc* m_pDoc = nullptr;
    short m_coordType = 0;
    QComboBox* m_starCombo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_movingInList = false;
};

// The confirmation before every colour goes back to the program's own.
class CResetColorDialog : public CDialog {
public:
    explicit CResetColorDialog(QWidget* pParent = nullptr);
    ~CResetColorDialog() override {}
};
