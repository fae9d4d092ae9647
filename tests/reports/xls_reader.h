// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads a written .xls back with an independent reader (python3-xlrd), so
// that the office tests check the file, not what the office remembers.
#include "core/program_folder.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace morrowby::test {

struct XlsCell {
    QString text;      // a text cell
    double number = 0; // a number cell
    bool isNumber = false;
    bool isText = false;
    int error = 0; // the error code of an error cell (42: #N/A), 0 for none
    int font = 0;  // colour indexes, 0 for automatic / none
    int fill = 0;
    bool bold = false;
};

struct XlsSheet {
    QString name;
    bool selected = false;
    std::map<QString, XlsCell> cells; // "B1" -> cell; absent when empty
    std::map<QString, double> widths; // "A" -> characters

    XlsCell cell(const QString& address) const
    {
        const auto it = cells.find(address);
        return it == cells.end() ? XlsCell{} : it->second;
    }
};

struct XlsBook {
    std::vector<XlsSheet> sheets;
    QStringList names() const;
    const XlsSheet& sheet(const QString& name) const; // throws when missing
    int selected() const;                             // from 1; 0 when none
};

// Throws std::runtime_error when the file cannot be read.
XlsBook readXls(const fs::path& path);

} // namespace morrowby::test
