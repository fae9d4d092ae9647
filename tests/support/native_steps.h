// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Watching the durable steps of the file seam in a test: every data flush,
// file system flush, rename, folder flush, creation, write and removal is
// recorded in order with its path, and one of them can be made to fail (or
// to run a body, for example a kill) when it comes.
#include "core/native_file.h"

#include <functional>
#include <string>
#include <vector>

namespace morrowby::test {

class NativeSteps {
public:
    struct Step {
        NativeStep kind;
        fs::path path;
    };

    NativeSteps()
    {
        setNativeWatcher([this](NativeStep kind, const fs::path& path) {
            steps.push_back({kind, path});
            if (at && at(kind, path))
                return code;
            return 0;
        });
    }
    ~NativeSteps() { setNativeWatcher({}); }
    NativeSteps(const NativeSteps&) = delete;
    NativeSteps& operator=(const NativeSteps&) = delete;

    // The `n`-th step (from 1) of `kind` whose path lies under `under` fails
    // with `error`; `body` runs there first when given (it may never return).
    void failAt(NativeStep kind, int n, int error, const fs::path& under = {}, std::function<void()> body = {})
    {
        code = error;
        at = [=, seen = 0](NativeStep k, const fs::path& path) mutable {
            if (k != kind || !isUnder(path, under) || ++seen != n)
                return false;
            if (body)
                body();
            return true;
        };
    }

    // The index of the first recorded step of `kind` at `path` (under it,
    // when `below`), or -1.
    int find(NativeStep kind, const fs::path& path, bool below = false, int from = 0) const
    {
        for (int i = from; i < int(steps.size()); ++i)
            if (steps[i].kind == kind && (below ? isUnder(steps[i].path, path) : steps[i].path == path))
                return i;
        return -1;
    }
    int findLast(NativeStep kind, const fs::path& path, bool below = false) const
    {
        for (int i = int(steps.size()) - 1; i >= 0; --i)
            if (steps[i].kind == kind && (below ? isUnder(steps[i].path, path) : steps[i].path == path))
                return i;
        return -1;
    }

    // Whether the data written at step `written` reached the disk before
    // step `before`: a flush of that file, or of the whole file system, lies
    // between them.
    bool flushedBetween(int written, int before) const
    {
        for (int i = written + 1; i < before; ++i)
            if (steps[i].kind == NativeStep::FlushFileSystem
                || (steps[i].kind == NativeStep::FlushData && steps[i].path == steps[written].path))
                return true;
        return false;
    }
    // Every write under `folder` before step `before` is flushed before it;
    // false names nothing, the test says which.
    int unflushedWriteBefore(const fs::path& folder, int before) const
    {
        for (int i = 0; i < before; ++i)
            if (steps[i].kind == NativeStep::Write && isUnder(steps[i].path, folder) && !flushedBetween(i, before))
                return i;
        return -1;
    }

    static bool isUnder(const fs::path& path, const fs::path& folder)
    {
        if (folder.empty())
            return true;
        const std::string p = path.native(), f = folder.native();
        return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
    }

    std::vector<Step> steps;

private:
    std::function<bool(NativeStep, const fs::path&)> at;
    int code = 0;
};

} // namespace morrowby::test
