// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The chart window and the printing of the statistics windows live in a
// library of their own (libmorrowby_charts.so, with Qt Charts, Qt Print
// Support and OpenGL behind it), opened the first time a chart is shown or
// a page printed, so that starting the program loads none of them. The
// windows reach the chart window through this interface.
#include "core/prompts.h"
#include "core/result.h"
#include "stats/day_trend.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPrinter;
class QWidget;

namespace morrowby {

// One rank: its question text and its count as the window shows it.
struct ChartBar {
    QString text;
    QString count;
};

// A ranking or a trend as a picture (frmChart).
class ChartView {
public:
    virtual QDialog* dialog() = 0;
    // Ranks without a count are left out.
    virtual void showBars(const QString& title, const std::vector<ChartBar>& ranks) = 0;
    // The ten ranks as a window's rows show them: question texts and count boxes.
    virtual void showBars(const QString& title, const std::array<QLabel*, 10>& texts,
                          const std::array<QLineEdit*, 10>& counts)
        = 0;
    virtual void showLines(const QString& title, const QStringList& days, const std::vector<TrendLine>& lines) = 0;
    // A second tab: the presses of each hour of the day (0 to 23).
    virtual void showHours(const QString& title, const std::array<int, 24>& presses) = 0;
    // Shows the window in front of the others, activated.
    virtual void bringToFront() = 0;

protected:
    ~ChartView() = default;
};

// A window's one chart window, made at its first opening and owned by the
// window.
class ChartHolder {
public:
    // The chart window; null when the chart library cannot be opened, after
    // `prompts` has said why.
    ChartView* open(Prompts& prompts, const QString& caption, QWidget* parent);
    ChartView* get() const { return dialog_ ? view_ : nullptr; }
    QDialog* dialog() const { return dialog_.data(); }

private:
    QPointer<QDialog> dialog_;
    ChartView* view_ = nullptr;
};

struct PrintNames;

struct ChartEntry {
    ChartView* (*makeChart)(Prompts& prompts, const QString& caption, QWidget* parent);
    Failure (*printOnDefaultPrinter)(const QString& pdfOutput, const PrintNames& names,
                                     const std::function<Failure(QPrinter&)>& print);
    Failure (*printWindowImage)(QWidget& window, QPrinter& printer, const PrintNames& names);
};

inline constexpr char ChartLibraryName[] = "morrowby_charts";
inline constexpr char ChartEntrySymbol[] = "morrowby_charts_entry";

} // namespace morrowby
