// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stored_files.h"

#include <QDir>
#include <stdexcept>

namespace morrowby::test {

// Builds a small folder of day files with predictable counts and reads it back, as raw bytes by
// name or as parsed records. Two folderBytes snapshots, taken before and after an action, go to
// sameFiles, which names each file that differs. Subfolders are not part of a snapshot.
FolderBytes folderBytes(const fs::path& folder)
{
    FolderBytes out;
    const QDir dir(toQString(folder));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        out[name] = readBytes(folder / toPath(name));
    return out;
}

::testing::AssertionResult sameFiles(const FolderBytes& actual, const FolderBytes& expected)
{
    QStringList differ;
    for (const auto& [name, bytes] : expected) {
        auto it = actual.find(name);
        if (it == actual.end())
            differ << name + QStringLiteral(" (missing)");
        else if (it->second != bytes)
            differ << name + QStringLiteral(" (changed)");
    }
    // The loop above walks only the expected names, so files found only in actual need this second
    // pass.
    for (const auto& [name, bytes] : actual)
        if (!expected.count(name))
            differ << name + QStringLiteral(" (extra)");
    if (differ.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ.join(QStringLiteral(", ")).toStdString();
}

double dayCount(int day, int p)
{
    // Day 1, question 2 gives 100 * 2 + 2 = 202. Values stay distinct only while p is below 100:
    // day 0 with p = 100 would equal day 1 with p = 0.
    return 100 * (day + 1) + p;
}

void writeStoredFiles(const TempProgramFolder& dir, int n)
{
    dir.writeDayFile(QStringLiteral("sample.tx_"), {}, n);
    for (int d = 0; d < DayNames.size(); ++d) {
        std::vector<double> counts;
        for (int p = 0; p < n; ++p)
            counts.push_back(dayCount(d, p));
        dir.writeDayFile(DayNames[d], counts);
    }
}

DayRecords recordsOf(const fs::path& path)
{
    auto records = readDayFile(path);
    // Thrown because gtest's ASSERT macros cannot be used in a function that returns a value.
    if (!records)
        throw std::runtime_error(records.error().toStdString());
    return *records;
}

} // namespace morrowby::test
