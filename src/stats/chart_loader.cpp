// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart window and the printing for the windows: each call opens the
// chart library on first use and forwards to it. (The library has its own
// printOnDefaultPrinter and printWindowImage, kept inside it.)
#include "stats/chart_view.h"
#include "stats/window_print.h"

#include "core/program_library.h"

namespace morrowby {

namespace {

struct LoadedCharts {
    const ChartEntry* entry = nullptr;
    QString error;
};

const LoadedCharts& charts()
{
    static const LoadedCharts loaded = [] {
        LoadedCharts l;
        using EntryFunction = const ChartEntry* (*)();
        if (auto f = reinterpret_cast<EntryFunction>(
                programLibraryEntry(QString::fromLatin1(ChartLibraryName), ChartEntrySymbol, &l.error)))
            l.entry = f();
        return l;
    }();
    return loaded;
}

Error missing()
{
    return Error{QStringLiteral("無法載入圖表與列印的元件：%1").arg(charts().error)};
}

} // namespace

ChartView* ChartHolder::open(Prompts& prompts, const QString& caption, QWidget* parent)
{
    if (ChartView* view = get())
        return view;
    if (!charts().entry) {
        prompts.message(missing().message);
        return nullptr;
    }
    view_ = charts().entry->makeChart(prompts, caption, parent);
    dialog_ = view_->dialog();
    return view_;
}

Failure printOnDefaultPrinter(const QString& pdfOutput, const PrintNames& names,
                              const std::function<Failure(QPrinter&)>& print)
{
    if (!charts().entry)
        return missing();
    return charts().entry->printOnDefaultPrinter(pdfOutput, names, print);
}

Failure printWindowImage(QWidget& window, QPrinter& printer, const PrintNames& names)
{
    if (!charts().entry)
        return missing();
    return charts().entry->printWindowImage(window, printer, names);
}

} // namespace morrowby
