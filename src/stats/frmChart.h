// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A ranking or a trend as a picture: horizontal bars of the ten ranks in
// rank order, or one line per question over chosen days; for today's top
// ten also the presses of the day per hour. The window that opens it keeps
// it up to date; "列印" prints the chart shown.
#include "stats/chart_view.h"
#include "stats/day_trend.h"
#include "core/prompts.h"
#include "core/result.h"

#include <QDialog>
#include <array>
#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace morrowby {

// Seen from the program through ChartView; tests and tools that link the
// chart library use the whole window.
class __attribute__((visibility("default"))) frmChart : public QDialog, public ChartView {
    Q_OBJECT
public:
    frmChart(Prompts& prompts, const QString& caption, QWidget* parent = nullptr);

    using Bar = ChartBar;
    QDialog* dialog() override { return this; }
    void showBars(const QString& title, const std::vector<Bar>& ranks) override;
    void showBars(const QString& title, const std::array<QLabel*, 10>& texts,
                  const std::array<QLineEdit*, 10>& counts) override;
    void showLines(const QString& title, const QStringList& days, const std::vector<TrendLine>& lines) override;
    void showHours(const QString& title, const std::array<int, 24>& presses) override;

    QTabWidget* tabs() const { return tabs_; }
    QChart* chart() const;     // the ranking or the trend
    QChart* hourChart() const; // nothing until showHours
    QPushButton* cmdPrint() const { return cmdPrint_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    // Shows the window in front of the others, activated.
    void bringToFront() override;

    // Where "列印" prints: the default printer, or this PDF file when named.
    QString pdfOutput;
    // The chart of the tab shown, on `printer`.
    Failure PrintDown(QPrinter& printer);

private:
    void print();
    QChartView* chartTab(int index) const;

    Prompts& prompts_;
    QTabWidget* tabs_ = nullptr;
    QChartView* main_ = nullptr;
    QChartView* hours_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The program's blue (the day sheet's title fill): 0, 102, 204.
inline constexpr unsigned ChartBlue = 0x0066CC;

} // namespace morrowby
