// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace morrowby {
namespace {

// Checks parseCommandLine through a helper that turns UTF-8 literals into the list it takes, with
// no program name in front. One test covers arguments that must be accepted, the other those that
// must come back with an error naming them.
CommandLine parse(std::initializer_list<const char*> args)
{
    QStringList list;
    for (const char* a : args)
        list << QString::fromUtf8(a);
    return parseCommandLine(list);
}

TEST(CommandLine, OptionsAndQtsOwn)
{
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_EQ(parse({"--program-folder", "/srv/共用"}).programFolder, QStringLiteral("/srv/共用"));
    // The value may be the next argument or follow an equals sign.
    EXPECT_EQ(parse({"--program-folder=/srv/x"}).programFolder, QStringLiteral("/srv/x"));
    const auto both = parse({"--accept-notice", "--quit-after-first-window"});
    EXPECT_TRUE(both.acceptNotice && both.quitAfterFirstWindow && both.error.isEmpty());
    // Qt takes these itself, with their values.
    EXPECT_TRUE(parse({"-platform", "offscreen", "-reverse", "--style", "Fusion"}).error.isEmpty());
    EXPECT_TRUE(versionText().contains(QStringLiteral(MORROWBY_VERSION)));
}

TEST(CommandLine, WhatCannotBeUsedIsSaid)
{
    // The message need only contain `said`. A missing value and an empty one after the equals sign
    // must both name the option.
    struct Case {
        std::initializer_list<const char*> args;
        const char* said;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"day.sco"}, "day.sco"},
        {{"--program-folder"}, "--program-folder"},
        {{"--program-folder="}, "--program-folder"},
    };
    for (const Case& c : cases) {
        const auto line = parse(c.args);
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.said))) << c.said << ": " << line.error.toStdString();
    }
}

} // namespace
} // namespace morrowby
