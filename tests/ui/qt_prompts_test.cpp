// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real prompts as the operator meets them: Qt's own buttons in
// traditional Chinese, the program's title, texts shown as written.
#include "ui/qt_prompts.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A button's caption without its access key: "是(&Y)" reads 是.
QString caption(const QAbstractButton* b)
{
    // Matches an access key in brackets at the end, or a lone ampersand anywhere: "是(&Y)" becomes
    // 是 and "&Yes" becomes "Yes".
    static const QRegularExpression accessKey(QStringLiteral("\\(&?\\w\\)$|&"));
    return b->text().remove(accessKey);
}

// Hidden buttons are left out, so the box must be on the screen when this is called. Sorting makes
// the result independent of the button order, which Qt varies by platform; 取消 sorts before 確定, and
// 否 before 是.
QStringList buttonTexts(QWidget* box)
{
    QStringList out;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->isVisible())
            out << caption(b);
    out.sort();
    return out;
}

// What Qt decides for a label: its text shown as written, or read as markup.
bool showsAsWritten(const QLabel* label)
{
    // Automatic format counts as plain only while Qt finds no markup in this very text. Rich text
    // never passes.
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Gives the first button with this caption, hidden ones included, or null if there is none.
QAbstractButton* buttonCalled(QWidget* box, const QString& text)
{
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (caption(b) == text)
            return b;
    return nullptr;
}

// Holds a tag that Qt recognises, so a label left to choose its format would show bold type and
// drop the tags.
const QString Marked = QStringLiteral("信中的<b>粗體</b>字不見了");

} // namespace

TEST(QtPrompts, MessageBoxesHaveChineseButtonsTheTitleAndPlainText)
{
    QtPrompts prompts;
    QStringList seen;
    // Set up before the prompt, because the prompt does not return until its box is closed. The
    // handler therefore has to end by clicking a button.
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Morrowby");
        EXPECT_EQ(buttonTexts(box), QStringList{"確定"});
        // Qt's own object name for the label with the message text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Marked);
        EXPECT_TRUE(showsAsWritten(label)) << "the tags are shown, not read";
        buttonCalled(box, "確定")->click();
    });
    prompts.message(Marked);

    whenModal([&](QWidget* w) {
        EXPECT_EQ(buttonTexts(w), (QStringList{"取消", "確定"}));
        buttonCalled(w, "取消")->click();
    });
    EXPECT_FALSE(prompts.okCancel(QStringLiteral("按「確定」開始")));

    whenModal([&](QWidget* w) {
        EXPECT_EQ(buttonTexts(w), (QStringList{"否", "是"}));
        buttonCalled(w, "是")->click();
    });
    EXPECT_TRUE(prompts.yesNo(QStringLiteral("你確定要存檔嗎?")));
}

TEST(QtPrompts, InputBoxKeepsTheTitleTheCallerGives)
{
    QtPrompts prompts;
    struct Case {
        QString title;
        bool ok;
        // Cancelling gives an empty answer, even though the field still holds the default.
        QString answer;
    } cases[] = {{QString(), true, "007"}, {QStringLiteral("Morrowby"), false, QString()}};
    for (const Case& c : cases) {
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), c.title);
            EXPECT_EQ(box->labelText(), "請輸出匯出的報表名稱，預設值為流水號");
            EXPECT_EQ(buttonTexts(box), (QStringList{"取消", "確定"}));
            // The default is already in the field, and accepting it untouched returns it as text,
            // with its leading zeros.
            EXPECT_EQ(box->findChild<QLineEdit*>()->text(), "007");
            buttonCalled(box, c.ok ? QStringLiteral("確定") : QStringLiteral("取消"))->click();
        });
        EXPECT_EQ(prompts.input(QStringLiteral("請輸出匯出的報表名稱，預設值為流水號"), c.title, QStringLiteral("007")),
                  c.answer);
    }
}
