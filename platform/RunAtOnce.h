#pragma once

#include <functional>

namespace px {

// Runs work(0) .. work(count - 1) on the calling thread and the global thread pool at once and
// returns when all have run. The calling thread takes indices too, so the work is done even when
// the pool has no thread free or cannot start one. The first exception a piece throws is thrown
// again here, once every piece that started has ended. Out of memory, only making the run's own
// record fails (with std::bad_alloc, before any piece runs); tasks that cannot be made are
// left to the calling thread.
void RunAtOnce(int count, const std::function<void(int)>& work);

}  // namespace px
