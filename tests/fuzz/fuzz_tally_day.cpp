// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tally day model driven by the fuzzer's bytes: each five bytes are one
// step (an operator's action, a crash, the clock, another program's write;
// see tests/tally/day_model_driver.h), checked after every step against the
// reference of what each day's counts should be. A broken rule aborts with
// the step and the sequence.
#include "day_model_driver.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morrowby::test;
    const std::vector<Op> ops = opsFromBytes(data, size);
    if (const auto failure = runOps(ops)) {
        std::fprintf(stderr, "tally day model: %s\n%s", failure->c_str(), describe(ops).c_str());
        std::abort();
    }
    return 0;
}
