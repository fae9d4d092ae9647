// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The question table that every window shares, and the question list
// editor's working copy beside it. Both have 51 positions (0 to 50); the
// question at position p carries the number p + 1.
#include "core/count_value.h"

#include <QString>
#include <array>
#include <variant>

namespace morrowby {

inline constexpr int TableCapacity = 51;

struct QuestionTable {
    int QuesCount = 0;                          // positions 0 .. QuesCount-1 hold questions
    std::array<QString, TableCapacity> QuesNum; // "1", "2", ...
    std::array<QString, TableCapacity> QuesText;
    std::array<CountValue, TableCapacity> QuesCnt; // empty until set
    int ViewPos = 0;                               // first position after the ten rows shown
    QString DayFileName;                           // "sample.tx_" for a fresh template copy
};

// A number in the working copy: the text copied from the table, or a whole
// number the editor assigned (written bare in the stored files; 0 marks an
// entry about to be deleted).
using EditNumber = std::variant<QString, int>;

QString editNumberText(const EditNumber& n);

struct WorkingCopy {
    int EditCount = 0;
    std::array<EditNumber, TableCapacity> EditNum;
    std::array<QString, TableCapacity> EditText;
    std::array<CountValue, TableCapacity> EditCnt;
    int EditPos = 0;
};

// The question list template's name in the report folder.
inline const QString TemplateFileName = QStringLiteral("sample.tx_");

} // namespace morrowby
