// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/test_data.h"
#include "core/cp950_text.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A negative limit, the default here, takes all lines. The pieces are views into the text, so each
// is copied out to be compared.
QStringList linesOf(const QString& text, int limit = -1)
{
    QStringList out;
    for (QStringView line : splitTextLines(text, limit))
        out << line.toString();
    return out;
}

} // namespace

TEST(Cp950Text, Big5OrUtf8AfterAByteOrderMark)
{
    const QString text = QStringLiteral("如何設定信箱？");
    for (auto undecodable : {Undecodable::Refuse, Undecodable::Replace}) {
        auto fromBig5 = decodeCp950Text(big5(text), "a.txt", undecodable);
        ASSERT_TRUE(fromBig5) << fromBig5.error().toStdString();
        EXPECT_EQ(*fromBig5, text);
        // The three bytes EF BB BF at the start switch the reading to UTF-8, and they do not
        // appear in the decoded text.
        auto fromUtf8 = decodeCp950Text(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "a.txt", undecodable);
        ASSERT_TRUE(fromUtf8);
        EXPECT_EQ(*fromUtf8, text);
    }
}

TEST(Cp950Text, BytesThatDoNotDecodeAreRefusedOrReplaced)
{
    // A1 opens a two-byte Big5 character, but 20 cannot be its second byte.
    const QByteArray broken = big5(QStringLiteral("問題")) + QByteArray("\xA1\x20");
    const auto refused = decodeCp950Text(broken, "a.txt", Undecodable::Refuse);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("a.txt")) << refused.error().toStdString();
    const auto replaced = decodeCp950Text(broken, "a.txt", Undecodable::Replace);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->startsWith(QStringLiteral("問題")));
    EXPECT_TRUE(replaced->contains(QChar::ReplacementCharacter));
    // The UTF-8 path refuses as well: C3 opens a two-byte sequence and the input ends there.
    EXPECT_FALSE(decodeCp950Text(QByteArray("\xEF\xBB\xBF\xC3"), "a.txt", Undecodable::Refuse));
}

TEST(Cp950Text, LinesEndInCrLfALoneCrOrLfOrTheEnd)
{
    EXPECT_EQ(linesOf("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(linesOf("a\r\n"), QStringList{"a"});
    EXPECT_EQ(linesOf("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
    // Only CR followed by LF makes one line end. In the other order they are two, so two empty
    // lines come out.
    EXPECT_EQ(linesOf("\n\r"), (QStringList{"", ""}));
    EXPECT_EQ(linesOf(""), QStringList{});
    // The third line is left out once two have been taken.
    EXPECT_EQ(linesOf("a\nb\nc", 2), (QStringList{"a", "b"}));
}
