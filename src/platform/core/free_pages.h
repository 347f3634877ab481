#pragma once
// Handing the allocator's free pages back to the system.

namespace eng {

// Returns the pages of free blocks inside the heap to the system, not only its free top:
// after a burst of short-lived allocations (the driver compiling shaders, images being
// made ready) the heap is mostly holes between a few blocks still held, and those holes
// stay resident until something is allocated there again. Walks the whole heap, so it
// belongs where a burst has just ended, not in every frame. Does nothing where the C
// library has no such call.
void giveBackFreePages();

}  // namespace eng
