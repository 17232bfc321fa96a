#pragma once

#include <QByteArray>
#include <QTypeInfo>

#include "catalogue/Vector3.h"

// Spectral class indices; 7 is unknown (shown as X).
inline constexpr short kClassCount = 8;
inline constexpr short kUnknownClass = 7;

// Coordinate types: which stored position is used.
inline constexpr int kEquatorial = 0;
inline constexpr int kGalactic = 1;

// One star of the catalogue.
struct CStarRecord {
    QByteArray m_strName;   // the 30 name columns as stored (bytes, shown as Latin-1)
    Vector3 m_position[2];  // by coordinate type
    short m_class = kUnknownClass;
    double m_distance = 0.0;  // from the view's origin, written by the view
};
// Its members hold no pointers into themselves, so the list may move it by its bytes.
Q_DECLARE_TYPEINFO(CStarRecord, Q_RELOCATABLE_TYPE);
