#include "catalogue/LoadProgress.h"

#include <utility>

namespace {
LoadProgressFactory g_factory = nullptr;
}

std::unique_ptr<ILoadProgress> MakeLoadProgress() {
    return g_factory ? g_factory() : MakeProgressDialog();
}

LoadProgressFactory SetLoadProgressFactory(LoadProgressFactory factory) {
    return std::exchange(g_factory, factory);
}
