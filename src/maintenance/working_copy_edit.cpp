// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/working_copy_edit.h"

#include "core/day_file.h"

namespace morrowby {

namespace {

// Edits a copy of the question table held in parallel arrays, where one position means the same
// entry in the numbers, texts, counts and origins, so every change moves all four together.
// Origins remember the table position an entry was loaded from, or -1 for a new one. An integer
// number 0 marks an entry for removal while a deletion runs.
bool isMarked(const EditNumber& n)
{
    const int* v = std::get_if<int>(&n);
    return v && *v == 0;
}

} // namespace

void setupWorkingCopy(WorkingCopy& edit, const QuestionTable& table, EntryOrigins& origins)
{
    edit.EditCount = table.QuesCount;
    origins.fill(-1);
    for (int p = 0; p < edit.EditCount; ++p) {
        edit.EditNum[p] = table.QuesNum[p];
        edit.EditText[p] = table.QuesText[p];
        edit.EditCnt[p] = table.QuesCnt[p];
        origins[p] = p;
    }
}

// Both checks come before the first write, so a refused question leaves the copy and its origins
// unchanged.
Failure appendQuestion(WorkingCopy& edit, EntryOrigins& origins, const QString& text)
{
    if (edit.EditCount >= TableCapacity)
        return Error{QStringLiteral("問題已經有 %1 題，不能再新增。請先刪除不用的問題。").arg(TableCapacity)};
    if (auto bad = checkQuestionText(text))
        return Error{bad->message + QStringLiteral("\n這個問題沒有新增。")};
    const int p = edit.EditCount;
    edit.EditNum[p] = p + 1;
    edit.EditText[p] = text;
    edit.EditCnt[p] = 0.0;
    origins[p] = -1;
    ++edit.EditCount;
    return std::nullopt;
}

int deleteEntries(WorkingCopy& edit, EntryOrigins& origins, const std::vector<int>& positions)
{
    int removed = 0;
    for (int p : positions) {
        // Skipping entries already marked makes a position listed twice count once, which keeps
        // the later subtraction from the count right.
        if (p < 0 || p >= edit.EditCount || isMarked(edit.EditNum[p]))
            continue;
        edit.EditNum[p] = 0;
        ++removed;
    }
    // Close the gaps, keeping the order.
    for (int i = 0; i < edit.EditCount; ++i) {
        if (!isMarked(edit.EditNum[i]))
            continue;
        // Finds the next kept entry and moves it down, marking its old slot as the new gap:
        // numbers 1, 0, 0, 4 become 1, 4, 0, 0.
        int j = i;
        while (j < edit.EditCount && isMarked(edit.EditNum[j]))
            ++j;
        if (j == edit.EditCount)
            break;
        edit.EditNum[i] = edit.EditNum[j];
        edit.EditText[i] = edit.EditText[j];
        edit.EditCnt[i] = edit.EditCnt[j];
        origins[i] = origins[j];
        edit.EditNum[j] = 0;
        edit.EditText[j].clear();
        edit.EditCnt[j] = 0.0;
        origins[j] = -1;
    }
    // The count shrinks only now because the loop above needs the old length to reach the last
    // entries.
    edit.EditCount -= removed;
    for (int p = 0; p < edit.EditCount; ++p)
        edit.EditNum[p] = p + 1;
    return removed;
}

std::vector<int> keptPositions(const WorkingCopy& edit, const EntryOrigins& origins)
{
    return std::vector<int>(origins.begin(), origins.begin() + edit.EditCount);
}

// Numbers run from 1 without gaps after a deletion, so "3" gives position 2; text that is no
// number or is out of range gives -1.
int entryOfRow(const WorkingCopy& edit, const QString& shownNumber)
{
    bool ok = false;
    const int n = shownNumber.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > edit.EditCount)
        return -1;
    return n - 1;
}

} // namespace morrowby
