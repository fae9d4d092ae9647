// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Everything the program reads and writes lies in fixed sub-folders of the
// program folder. Components receive the folder as a value.
#include <QString>
#include <filesystem>

namespace morrowby {

namespace fs = std::filesystem;

fs::path toPath(const QString& text);
QString toQString(const fs::path& path);

// Named sub-folders and files below the program folder.
struct ProgramFolder {
    fs::path root;

    fs::path report() const { return root / "Report"; }
    fs::path output() const { return root / "Output"; }
    fs::path score() const { return root / "Score"; }
    fs::path score1() const { return root / "Score1"; }
    fs::path temp() const { return root / "Temp"; }
    // A file of the report folder, by name: day files, the template, workbooks.
    fs::path reportFile(const QString& name) const { return report() / toPath(name); }
    fs::path file(const QString& relative) const { return root / toPath(relative); }
};

} // namespace morrowby
