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

// The office that each export of a test gets: the warm office of the test
// program, kept from test to test as the program keeps it from export to
// export, or with MORROWBY_OFFICE_WARM=0 an office of its own per export.
// The warm office ends with the test program.
inline ApplicationFactory exportOffice()
{
    if (!warmOfficeWanted())
        return libreOfficeFactory();
    struct Keeper : ::testing::Environment {
        std::unique_ptr<WarmOffice> office = makeWarmOffice();
        void TearDown() override { office.reset(); }
    };
    static Keeper* keeper = [] {
        auto* k = new Keeper;
        ::testing::AddGlobalTestEnvironment(k);
        return k;
    }();
    return [] { return keeper->office ? keeper->office->lease() : startLibreOffice(); };
}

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
