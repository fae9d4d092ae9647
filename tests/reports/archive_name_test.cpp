// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/archive_name.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace morrowby;

// Pins the border between names accepted and refused for an archive workbook, with cases just on
// either side of it. Both tests put the same names to archiveNameProblem, which gives a message or
// nothing, and to archivePath, which must agree with it.
TEST(ArchiveName, PlainFileNamesAreTaken)
{
    const QString longest = QString(251, QChar(u'a'));         // 255 bytes with ".xls"
    const QString longestChinese = QString(83, QChar(0x5831)); // 249 + 4 bytes
    // CONSOLE and COM0 only resemble the reserved device names CON and COM1, and a leading dot
    // alone is no reason to refuse.
    for (const QString& name :
         {QStringLiteral("000"), QStringLiteral("十月報表"), QStringLiteral("a.b"), QStringLiteral("Q3 report"),
          QStringLiteral(".hidden"), QStringLiteral("CONSOLE"), QStringLiteral("COM0"), longest, longestChinese})
        EXPECT_FALSE(archiveNameProblem(name)) << name.toStdString();

    // The caller passes the bare name; archivePath adds ".xls" itself.
    const auto path = archivePath(fs::path("/pf/Score"), QStringLiteral("十月報表"));
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, fs::path("/pf/Score") / toPath(QStringLiteral("十月報表.xls")));
}

TEST(ArchiveName, AnythingElseIsRefusedWithTheNameInTheMessage)
{
    // Device names count in any letter case and with an extension, as in "Aux.txt". A lone
    // surrogate such as 0xD800 has no valid UTF-8 form. The last two are one byte too long with
    // ".xls": 252 + 4 and 84 * 3 + 4 both give 256.
    const QStringList refused{"",
                              ".",
                              "..",
                              "../000",
                              "..\\000",
                              "a/b",
                              "a\\b",
                              "/etc/passwd",
                              "C:",
                              "a*",
                              "a?",
                              "say\"hi\"",
                              "<x>",
                              "a|b",
                              QString("a\tb"),
                              QString("a") + QChar(1),
                              QString("a") + QChar(0x7f),
                              QString("a") + QChar(0x85),
                              " 000",
                              "000 ",
                              QString::fromUtf8("000\u3000"),
                              QString("x") + QChar(0xD800),
                              "CON",
                              "nul",
                              "Aux.txt",
                              "com1",
                              "LPT9",
                              QString(252, QChar(u'a')),
                              QString(84, QChar(0x5831))};
    for (const QString& name : refused) {
        const auto problem = archiveNameProblem(name);
        // Must be an ASSERT, since problem is dereferenced next; a failure here also ends the loop
        // for the remaining names.
        ASSERT_TRUE(problem) << name.toStdString();
        EXPECT_TRUE(problem->message.contains(QStringLiteral("不能當作檔案名稱"))) << problem->message.toStdString();
        // Every string contains the empty one, so that check would prove nothing. The size limit
        // leaves out the two overlong names.
        if (!name.isEmpty() && name.size() < 40) {
            EXPECT_TRUE(problem->message.contains(name)) << problem->message.toStdString();
        }
        EXPECT_FALSE(archivePath(fs::path("/pf/Score"), name).ok());
    }
}
