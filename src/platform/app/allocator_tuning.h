// Settings of the C library's allocator for this process, made once at start.
#pragma once

namespace quill::platform {

// Keeps large blocks out of the heap and the frames' working memory in it (see the .cpp for why); does
// nothing where the allocator differs.
void TuneAllocator();

}  // namespace quill::platform
