// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The multi-day ranking: the questions ranked by their counts summed over
// the day files the operator lists. "返回" only hides the window, so its
// list and rows are there again at the next opening.
#include "reports/export_sources.h"
#include "stats/day_list_window.h"

#include <array>

class QLabel;
class QLineEdit;

namespace morrowby {

class frm10Score : public DayListWindow, public RankingView {
    Q_OBJECT
public:
    explicit frm10Score(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1(int k) const { return label1_.at(k); }
    QLabel* labQues(int k) const { return labQues_.at(k); }
    QLineEdit* txtCnt(int k) const { return txtCnt_.at(k); }
    QLabel* Label2() const { return label2_; }

    // The ranking as shown goes to the cumulative ranking workbook through
    // the context's office, under the busy cursor.
    void exportNewSheet() override;
    void exportOldSheet() override;
    void exportNewBook() override;

    // RankingView
    QString rankCaption(int k) const override;
    QString questionText(int k) const override;
    QString countText(int k) const override;
    QStringList selectedDays() const override;
    int archiveCount() const override { return archivedWorkbooks(); }
    void refreshArchive() override { rereadArchive(); }
    void Progress() override { runProgress(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void compute() override;
    void computeTeam();
    bool drawChart(ChartView& chart, bool tellUnread) override;

    std::array<QLabel*, 10> label1_{};
    std::array<QLabel*, 10> labQues_{};
    std::array<QLineEdit*, 10> txtCnt_{};
    QLabel* label2_ = nullptr;
};

} // namespace morrowby
