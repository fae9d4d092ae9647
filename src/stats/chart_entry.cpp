// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table that libmorrowby_charts.so exports besides frmChart itself.
#include "stats/frmChart.h"
#include "stats/window_print.h"

namespace {

morrowby::ChartView* makeChart(morrowby::Prompts& prompts, const QString& caption, QWidget* parent)
{
    return new morrowby::frmChart(prompts, caption, parent);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const morrowby::ChartEntry* morrowby_charts_entry()
{
    static const morrowby::ChartEntry entry{&makeChart, &morrowby::printOnDefaultPrinter, &morrowby::printWindowImage};
    return &entry;
}
