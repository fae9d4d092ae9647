// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A CSV file read back by an independent reader: Python's csv module.
#include "core/program_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace morrowby::test {

// The rows as Python's csv module reads the file (utf-8-sig takes the
// byte-order mark off).
inline QList<QStringList> readWithPython(const fs::path& csv)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                            "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n"),
             toQString(csv)});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const auto& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const auto& f : row.toArray())
            fields << f.toString();
        rows << fields;
    }
    return rows;
}

} // namespace morrowby::test
