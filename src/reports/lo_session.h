// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every handle (workbook, sheet, range) of one office shares: whether
// the office has ended, and its calls, each with a deadline.
#include "reports/lo_uno.h"
#include "reports/office_calls.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace morrowby::lo {

struct Session {
    bool ended = false;
    std::unique_ptr<OfficeCalls> calls;
    QString notAnswered; // the call that outlived its deadline

    QString notAnsweredText() const;
    // Throws when the office has ended or stopped answering.
    void check() const;

    // One call into the office, with the deadline of every call.
    template <class F>
    auto call(const QString& what, F&& f) -> decltype(f())
    {
        check();
        using R = decltype(f());
        std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
        try {
            calls->run([&] {
                converted(what, [&] {
                    if constexpr (std::is_void_v<R>) {
                        f();
                        result.emplace(true);
                    } else {
                        result.emplace(f());
                    }
                });
            });
        } catch (const SpreadsheetError&) {
            if (!calls->timedOut())
                throw;
            if (notAnswered.isEmpty())
                notAnswered = what;
            throw SpreadsheetError(notAnsweredText());
        }
        if constexpr (!std::is_void_v<R>)
            return std::move(*result);
    }
};

} // namespace morrowby::lo
