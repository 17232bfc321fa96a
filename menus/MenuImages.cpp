/*
 * Loads toolbar pictures into the manager's shared image list and records, for each command id,
 * the index of its picture. The first toolbar loaded fixes the picture size and the button size,
 * which is four pixels larger each way. A later toolbar of another size is refused. Ids are keyed
 * by their low 16 bits, both when stored and when looked up through FindImageIndex.
 */
#include <QApplication>
#include <QDebug>

#include "menus/MenuManager.h"
#include "menus/SysColors.h"
#include "platform/SysColorBitmap.h"
#include "res/Menus.h"

namespace {

void Trace(const QString& text) {
    qDebug().noquote() << text.trimmed();
}

}  // namespace

const px::ToolbarResource* CMenuManager::FindToolbarResource(int toolbarId) const {
    return px::FindToolbarResource(toolbarId);
}

QImage CMenuManager::LoadToolbarBitmap(int toolbarId) const {
    return LoadSysColorBitmap(QStringLiteral(":/images/toolbar%1.png").arg(toolbarId),
                              QApplication::palette());
}

bool CMenuManager::LoadToolbarImages(int toolbarId) {
    const QImage bitmap = LoadToolbarBitmap(toolbarId);
    if (bitmap.isNull()) {
        Trace(QStringLiteral("*** Can't load bitmap for toolbar %1!\n").arg(toolbarId));
        return false;
    }
    const px::ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    if (!toolbar) {
        Trace(QStringLiteral("*** Can't load toolbar %1!\n").arg(toolbarId));
        return false;
    }
    Q_ASSERT(toolbar->version == 1);

    const QSize size(toolbar->width, toolbar->height);
    // A zero width marks that no picture size has been fixed yet.
    if (m_imageSize.width() == 0) {
        m_imageSize = size;
        m_buttonSize = size + QSize(4, 4);
        const bool created = m_imageList.Create(size.width(), size.height(), ILC_MASK, 0, 10);
        Q_ASSERT(created);
    } else if (size != m_imageSize) {
        Trace(QStringLiteral("*** Toolbar %1 button size differs!\n").arg(toolbarId));
        return false;
    }

    const int first = m_imageList.GetImageCount();
    // Button-face pixels of the bitmap become the mask, so they are left out when drawn.
    m_imageList.Add(bitmap, GetSysColor(COLOR_BTNFACE));
    const int added = m_imageList.GetImageCount() - first;
    // k pairs each nonzero id, in order, with the k-th picture just added; zero ids take no
    // picture, and ids beyond the pictures added get no entry.
    int k = 0;
    for (int id : toolbar->ids) {
        if (id == 0) {
            continue;
        }
        // Only the low 16 bits are kept, so ids that differ only above them share one entry.
        const auto command = static_cast<std::uint16_t>(id);
        // A duplicate keeps its earlier index but still uses up its picture slot, so the ids after
        // it stay paired with their own pictures.
        if (FindImageIndex(command) >= 0) {
            Trace(QStringLiteral("*** Duplicate button ID %1 ignored\n").arg(id));
        } else if (k < added) {
            m_imageIndexByCommand[command] = first + k;
        }
        ++k;
    }
    m_loadedToolbars.push_back(toolbarId);
    return true;
}

int CMenuManager::FindImageIndex(unsigned id) const {
    const auto found = m_imageIndexByCommand.find(static_cast<std::uint16_t>(id));
    return found == m_imageIndexByCommand.end() ? -1 : found->second;
}
