// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the tests on a real office share: whether a display is there, and
// (through support/test_data.h) the installation's workbooks.
#include "reports/lo_spreadsheet.h"
#include "support/test_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morrowby::test {

inline bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

#define MORROWBY_NEEDS_DISPLAY()                                                                                       \
    if (!::morrowby::test::haveDisplay())                                                                              \
    GTEST_SKIP() << "the office shows its documents: run under a display (xvfb-run -a)"

// One office for a whole suite (starting one takes seconds), with every
// document closed before each test, and a temporary folder for its files.
class SharedOffice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (haveDisplay())
            office = startLibreOffice().release();
    }
    static void TearDownTestSuite()
    {
        delete office;
        office = nullptr;
    }
    void SetUp() override
    {
        MORROWBY_NEEDS_DISPLAY();
        ASSERT_NE(office, nullptr);
        office->closeAll();
    }
    fs::path file(const char* name) const { return toPath(dir.path()) / toPath(QString::fromUtf8(name)); }

    inline static Application* office = nullptr;
    QTemporaryDir dir;
};

} // namespace morrowby::test
