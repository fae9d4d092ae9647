// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the workbook exports read from the ranking and report windows, as a
// plain interface: the exports need no widget and are tested without one.
#include "core/question_table.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace morrowby {

// The multi-day ranking window as its export sees it.
class RankingView {
public:
    virtual ~RankingView() = default;
    virtual QString rankCaption(int k) const = 0;  // Label1(k), "第一名" ... "第十名"
    virtual QString questionText(int k) const = 0; // labQues(k) as shown
    virtual QString countText(int k) const = 0;    // txtCnt(k) as it stands, typed text included
    virtual QStringList selectedDays() const = 0;  // lstS lines 1 .. N: day file names
    virtual int archiveCount() const = 0;          // entries of File1 (workbooks in Score)
    virtual void refreshArchive() = 0;             // File1 read again
    virtual void Progress() = 0;
};

// One listed day of the report summed over several desks: its day file
// name and the counts of its questions.
struct ReportDay {
    QString name;
    std::vector<long long> counts;
};

// The per-day report window as its export sees it.
class ReportView {
public:
    virtual ~ReportView() = default;
    virtual int chosenFormat() const = 0;         // 0 for "格式一", 1 for "格式二"
    virtual QStringList selectedDays() const = 0; // lstS items 1 .. N: day file names
    virtual const std::array<QString, TableCapacity>& FmtText() const = 0;
    virtual int archiveCount() const = 0; // entries of File1 (workbooks in Score1)
    virtual void refreshArchive() = 0;    // File1 read again
    virtual void Progress() = 0;
    // The days already summed over several desks, in place of reading the
    // listed day files of this desk; none for this desk alone.
    virtual const std::vector<ReportDay>* summedDays() const { return nullptr; }
};

} // namespace morrowby
