#pragma once
// What the tests on a real office share: whether a display is there, and the
// installation's workbooks.
#include "core/program_folder.h"

#include <gtest/gtest.h>

namespace morrowby::test {

inline bool haveDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

#define MORROWBY_NEEDS_DISPLAY()                                                                                       \
    if (!::morrowby::test::haveDisplay())                                                                              \
    GTEST_SKIP() << "the office shows its documents: run under a display (xvfb-run -a)"

inline fs::path installationReport() { return fs::path(MORROWBY_SOURCE_DIR) / "installation" / "Report"; }

} // namespace morrowby::test
