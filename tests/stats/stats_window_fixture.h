// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The statistics windows as the operator reaches them: a tally window on a
// temporary program folder with a day loaded, wired as in the program, its
// toolbar buttons opening the modal windows; the exports go to an office in
// memory.
#include "support/modal.h"
#include "support/program_folder_fixture.h"
#include "ui/file_list_box.h"
#include "reports/memory_spreadsheet.h"
#include "tally/frmMain.h"
#include "stats/frm10Score.h"
#include "stats/frmFormat.h"
#include "stats/frmScore.h"
#include "app/wiring.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace morrowby::test {

inline const QStringList ThreeDays{"10-13-1999.sco", "10-14-1999.sco", "11-02-1999.sco"};

struct StatsSession : TestSession {
    MemoryOffice office;
    frmMain main{context};

    StatsSession()
    {
        context.office = office.factory();
        wireWindows(main);
    }

    // The workbook the office in memory holds at the path; none: no sheet.
    MemoryWorkbook workbook(const fs::path& path) const { return office.readWorkbook(path).value_or(MemoryWorkbook{}); }

    // The name proposed by the last input box.
    QString lastProposal() const
    {
        for (auto a = prompts.asked.rbegin(); a != prompts.asked.rend(); ++a)
            if (a->kind == QStringLiteral("input"))
                return a->proposed;
        return QStringLiteral("(no input box)");
    }

    // Clicks "匯入Excle" and takes one entry of the popup it shows.
    template <class Window>
    void choose(Window& w, QAction* entry)
    {
        QTest::mouseClick(w.cmdExcle(), Qt::LeftButton);
        EXPECT_TRUE(w.excelMenu().mnuExcel->isVisible());
        w.excelMenu().mnuExcel->hide();
        entry->trigger();
    }

    // The three days of ThreeDays: question d + 1 leads on day d (5 + d),
    // question 12 counts 1 every day, of twelve questions.
    void writeThreeDays()
    {
        for (int d = 0; d < 3; ++d) {
            std::vector<double> counts(12, 0.0);
            counts[d] = 5 + d;
            counts[11] = 1;
            dir.writeDayFile(ThreeDays[d], counts);
        }
    }

    // Today's day file, loaded into the tally window.
    void loadToday(const DayRecords& records)
    {
        dir.writeDayFile("10-15-1999.sco", records);
        main.mnuToday()->trigger();
        ASSERT_EQ(context.table.QuesCount, int(records.size()));
    }

    // Lists the days as the operator does: Ctrl clicks, right click, "(&A)加入統計清單".
    template <class Window>
    void listDays(Window& w, const QStringList& names);

    // Clicks toolbar button `command` and runs `body` inside the modal
    // window it opens; the window is closed afterwards if `body` left it open.
    template <class Window>
    void inWindow(int command, const std::function<void(Window&)>& body)
    {
        bool ran = false;
        whenModal(
            [&](QWidget* w) {
                ran = true;
                auto* window = qobject_cast<Window*>(w);
                if (!window)
                    ADD_FAILURE() << "another window came up: " << w->objectName().toStdString();
                else
                    body(*window);
                if (w->isVisible())
                    qobject_cast<QDialog*>(w)->reject();
            },
            QString::fromLatin1(Window::staticMetaObject.className()).section(QStringLiteral("::"), -1));
        QTest::mouseClick(main.Command(command), Qt::LeftButton);
        EXPECT_TRUE(ran) << "no window opened";
    }
};

inline void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Selects the named entries of a file list with Ctrl clicks, as the operator does.
inline void ctrlSelect(FileListBox* list, const QStringList& names)
{
    list->clearSelection();
    for (const QString& name : names) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(found[0]).center());
    }
}

// A right press and release on the file list at `at` (in the list's
// viewport), as the operator's right-click.
inline void rightClick(FileListBox* list, QPoint at)
{
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
}

// Below the last entry, where the list is empty.
inline QPoint belowTheEntries(const FileListBox* list)
{
    return QPoint(5, list->viewport()->height() - 3);
}

// Right-clicks the file list (below its entries unless told where) and
// chooses "(&A)加入統計清單" in the popup that comes up.
inline void addChosenDays(FileListBox* list, QMenu* mnuSel, QAction* mnuAdd, std::optional<QPoint> at = {})
{
    rightClick(list, at.value_or(belowTheEntries(list)));
    ASSERT_TRUE(mnuSel->isVisible()) << "the popup did not come up";
    QTest::mouseClick(mnuSel, Qt::LeftButton, {}, mnuSel->actionGeometry(mnuAdd).center());
    ASSERT_FALSE(mnuSel->isVisible()) << "the popup stayed up";
}

template <class Window>
void StatsSession::listDays(Window& w, const QStringList& names)
{
    ctrlSelect(w.fleFile(), names);
    addChosenDays(w.fleFile(), w.mnuSel(), w.mnuAdd());
}

inline QStringList linesOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The text of a PDF file, laid out as on the page.
inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Records with texts "問題 n" and the given counts, for `n` questions.
inline DayRecords day(const std::vector<double>& counts, int n = -1)
{
    return numberedRecords(n < 0 ? int(counts.size()) : n, counts);
}

// Counts 10, 20, .., 120 for twelve questions: ranks 1 to 10 are questions 12 down to 3.
inline std::vector<double> risingTens()
{
    std::vector<double> counts;
    for (int n = 1; n <= 12; ++n)
        counts.push_back(n * 10);
    return counts;
}

} // namespace morrowby::test
