// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A temporary program folder with the sub-folders an installation has,
// helpers to put day files into it and read files back, and a session of a
// folder, scripted prompts and a fixed today for code without windows.
#include "core/day_file.h"
#include "core/program_folder.h"
#include "support/scripted_prompts.h"

#include <QByteArray>
#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace morrowby::test {

class TempProgramFolder {
public:
    TempProgramFolder(); // Report, Output, Score, Score1 and Temp, all empty
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;
    ProgramFolder folder() const { return ProgramFolder{root_}; }
    fs::path root() const { return root_; }
    fs::path report(const QString& name) const { return root_ / "Report" / toPath(name); }

    // Writes bytes as they are (no encoding) to a path below the folder.
    void writeBytes(const fs::path& relative, const QByteArray& bytes) const;
    // A day file (or template) of `count` questions "問題 1" ... with the
    // given counts (missing ones 0), written in the day file format.
    void writeDayFile(const QString& name, const std::vector<double>& counts, int questions = -1) const;
    void writeDayFile(const QString& name, const DayRecords& records) const;

private:
    QTemporaryDir dir_;
    fs::path root_;
};

QByteArray readBytes(const fs::path& path);
// Records of n questions with texts "問題 <n>" and the given counts.
DayRecords numberedRecords(int n, const std::vector<double>& counts = {});

// A program folder, scripted prompts and a fixed today (15 October 1999
// unless changed).
struct FolderSession {
    TempProgramFolder dir;
    ScriptedPrompts prompts;
    QDate day{1999, 10, 15};
};

} // namespace morrowby::test
