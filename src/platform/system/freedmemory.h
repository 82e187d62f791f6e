#pragma once

#include <memory>

namespace tw {

// Large blocks get pages of their own, which go back to the system the moment
// they are freed. glibc otherwise raises its threshold for that after the
// first big free, and later multi-megabyte blocks then land in heaps that
// keep their pages: a window that showed ten million rows would hold most of
// them after switching to a small table. Call once, before any big read.
void returnLargeBlocksWhenFreed();

// Drops the last reference to a big object on a pool thread, so that freeing
// a large result does not hold up the caller's thread, then hands the free
// pages left in the heaps back as well.
void releaseInBackground(std::shared_ptr<const void> object);

}  // namespace tw
