#include "catalogue/LoadProgress.h"

#include <utility>

namespace {

LoadProgressFactory g_factory = nullptr;

// Stands in when start-up installed no progress window: a load then shows nothing.
class CNoLoadProgress : public ILoadProgress {
public:
    void SetMax(int) override {}
    void Create() override {}
    void SetPrefix(const QString&) override {}
    void StepProgress() override {}
};

}  // namespace

std::unique_ptr<ILoadProgress> MakeLoadProgress() {
    if (g_factory) {
        return g_factory();
    }
    return std::make_unique<CNoLoadProgress>();
}

LoadProgressFactory SetLoadProgressFactory(LoadProgressFactory factory) {
    return std::exchange(g_factory, factory);
}
