#pragma once

#include <cstdint>
#include <memory>

#include "platform/Archive.h"

// One line between two stars of the catalogue, by star index, with its length.
class CStarLine : public CObject {
public:
    CStarLine() = default;
    CStarLine(std::int32_t from, std::int32_t to, double length)
        : m_fromStar(from), m_toStar(to), m_length(length) {}

    // Both indices in order and the lengths exactly equal.
    bool operator==(const CStarLine& other) const {
        return m_fromStar == other.m_fromStar && m_toStar == other.m_toStar &&
               m_length == other.m_length;
    }

    const CRuntimeClass* GetRuntimeClass() const override { return &classCStarLine; }
    void Serialize(CArchive& ar) override;

    static std::unique_ptr<CObject> CreateObject();
    static const CRuntimeClass classCStarLine;

    std::int32_t m_fromStar = 0;
    std::int32_t m_toStar = 0;
    double m_length = 0.0;
};
