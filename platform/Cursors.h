#pragma once

#include <QCursor>

namespace px {

// The cursor resource with this id; the arrow when there is none.
QCursor LoadCursor(int id);

}  // namespace px
