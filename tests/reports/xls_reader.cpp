// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xls_reader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

namespace morrowby::test {

// The names come in workbook order, so a test that compares them with a list also checks where
// each sheet stands.
QStringList XlsBook::names() const
{
    QStringList n;
    for (const auto& s : sheets)
        n << s.name;
    return n;
}

// The reference points into this book and is valid only while the book lives, so keep the result
// of readXls() in a variable first. With duplicate names the first sheet wins.
const XlsSheet& XlsBook::sheet(const QString& name) const
{
    for (const auto& s : sheets)
        if (s.name == name)
            return s;
    throw std::runtime_error("no sheet " + name.toStdString());
}

// Sheets before the hit are skipped and the index is raised by one: sheets[0] selected gives 1,
// which leaves 0 free for "none".
int XlsBook::selected() const
{
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].selected)
            return int(i) + 1;
    return 0;
}

XlsBook readXls(const fs::path& path)
{
    // The system's python has Debian's xlrd; another one on PATH may not.
    const QString python
        = QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral(MORROWBY_XLS_DUMP), toQString(path)});
    // A python that cannot be started also makes waitForFinished() return false, so it ends in the
    // same exception as a timeout or a failing script.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("xlrd could not read " + path.string() + ": "
                                 + p.readAllStandardError().toStdString());
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    XlsBook book;
    for (const auto& sv : root.value("sheets").toArray()) {
        const QJsonObject so = sv.toObject();
        XlsSheet s;
        s.name = so.value("name").toString();
        s.selected = so.value("selected").toBool();
        const QJsonObject cells = so.value("cells").toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject c = it.value().toObject();
            XlsCell cell;
            cell.isText = c.contains("text");
            cell.text = c.value("text").toString();
            cell.isNumber = c.contains("number");
            cell.number = c.value("number").toDouble();
            cell.error = c.value("error").toInt();
            cell.font = c.value("font").toInt();
            cell.fill = c.value("fill").toInt();
            cell.bold = c.value("bold").toBool();
            s.cells[it.key()] = cell;
        }
        const QJsonObject widths = so.value("widths").toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            s.widths[it.key()] = it.value().toDouble();
        book.sheets.push_back(std::move(s));
    }
    return book;
}

} // namespace morrowby::test
