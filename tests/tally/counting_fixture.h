// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The real tally window on today's day file, counted through its keys; a
// crash is the window destroyed without a save, a restart a new window with
// the start-up offer.
#include "app/recovery_offer.h"
#include "core/press_journal.h"
#include "support/program_folder_fixture.h"
#include "tally/frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace morrowby::test {

inline const QString Today = QStringLiteral("10-15-1999.sco");

struct Counting : TestSession {
    std::unique_ptr<frmMain> window;

    // The day file of today with `counts`, loaded; or with `fromTemplate`
    // only the template, so that today starts from it.
    explicit Counting(int questions = 25, std::vector<double> counts = {}, bool fromTemplate = false)
    {
        counts.resize(questions, 0.0);
        dir.writeDayFile(fromTemplate ? TemplateFileName : Today, counts, questions);
        start();
        window->mnuToday()->trigger();
    }

    void start(bool shown = true)
    {
        window = std::make_unique<frmMain>(context);
        if (!shown)
            return;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The process ends without a save: only what is on disk remains.
    void crash()
    {
        window.reset();
        context.table = QuestionTable{};
    }
    // The next start: the offer, answered with `answers`.
    void restart(std::deque<bool> answers, bool shown = true)
    {
        prompts.choices = std::move(answers);
        prompts.asked.clear();
        start(shown);
        offerRecovery(*window);
    }

    // A key pressed where the focus is (or on `to`).
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier, QWidget* to = nullptr)
    {
        QWidget* target = to ? to : QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), k, m);
    }
    static Qt::Key digit(int row) { return Qt::Key(Qt::Key_0 + (row + 1) % 10); }
    void plus(int row) { key(digit(row)); }
    void minus(int row) { key(digit(row), Qt::ControlModifier | Qt::ShiftModifier); }

    double count(int question) const { return context.table.QuesCnt[question - 1].value_or(-1); }
    std::vector<double> counts() const
    {
        std::vector<double> out;
        for (int p = 0; p < context.table.QuesCount; ++p)
            out.push_back(context.table.QuesCnt[p].value_or(-1));
        return out;
    }
    std::vector<double> savedCounts() const
    {
        std::vector<double> out;
        auto records = readDayFile(dir.report(Today));
        EXPECT_TRUE(records) << records.error().toStdString();
        if (records)
            for (const DayRecord& r : *records)
                out.push_back(r.count.value_or(-1));
        return out;
    }
    QString firstShown() const { return window->labNum(0)->text(); }
    UnsavedChanges unsaved() const
    {
        auto content = readJournal(journalPath(context.folder));
        EXPECT_TRUE(content);
        return unsavedChanges(content ? content->entries : std::vector<JournalEntry>{});
    }
    std::vector<fs::path> keptAside() const
    {
        std::vector<fs::path> out;
        for (const fs::path& p : journalFiles(context.folder))
            if (p != journalPath(context.folder))
                out.push_back(p);
        return out;
    }
    QStringList asked(const QString& kind) const { return prompts.textsOf(kind); }
};

inline std::vector<double> with(std::vector<double> v, std::initializer_list<std::pair<int, double>> set)
{
    for (auto [question, value] : set)
        v[question - 1] = value;
    return v;
}

} // namespace morrowby::test
