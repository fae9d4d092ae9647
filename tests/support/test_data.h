// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Data that tests of several folders build alike: Big5 bytes, a question
// table of given counts, and the files the installation supplies.
#include "core/program_folder.h"
#include "core/question_table.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace morrowby::test {

// The text in code page 950, as the program's text files hold it.
QByteArray big5(const QString& text);

// A table of counts.size() questions numbered 1 ..., with texts made from
// `textPattern` (its %1 the question's number).
QuestionTable tableOf(const std::vector<CountValue>& counts, const QString& textPattern = QStringLiteral("問題 %1"));

// The program folder as it is installed (installation/ of the sources), and
// its Report folder with the supplied workbooks and templates.
fs::path installationFolder();
fs::path installationReport();

} // namespace morrowby::test
