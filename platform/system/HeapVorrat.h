#pragma once

// The main thread's heap holds a reserve that the system may back with large
// pages. A fresh process that reads tens of thousands of rows otherwise takes
// a page fault for every 4 KB of new heap, which costs more than the reading
// itself; a process that has run a while reuses freed heap and does not pay
// it. The reserve stays with the process. The heaps of other threads (the
// painting of PDF pages) keep the allocator's fixed defaults and give their
// free memory back.
namespace HeapVorrat {

// Called once, early in the program's start; later calls do nothing. True
// when the reserve is there (only advice: without it the heap works as before).
bool anlegen();

} // namespace HeapVorrat
