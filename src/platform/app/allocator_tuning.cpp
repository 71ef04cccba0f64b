// The allocator's mapping and trimming thresholds, fixed.
#include "platform/app/allocator_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quill::platform {

void TuneAllocator() {
#if defined(__GLIBC__)
    // glibc maps blocks of 128 KiB and more on their own and unmaps them when freed, but raises that
    // threshold to the size of each mapped block freed (up to 32 MiB). After loading frees a model's file or
    // a mesh's grown vector, every later large block then comes out of the heap, whose freed space stays
    // resident; a fixed threshold keeps the start-up's transient blocks from lifting the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Each frame the software rasteriser allocates and frees a few MiB of small blocks. Handing the heap's
    // free top back to the system whenever it passes 128 KiB made every frame fault those pages in again
    // (up to a thousand a frame, milliseconds of a garden frame); they are in use again each frame, so
    // keeping them costs the peak nothing.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace quill::platform
