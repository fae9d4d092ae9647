// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace morrowby::test {

// An error ends the walk and returns what was gathered so far, so a missing root gives an empty
// map. Empty folders, pipes and dangling links leave no entry.
FileSnapshot snapshot(const fs::path& root)
{
    FileSnapshot files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file())
            files[fs::relative(it->path(), root)] = readBytes(it->path());
    }
    return files;
}

std::optional<QByteArray> inChild(const std::function<QByteArray()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    // Whatever the body changes in memory is lost with the child; the parent gets the returned
    // bytes and nothing else.
    if (pid == 0) {
        close(fds[0]);
        const QByteArray out = body();
        qsizetype done = 0;
        // A pipe may take fewer bytes than offered, so the rest is written in further rounds.
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                _exit(3);
            done += n;
        }
        _exit(0); // no destructors, no test framework at exit: the parent reports
    }
    // While the parent held a write end, its read would never see the end of the data.
    close(fds[1]);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    // Read before waiting: a child with more output than the pipe holds would otherwise block in
    // write while the parent waited for it.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal, such as an alarm, gives nothing even if some bytes arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

void TallyDay::loadAndCount()
{
    dir.writeDayFile("sample.tx_", std::vector<double>(51, 0.0));
    dir.writeDayFile("10-14-1999.sco", {4, 5, 6});
    // Question 1 goes from 1 to 4 by three presses, question 2 from 0 to 1, and question 3 stays
    // at 7; expectedCounts repeats these sums.
    dir.writeDayFile("10-15-1999.sco", std::vector<double>{1, 0, 7}, 51);
    window.show();
    window.mnuToday()->trigger();
    for (int i = 0; i < 3; ++i)
        click(window.cmdAdd(0));
    click(window.cmdAdd(1));
}

void TallyDay::click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

std::vector<CountValue> TallyDay::expectedCounts()
{
    std::vector<CountValue> counts(51, CountValue{0.0});
    counts[0] = 4.0;
    counts[1] = 1.0;
    counts[2] = 7.0;
    return counts;
}

// Stops at QuesCount, since entries of the table beyond it are not part of the loaded day.
std::vector<CountValue> TallyDay::countsInMemory() const
{
    return {context.table.QuesCnt.begin(), context.table.QuesCnt.begin() + context.table.QuesCount};
}

QStringList TallyDay::countBoxes() const
{
    QStringList out;
    for (int k = 0; k < 10; ++k)
        out << window.txtCnt(k)->text();
    return out;
}

} // namespace morrowby::test
