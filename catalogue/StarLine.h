#pragma once

#include <cstdint>

class CArchive;

// One line between two stars of the catalogue, by star index, with its length.
class CStarLine {
public:
    CStarLine() = default;
    CStarLine(std::int32_t from, std::int32_t to, double length)
        : m_fromStar(from), m_toStar(to), m_length(length) {}

    bool operator==(const CStarLine& other) const = default;

    void Serialize(CArchive& ar);

    std::int32_t m_fromStar = 0;
    std::int32_t m_toStar = 0;
    double m_length = 0.0;
};
