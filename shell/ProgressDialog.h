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

// The factory start-up installs for the star-list reader's progress.
std::unique_ptr<ILoadProgress> MakeProgressDialog();
