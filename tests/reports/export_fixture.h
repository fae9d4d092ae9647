// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fakes of the ranking and report windows as their exports see them, and a
// program folder with an office in memory.
#include "reports/export_steps.h"
#include "reports/memory_spreadsheet.h"
#include "reports/export_sources.h"
#include "support/temp_program_folder.h"

#include <QStringList>

namespace morrowby::test {

// Counts the archived workbooks of a folder, as the hidden file list does.
int xlsFilesIn(const fs::path& folder);

struct FakeRankingView final : RankingView {
    QStringList captions{"第一名", "第二名", "第三名", "第四名", "第五名",
                         "第六名", "第七名", "第八名", "第九名", "第十名"};
    QStringList texts = QStringList(10, QString());
    QStringList counts = QStringList(10, QString());
    QStringList days;
    fs::path archiveFolder;
    int archived = 0; // File1's count, read again by refreshArchive
    int progressRuns = 0, refreshes = 0;
    std::vector<QString>* trace = nullptr;

    QString rankCaption(int k) const override { return captions[k]; }
    QString questionText(int k) const override { return texts[k]; }
    QString countText(int k) const override { return counts[k]; }
    QStringList selectedDays() const override { return days; }
    int archiveCount() const override { return archived; }
    void refreshArchive() override
    {
        ++refreshes;
        archived = xlsFilesIn(archiveFolder);
    }
    void Progress() override
    {
        ++progressRuns;
        if (trace)
            trace->push_back("Progress");
    }
};

struct FakeReportView final : ReportView {
    int format = 0;
    QStringList days;
    std::array<QString, TableCapacity> texts;
    fs::path archiveFolder;
    int archived = 0;
    int progressRuns = 0, refreshes = 0;

    int chosenFormat() const override { return format; }
    QStringList selectedDays() const override { return days; }
    const std::array<QString, TableCapacity>& FmtText() const override { return texts; }
    int archiveCount() const override { return archived; }
    void refreshArchive() override
    {
        ++refreshes;
        archived = xlsFilesIn(archiveFolder);
    }
    void Progress() override { ++progressRuns; }
};

// Prompts that also keep the title of every input box.
struct TitledPrompts final : Prompts {
    ScriptedPrompts& inner;
    QStringList inputTitles;
    explicit TitledPrompts(ScriptedPrompts& p) : inner(p) {}
    void message(const QString& t) override { inner.message(t); }
    bool okCancel(const QString& t) override { return inner.okCancel(t); }
    bool yesNo(const QString& t) override { return inner.yesNo(t); }
    QString input(const QString& prompt, const QString& title, const QString& proposed) override
    {
        inputTitles << title;
        return inner.input(prompt, title, proposed);
    }
    QString saveFileName(const QString& title, const QString& path, const QString& filter) override
    {
        return inner.saveFileName(title, path, filter);
    }
    void beep() override { inner.beep(); }
};

struct ExportSession : FolderSession {
    MemoryOffice office;
    TitledPrompts titled{prompts};
    ExportSetting setting{dir.folder(), titled, office.factory()};

    void put(const QString& reportName, const MemoryWorkbook& wb) const
    {
        office.putWorkbook(dir.report(reportName), wb);
    }
    MemoryWorkbook workbook(const fs::path& path) const
    {
        auto wb = office.readWorkbook(path);
        return wb ? *wb : MemoryWorkbook{};
    }
    MemoryWorkbook report(const QString& name) const { return workbook(dir.report(name)); }
    // After a sheet entry ran without the workbook `name`: one message that
    // names the missing file and the entry that makes one, no office
    // started, no file made. Call it in ASSERT_NO_FATAL_FAILURE.
    void expectMissingWorkbookTold(const QString& name) const;
    // The addresses that took a value, in order.
    QStringList written() const
    {
        QStringList out;
        for (const auto& c : office.callsOf("Range.Value"))
            out << c.address;
        return out;
    }
};

// A sheet with the given texts at the given addresses.
MemorySheet sheetWith(const QString& name, const std::vector<std::pair<QString, QString>>& cells);

} // namespace morrowby::test
