#include "platform/system/freedmemory.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tw {

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // A fixed threshold also turns off glibc's sliding one.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void releaseInBackground(std::shared_ptr<const void> object)
{
    if (!object || object.use_count() > 1)
        return;  // somebody else still holds it, or there is nothing to free
    QThreadPool::globalInstance()->start([object = std::move(object)]() mutable {
        object.reset();
#if defined(__GLIBC__)
        // Its smaller blocks went back to the heaps; their free pages go too.
        malloc_trim(0);
#endif
    });
}

}  // namespace tw
