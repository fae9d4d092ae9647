// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_library.h"

#include <gtest/gtest.h>

namespace morrowby {
namespace {

// Looks up entry points through programLibraryEntry, which takes a library's bare name and a
// symbol and returns null with a message when either cannot be found.
TEST(ProgramLibrary, OpensTheOfficeBridgeAndSaysWhatIsMissing)
{
    QString error;
    EXPECT_NE(programLibraryEntry(QStringLiteral("morrowby_office"), "morrowby_office_entry", &error), nullptr)
        << error.toStdString();

    EXPECT_EQ(programLibraryEntry(QStringLiteral("morrowby_none"), "entry", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libmorrowby_none.so"))) << error.toStdString();

    // Text left from the previous failure would otherwise satisfy the last check.
    error.clear();
    EXPECT_EQ(programLibraryEntry(QStringLiteral("morrowby_office"), "no_such_entry", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace morrowby
