// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_data.h"

#include <QStringEncoder>

namespace morrowby::test {

// Builds the inputs tests share: text encoded in code page 950, a question table filled from a
// list of counts, and the paths of the installation's files below the source folder.
QByteArray big5(const QString& text)
{
    QStringEncoder e("windows-950");
    return e.encode(text);
}

QuestionTable tableOf(const std::vector<CountValue>& counts, const QString& textPattern)
{
    QuestionTable t;
    t.QuesCount = int(counts.size());
    for (int p = 0; p < t.QuesCount; ++p) {
        // Slots count from 0 and question numbers from 1, so slot 0 holds "1".
        t.QuesNum[p] = QString::number(p + 1);
        t.QuesText[p] = textPattern.arg(p + 1);
        t.QuesCnt[p] = counts[p];
    }
    return t;
}

fs::path installationFolder()
{
    return fs::path(MORROWBY_SOURCE_DIR) / "installation";
}

fs::path installationReport()
{
    return installationFolder() / "Report";
}

} // namespace morrowby::test
