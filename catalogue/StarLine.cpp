/*
 * Registers CStarLine's runtime class and factory during static initialization; Serialize stores
 * or loads the base part, then both star indices and the length.
 */
#include "catalogue/StarLine.h"

const CRuntimeClass CStarLine::classCStarLine{"CStarLine", 0x101, &CStarLine::CreateObject};

namespace {
[[maybe_unused]] const bool kRegistered = RegisterRuntimeClass(&CStarLine::classCStarLine);
}

std::unique_ptr<CObject> CStarLine::CreateObject() {
    return std::make_unique<CStarLine>();
}

void CStarLine::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading reads these three fields in this same order, so both branches must change
        // together.
        ar << m_fromStar << m_toStar << m_length;
    } else {
        ar >> m_fromStar >> m_toStar >> m_length;
    }
}
