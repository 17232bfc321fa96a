/*
 * Returns the cursor of the first resource entry with this id whose image loads, placed at that
 * entry's hot spot; otherwise the arrow.
 */
#include "platform/Cursors.h"

#include <QPixmap>

#include "res/Cursors.h"

namespace px {

QCursor LoadCursor(int id) {
    for (const res::CursorResource& cursor : res::kCursors) {
        if (cursor.id == id) {
            const QPixmap picture(QString::fromLatin1(cursor.path));
            if (!picture.isNull()) {
                return QCursor(picture, cursor.hotX, cursor.hotY);
            }
        }
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace px
