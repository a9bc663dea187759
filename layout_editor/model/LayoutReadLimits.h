// How large a layout this process can open, and the test hooks of the
// layout readers' memory.
//
// Every lamp of an open layout costs memory, and a 32-bit program has an
// address space of 2 GB (4 GB when it is large-address-aware on 64-bit
// Windows). A layout is read into a new model beside the one that is open,
// from the file's bytes held in memory, and replaces the open one only when
// the whole file was read: for a moment the process holds the open layout,
// the file and the new layout. The readers refuse a layout that could not be
// held so before they allocate anything for it, and name the limit.
#pragma once

#include <afx.h>

#include <cstddef>

#include "LPoint.h"
#include "LayoutLimits.h"

// Most lamps the format lets a layout keep: every port full.
constexpr long long kMaxLayoutLamps = static_cast<long long>(kMaxLayoutPorts) * kMaxPortPoints;

// Bytes per lamp, measured on open layouts of 3,145,728 lamps
// (bench_layout_memory); the 32-bit build's lamp record and cell index
// entry have the same sizes as the 64-bit build's (48 and 12 bytes), so
// the figures hold for both. An open layout, with the cell index its
// look-ups build (52 + 12 bytes):
constexpr unsigned long long kOpenLayoutBytesPerLamp = 64;
// a layout being built by a reader (its lamps and their share of the port
// tables);
constexpr unsigned long long kBuiltLayoutBytesPerLamp = 52;
// the file's bytes during the read (a current-format lamp record).
constexpr unsigned long long kReadFileBytesPerLamp = 29;
// Address space the program needs beside its layouts: its code and the
// system's, stacks, pictures, and what a fragmented address space loses.
constexpr unsigned long long kProgramAddressBytes = 512ULL << 20;

// So a 2 GB process opens layouts of up to 11,100,000 lamps (3,613 full
// ports), over an open layout of the same size; with 4 GB (the editor is
// large-address-aware) every layout the format holds opens.

// The most lamps a layout may have to be opened by a process whose user
// address space is `addressBytes` (rounded down to whole hundred thousands),
// at most kMaxLayoutLamps.
long long MaxOpenLampsFor(unsigned long long addressBytes);

// The limit of this process: from its user address space, unless a test
// set one (SetMaxOpenLampsForTests).
long long MaxOpenLamps();
// Test hook: the limit MaxOpenLamps gives; 0 takes it from the address
// space again.
void SetMaxOpenLampsForTests(long long lamps);

// The largest file a layout of `lamps` lamps can have in the current format
// (archive false) or the archive format, with every port, table and text at
// its largest. A larger file is refused before it is read.
unsigned long long MaxLayoutFileBytesFor(long long lamps, bool archive);

// What a refused or finished read tells beyond its result.
struct LayoutReadDetails {
    bool lampsOffGrid = false; // Ok: some lamps lie outside the layout's grid, kept where they are
    long long lamps = 0; // TooLarge: the lamps the layout keeps; 0 when the file's size refused it
    long long lampLimit = 0; // TooLarge: MaxOpenLamps()
};

// What a reader finds of the lamps a layout keeps. A lamp outside the
// layout's own grid is kept where it is: an editor leaves lamps there when
// the grid is made smaller without scaling them. A lamp on a negative cell
// or beyond the largest grid no editor writes: such a file is refused.
struct KeptLampCheck {
    long long lamps = 0;
    bool badCell = false;
    bool offGrid = false;
    void Add(const CLPoint& lamp, int width, int height) { AddCell(lamp.x, lamp.y, width, height); }
    // The same from the lamp's cell alone.
    void AddCell(LONG x, LONG y, int width, int height)
    {
        ++lamps;
        if (!IsStorableLampCell(x, y))
            badCell = true;
        else if (x >= width || y >= height)
            offGrid = true;
    }
};

enum class LayoutReadResult;

// The verdict on the lamps a read keeps: BadLampCell, TooLarge (with the
// count and the limit in details, when given) or Ok.
LayoutReadResult JudgeKeptLamps(const KeptLampCheck& kept, LayoutReadDetails* details);

// Test hook: the next reads into a new model run out of memory when they
// come to fill the port at index `port` (-1: never).
void SetLayoutReadFailureForTests(int port);
// Called by the readers before they fill a port of the new model: throws
// std::bad_alloc when a test asked for it.
void CheckLayoutReadMemory(int port);
