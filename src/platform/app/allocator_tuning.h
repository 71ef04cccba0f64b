// Settings of the C library's allocator for this process, made once at start.
#pragma once

namespace quill::platform {

// Keeps large blocks out of the heap and the frames' working memory in it (see the .cpp for why); does
// nothing where the allocator differs.
void TuneAllocator();
// Gives the pages of freed blocks back to the system. A thread's blocks come from a heap of its own that
// later blocks of other threads do not reuse, so what a finished worker freed would otherwise stay resident.
void ReleaseFreedMemory();

}  // namespace quill::platform
