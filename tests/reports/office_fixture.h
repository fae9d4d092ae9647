#pragma once
// What the tests on a real office share: whether a display is there, and
// (through support/test_data.h) the installation's workbooks.
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace morrowby::test {

inline bool haveDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

#define MORROWBY_NEEDS_DISPLAY()                                                                                       \
    if (!::morrowby::test::haveDisplay())                                                                              \
    GTEST_SKIP() << "the office shows its documents: run under a display (xvfb-run -a)"


} // namespace morrowby::test
