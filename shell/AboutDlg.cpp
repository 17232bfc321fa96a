/*
 * Fills the About box: the two hyperlinks get their targets, and the version and legal labels are
 * rewritten from the version resource of m_moduleName. OnInitDialog attaches the links before
 * calling CDialog::OnInitDialog, and DoDataExchange attaches a link only when GetLabel shows none,
 * so each link is attached once and keeps the target set here.
 */
#include "shell/AboutDlg.h"

#include <QLabel>

#include "res/Dialogs.h"
#include "res/ResourceIds.h"
#include "res/VersionInfo.h"
#include "shell/ModuleVersionInfo.h"

CAboutDialog::CAboutDialog(QWidget* parent) : CDialog(px::dialogs::kAboutBox, parent) {}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    m_copyright = Item<QLabel>(IDC_COPYRIGHT_TEXT);
    m_version = Item<QLabel>(IDC_VERSION_TEXT);
    // Links already attached stay as they are.
    if (!m_webLink.GetLabel()) {
        m_webLink.SubclassDlgItem(IDC_WEB_LINK, this);
    }
    if (!m_mailLink.GetLabel()) {
        m_mailLink.SubclassDlgItem(IDC_MAIL_LINK, this);
    }
}

bool CAboutDialog::OnInitDialog() {
    CModuleVersionInfo versionInfo;
    m_webLink.SubclassDlgItem(IDC_WEB_LINK, this);
    m_webLink.m_target = QString::fromLatin1(px::res::kWebPageAddress);
    m_mailLink.SubclassDlgItem(IDC_MAIL_LINK, this);
    m_mailLink.m_target = QStringLiteral("mailto:") + QString::fromLatin1(px::res::kMailAddress);
    CDialog::OnInitDialog();

    // If the resource cannot be read, both labels keep the text the dialog template gave them.
    if (versionInfo.ReadVersionInfo(m_moduleName)) {
        const QString numbers = QStringLiteral("%1.%2.%3.%4")
                                    .arg(versionInfo.dwFileVersionMS >> 16)
                                    .arg(versionInfo.dwFileVersionMS & 0xFFFF)
                                    .arg(versionInfo.dwFileVersionLS >> 16)
                                    .arg(versionInfo.dwFileVersionLS & 0xFFFF);
        // One pass, so that a value holding a % sign stays as it is.
        const QString version =
            QStringLiteral("%1 (Version %2)")
                .arg(versionInfo.GetStringValue(QStringLiteral("ProductName")), numbers);
        const QString legal = QStringLiteral("%1 %2").arg(
            versionInfo.GetStringValue(QStringLiteral("LegalCopyright")),
            versionInfo.GetStringValue(QStringLiteral("CompanyName")));
        if (m_version) {
            m_version->setText(version);
        }
        if (m_copyright) {
            m_copyright->setText(legal);
        }
    }
    return true;
}
