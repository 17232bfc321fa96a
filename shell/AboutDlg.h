#pragma once

#include <QString>

#include "platform/Dialog.h"
#include "shell/HyperlinkStatic.h"

class QLabel;

// The About box: the picture, the program's icon, the product-and-version and legal lines
// from the version resource of m_moduleName, and the web and mail links.
class CAboutDialog : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
    ~CAboutDialog() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_moduleName;
    QLabel* m_copyright = nullptr;
    QLabel* m_version = nullptr;
    CHyperlinkStatic m_webLink;
    CHyperlinkStatic m_mailLink;
};
