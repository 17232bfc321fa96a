#include "catalogue/StarLine.h"

#include "platform/Archive.h"

void CStarLine::Serialize(CArchive& ar) {}
