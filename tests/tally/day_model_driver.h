// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Sequences of an operator's actions and of what happens around them (a
// crash with the journal cut in its last write, the clock past midnight or
// days ahead, another program writing a day file, the list editor's
// rewrite), run on the tally day model in a program folder of their own
// and checked after every step against a plain reference of what each
// day's counts should be: every day file holds exactly its day's counts, no
// file is replaced without a 是, no question comes unexpected, and a crash
// loses nothing the journal held. The model test runs random sequences, the
// fuzz target sequences decoded from its bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morrowby::test {

enum class Act : std::uint8_t {
    Plus,
    Minus,
    Typed,
    Undo,
    Redo,
    Reset,
    LoadToday,
    LoadPast,
    Save,
    Rewrite,
    Crash,
    Clock,
    OtherWrites,
};
inline constexpr int ActCount = 13;

// One step; what `a`, `b` and `c` choose depends on the act (a question, a
// typed number, a day, a cut in the journal). `answers` answers the
// questions the step asks, two bits each in order: 0 是, 1 否, 2 取消.
struct Op {
    Act act = Act::Plus;
    std::uint8_t a = 0, b = 0, c = 0;
    std::uint8_t answers = 0;
};

std::vector<Op> randomOps(std::uint64_t seed, int length);
std::vector<Op> opsFromBytes(const std::uint8_t* data, std::size_t size);
std::string describe(const std::vector<Op>& ops);

// Runs the steps in a fresh program folder: the first rule broken, with
// the step it broke at, or nothing.
std::optional<std::string> runOps(const std::vector<Op>& ops);

// A shorter sequence that still breaks a rule (steps left out one chunk at a
// time, as long as the failure stays).
std::vector<Op> shrink(std::vector<Op> ops);

} // namespace morrowby::test
