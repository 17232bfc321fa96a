#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "catalogue/LoadProgress.h"

class QLabel;
class QProgressBar;

// The modeless window that shows how far a star-list load has got.
class CProgressDialog : public QDialog, public ILoadProgress {
public:
    explicit CProgressDialog(QWidget* parent = nullptr);
    ~CProgressDialog() override;

    void SetMax(int max) override { m_max = max; }
    // Makes and shows the window (owned by the main window when there is one).
    void Create() override;
    void SetPrefix(const QString& prefix) override { m_prefix = prefix; }
    void StepProgress() override;
    // Shows the count as if this many steps had been taken since the window was made.
    void CatchUp(int count);

    static inline const QString kInitialText = QStringLiteral("Calculating number");

    QString m_prefix;
    int m_max = 0;
    QLabel* m_text = nullptr;
    QProgressBar* m_progress = nullptr;
    int m_count = 0;

private:
    void OnInitDialog();
    void ShowProgress();

    QElapsedTimer m_sinceShown;
};

// The progress of one load as the reader sees it: the dialog is made only once the load has
// run for showAfterMs, with the count reached by then, so that a load over before anyone could
// read the window costs no window at all.
class CDeferredProgress : public ILoadProgress {
public:
    static constexpr qint64 kShowAfterMs = 100;

    explicit CDeferredProgress(qint64 showAfterMs = kShowAfterMs);

    void SetMax(int max) override;
    void Create() override;
    void SetPrefix(const QString& prefix) override;
    void StepProgress() override;

    // The dialog once shown, else null.
    CProgressDialog* Dialog() const { return m_dialog.get(); }

private:
    void ShowIfDue();

    QElapsedTimer m_sinceStart;
    qint64 m_showAfterMs;
    int m_max = 0;
    QString m_prefix;
    bool m_created = false;
    int m_count = 0;
    std::unique_ptr<CProgressDialog> m_dialog;
};

// The factory start-up installs for the star-list reader's progress.
std::unique_ptr<ILoadProgress> MakeProgressDialog();
