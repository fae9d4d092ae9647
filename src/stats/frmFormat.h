// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The per-day question report: the operator picks a format and day files,
// and "開始計算" takes the question texts that the report's rows carry.
#include "reports/export_sources.h"
#include "stats/day_list_window.h"
#include "stats/report_texts.h"

#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace morrowby {

class frmFormat : public DayListWindow, public ReportView {
    Q_OBJECT
public:
    // `FmtText` outlives the window: the texts of the last "開始計算" of the
    // run stay for the next opening.
    frmFormat(AppContext& context, ReportTexts& FmtText, QWidget* parent = nullptr);

    QGroupBox* Frame1() const { return frame1_; }
    QRadioButton* optFormat(int i) const { return optFormat_.at(i); }
    QLabel* Image1() const { return image1_; }

    // The listed days go to the report workbook for the table's questions,
    // through the context's office, under the busy cursor.
    void exportNewSheet() override;
    void exportOldSheet() override;
    void exportNewBook() override;

    // ReportView
    int chosenFormat() const override;
    QStringList selectedDays() const override;
    const std::array<QString, TableCapacity>& FmtText() const override { return fmtText_; }
    int archiveCount() const override { return archivedWorkbooks(); }
    void refreshArchive() override { rereadArchive(); }
    void Progress() override { runProgress(); }
    const std::vector<ReportDay>* summedDays() const override { return summed_ ? &*summed_ : nullptr; }

private:
    void chooseFormat(int index);
    void showPreview(const QString& name);
    void compute() override;
    bool drawChart(ChartView& chart, bool tellUnread) override;
    // An export of the chosen source: other desks' days are summed first.
    void exportFrom(const std::function<void(const ExportSetting&, int questions)>& run);

    ReportTexts& fmtText_;
    QGroupBox* frame1_ = nullptr;
    std::array<QRadioButton*, 2> optFormat_{};
    QLabel* image1_ = nullptr;
    std::optional<std::vector<ReportDay>> summed_; // during an export of other desks' days
};

} // namespace morrowby
