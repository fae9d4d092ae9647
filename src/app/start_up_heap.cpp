// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_up_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morrowby {

namespace {

#if defined(__GLIBC__)
constexpr int StartUpStep = 2 << 20;
constexpr int LibraryStep = 128 << 10; // glibc's own M_TOP_PAD
#endif

} // namespace

StartUpHeap::StartUpHeap()
{
#if defined(__GLIBC__)
    // Setting it also fixes the size from which blocks are mapped on their
    // own at glibc's first choice (128 KiB) instead of letting it grow.
    mallopt(M_TOP_PAD, StartUpStep);
#endif
}

void StartUpHeap::end()
{
    if (ended_)
        return;
    ended_ = true;
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, LibraryStep);
#endif
}

} // namespace morrowby
