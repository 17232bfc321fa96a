#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

#include "catalogue/ParallaxisDoc.h"
#include "view/LineSetLimit.h"
#include "view/ParallaxisView.h"

// A view over its own document, for tests of the view model.
struct ViewWithDoc {
    ViewWithDoc() {
        view.SetDocument(&doc);
        view.m_pDoc = &doc;
    }

    // Star names are zero-padded numbers, so star i of the sorted list is the i-th added.
    void AddStar(const Vector3& position, short starClass = 4, const Vector3& galactic = {}) {
        CStarRecord star;
        const std::string name = std::to_string(doc.GetStarCount());
        star.m_strName = QByteArray(std::string(6 - name.size(), '0').c_str()) + name.c_str();
        star.m_position[0] = position;
        star.m_position[1] = galactic;
        star.m_class = starClass;
        doc.InsertStarSorted(star);
    }

    CParallaxisDoc doc;
    CParallaxisView view;
};

// Lowers the most lines the set takes for one scope.
class HeldLinesScope {
public:
    explicit HeldLinesScope(std::uint64_t limit) : previous_(SetHeldLineLimit(limit)) {}
    ~HeldLinesScope() { SetHeldLineLimit(previous_); }
    HeldLinesScope(const HeldLinesScope&) = delete;
    HeldLinesScope& operator=(const HeldLinesScope&) = delete;

private:
    std::uint64_t previous_;
};
