// Counts the process's heap allocations, so that a test or a benchmark can
// show that a frame allocates nothing and that every block taken is given
// back; and makes operator new fail on demand, as when memory runs out.
// Linking it replaces the global operator new and delete (and, outside the
// sanitizers, malloc), so only the programs that ask for it link it.
#pragma once

// Allocations made so far: every operator new, and where counts_malloc()
// every malloc, calloc and realloc too.
long allocation_count();
// Whether malloc itself is counted (not under the sanitizers, which own it).
bool counts_malloc();

// Blocks from operator new not yet given back with operator delete.
long blocks_held();

// The n-th operator new from now on (0: the next one) and every one after
// it fail: the nothrow forms give null, the others throw std::bad_alloc.
void fail_allocations_from(long n);
