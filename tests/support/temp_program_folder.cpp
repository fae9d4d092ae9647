// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/temp_program_folder.h"

#include <QFile>
#include <stdexcept>

namespace morrowby::test {

// Builds a throwaway program folder on disk, fills it with day files and deletes it again. Counts
// become records in numberedRecords, records become bytes through encodeDayFile, and writeBytes
// puts those below the root. A failure on that way throws, so a test stops there instead of
// running on half a file.
TempProgramFolder::TempProgramFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    root_ = toPath(dir_.path());
    for (const char* sub : {"Report", "Output", "Score", "Score1", "Temp"})
        fs::create_directories(root_ / sub);
}

TempProgramFolder::~TempProgramFolder()
{
    // Removed by its bytes first: Qt cannot name (nor so remove) a file
    // whose name is not UTF-8, which some tests put here.
    std::error_code ec;
    // With an error code a failed removal cannot throw out of the destructor. The dir_ member goes
    // after this body and removes what is left.
    fs::remove_all(root_, ec);
}

void TempProgramFolder::writeBytes(const fs::path& relative, const QByteArray& bytes) const
{
    QFile f(toQString(root_ / relative));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

DayRecords numberedRecords(int n, const std::vector<double>& counts)
{
    DayRecords records;
    // Questions past the end of `counts` get 0, not an empty count: n = 3 with {2} gives 2, 0, 0.
    for (int i = 0; i < n; ++i)
        records.push_back({QString::number(i + 1), true, QStringLiteral("問題 %1").arg(i + 1),
                           i < int(counts.size()) ? CountValue{counts[i]} : CountValue{0.0}});
    return records;
}

void TempProgramFolder::writeDayFile(const QString& name, const std::vector<double>& counts, int questions) const
{
    // A negative number means as many questions as counts.
    writeDayFile(name, numberedRecords(questions < 0 ? int(counts.size()) : questions, counts));
}

void TempProgramFolder::writeDayFile(const QString& name, const DayRecords& records) const
{
    auto bytes = encodeDayFile(records);
    if (!bytes)
        throw std::runtime_error(bytes.error().toStdString());
    writeBytes(fs::path("Report") / toPath(name), *bytes);
}

QByteArray readBytes(const fs::path& path)
{
    QFile f(toQString(path));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace morrowby::test
