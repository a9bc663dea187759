// How much memory the undo history of a layout may keep.
//
// Every undo step keeps memory: a move of a selection keeps the places of
// its lamps before and after (about 52 bytes a lamp), a delete the lamps it
// took. A 32-bit program has an address space of 2 GB (4 GB when it is
// large-address-aware on 64-bit Windows), and steps counted only by number
// would fill it: a hundred drags of 100,000 lamps keep about 500 MB. The
// history keeps at most a quarter of the address space that is left beside
// the program and the open layout, so that the edits themselves (which
// take their step's memory before they change anything) and the rest of
// the program always find the other three quarters; the oldest steps go
// first.
#pragma once

#include <cstddef>

// The budget for a process whose user address space is `addressBytes`,
// with a layout of `lamps` lamps open: at least kMinHistoryBudget.
size_t HistoryBudgetFor(unsigned long long addressBytes, long long lamps);

// The budget of this process, unless a test set one.
size_t HistoryBudget(long long lamps);

// Test hook: the budget HistoryBudget gives (0: from the address space again).
void SetHistoryBudgetForTests(size_t bytes);

// The history keeps at least this much whatever the layout.
constexpr size_t kMinHistoryBudget = 16u << 20;
