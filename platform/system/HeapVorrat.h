#pragma once

// The main thread's heap holds a reserve that the system may back with large
// pages. A fresh process that reads tens of thousands of rows otherwise takes
// a page fault for every 4 KB of new heap, which costs more than the reading
// itself; a process that has run a while reuses freed heap and does not pay
// it. The reserve stays with the process. The allocator's thresholds keep
// adapting as it frees large blocks, so they come from the heaps again
// instead of being mapped and unmapped each time; what a large operation
// leaves free is given back by zurueckgeben once it is done.
namespace HeapVorrat {

// Called once, early in the program's start; later calls do nothing. True
// when the reserve is there (only advice: without it the heap works as before).
bool anlegen();

// Gives the free memory of every thread's heap back to the system (the
// reserve's pages too; it is faulted in again as it is used). For the end of
// a large operation such as a PDF export, not for a loop.
void zurueckgeben();

} // namespace HeapVorrat
