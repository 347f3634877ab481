/*
 * Keeps the one running-loop pointer and numbers facility types from 0; those numbers index every
 * loop's facility table.
 */
#include "platform/core/loop.h"

namespace eng {

namespace {
Loop* gRunning = nullptr;
std::size_t gFacilities = 0;
}  // namespace

std::size_t detail::nextFacilityId() { return gFacilities++; }

Loop* Loop::running() { return gRunning; }

Loop& Loop::current() {
  if (!gRunning) throw std::logic_error("no engine is running");
  return *gRunning;
}

void Loop::setRunning(Loop* h) { gRunning = h; }

}  // namespace eng
