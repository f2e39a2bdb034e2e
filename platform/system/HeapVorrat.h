#pragma once

// The main thread's heap holds a reserve that the system may back with large
// pages. A fresh process that reads tens of thousands of rows otherwise takes
// a page fault for every 4 KB of new heap, which costs more than the reading
// itself; a process that has run a while reuses freed heap and does not pay
// it. The reserve stays with the process. The allocator's thresholds keep
// adapting as it frees large blocks, so they come from the heaps again
// instead of being mapped and unmapped each time; what a large operation
// leaves free is given back by zurueckgeben once it is done.
//
// Both act on the whole process, every library and thread included (glibc):
// - anlegen (ProzessStart::einrichten) grows the main heap by 32 MB at its
//   end, held there by a small block behind it, so the heap never shrinks
//   below it; and it frees one block of almost 8 MB once, which raises the
//   allocator's mapping threshold to 8 MB and its trim threshold to 16 MB:
//   blocks up to 8 MB come from the heaps instead of mappings of their own,
//   and up to 16 MB free at a heap's end stay there.
// - zurueckgeben runs after every PDF export (TReport::exportPdf): it gives
//   the free memory of every heap back (malloc_trim), the reserve's pages too.
// The environment variable QVR_HEAPVORRAT=0 at the start switches both off:
// the allocator then works with its own defaults, and nothing is given back.
namespace HeapVorrat {

// False when QVR_HEAPVORRAT is "0".
bool eingeschaltet();

// Called once, early in the program's start; later calls do nothing. True
// when the reserve is there (only advice: without it the heap works as before).
bool anlegen();

// Gives the free memory of every thread's heap back to the system (the
// reserve's pages too; it is faulted in again as it is used). For the end of
// a large operation such as a PDF export, not for a loop.
void zurueckgeben();

} // namespace HeapVorrat
