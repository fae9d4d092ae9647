// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A tally window on a program folder with today's day file, an earlier day
// and the template, and a snapshot of every file, so that a fault test can
// show that nothing on disk or in memory was lost.
#include "support/program_folder_fixture.h"
#include "tally/frmMain.h"

#include <QAbstractButton>
#include <QPushButton>
#include <functional>
#include <map>

namespace morrowby::test {

// Every file below a folder, by relative path, with its bytes.
using FileSnapshot = std::map<fs::path, QByteArray>;
FileSnapshot snapshot(const fs::path& root);

// Runs `body` in a forked copy of this process, so that a limit or a fault
// it sets up cannot hit the rest of the test program; returns what the body
// returned, or nothing when the child did not end normally.
std::optional<QByteArray> inChild(const std::function<QByteArray()>& body);

struct TallyDay : TestSession {
    frmMain window{context};

    // Writes the files, loads today and counts: question 1 three times,
    // question 2 once.
    void loadAndCount();
    void click(QAbstractButton* b);
    // The counts that the window holds after loadAndCount.
    static std::vector<CountValue> expectedCounts();
    std::vector<CountValue> countsInMemory() const;
    QStringList countBoxes() const;
};

inline const QString SaveFailed = QStringLiteral("檔案儲存案錯誤!!請恰程式設計人員!!");

} // namespace morrowby::test
