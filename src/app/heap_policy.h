#pragma once
// How the C library's allocator holds memory for this process.

namespace app {

// Large blocks (decoded images, their smaller levels, the driver's copies of textures)
// each get pages of their own and give them back when freed. Left to itself, glibc raises
// its threshold to the largest block freed so far (up to 32 MB), after which every decoded
// image lands in a heap that keeps its pages: 12 MB more resident on an idle menu. And
// every thread shares the main heap, the one that gives back its free top.
void keepTheHeapSmall();

}  // namespace app
