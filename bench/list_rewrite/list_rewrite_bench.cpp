// Saves an edited question list into ten years of day files (3650 files of 35
// questions and the template) the way "儲存檔案" of the editor does: the day
// saved, every file backed up into Temp, every stored file rewritten. The
// time is set beside the time of copying the same files, plainly and the
// way the backup copies them (whole, flushed, renamed into place).
// Usage: bench_list_rewrite [rounds]
#include "maintenance/list_rewrite.h"
#include "maintenance/working_copy_edit.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

constexpr int Days = 3650;
constexpr int Questions = 35;

QString questionText(int q)
{
    return QStringLiteral("第 %1 題：收不到信件時，印表機與帳號設定要怎麼檢查").arg(q + 1);
}

// The pristine report folder that every round starts from.
bool makeDays(const fs::path& report)
{
    fs::create_directories(report);
    std::mt19937 random(1999);
    std::uniform_int_distribution<int> count(0, 40);
    QDate date(2010, 1, 1);
    for (int d = 0; d <= Days; ++d, date = date.addDays(1)) {
        DayRecords records;
        for (int q = 0; q < Questions; ++q)
            records.push_back({QString::number(q + 1), true, questionText(q), CountValue{double(count(random))}});
        const QString name = d == Days ? TemplateFileName : dateText(date) + QStringLiteral(".sco");
        if (auto failed = writeDayFile(report / toPath(name), records)) {
            std::fprintf(stderr, "%s\n", qPrintable(failed->message));
            return false;
        }
    }
    return true;
}

void resetFolder(const fs::path& pristine, const ProgramFolder& folder)
{
    fs::remove_all(folder.root);
    fs::create_directories(folder.temp());
    fs::copy(pristine, folder.report());
}

struct Edit {
    const char* name;
    std::function<void(WorkingCopy&, EntryOrigins&)> apply;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const fs::path pristine = toPath(dir.path()) / "pristine";
    const ProgramFolder folder{toPath(dir.path()) / "program"};
    const fs::path copies = toPath(dir.path()) / "copies";
    if (!makeDays(pristine))
        return 1;

    std::vector<QString> names;
    for (const auto& entry : fs::directory_iterator(pristine))
        names.push_back(toQString(entry.path().filename()));
    qint64 bytes = 0;
    for (const QString& name : names)
        bytes += qint64(fs::file_size(pristine / toPath(name)));

    std::vector<double> plainCopy, wholeCopy;
    for (int r = 0; r < rounds; ++r) {
        resetFolder(pristine, folder);
        fs::remove_all(copies);
        fs::create_directories(copies);
        plainCopy.push_back(millisecondsOf([&] {
            for (const QString& name : names)
                fs::copy_file(folder.reportFile(name), copies / toPath(name), fs::copy_options::overwrite_existing);
        }));
        wholeCopy.push_back(millisecondsOf([&] {
            for (const QString& name : names)
                if (auto failed = copyFileAtomically(folder.reportFile(name), copies / toPath(name)))
                    std::fprintf(stderr, "%s\n", qPrintable(failed->message));
        }));
    }
    // The backup step alone, into an empty Temp.
    std::vector<double> backupTimes;
    for (int r = 0; r < rounds; ++r) {
        resetFolder(pristine, folder);
        const ReportListing listed = listReportFolder(folder);
        backupTimes.push_back(millisecondsOf([&] {
            if (auto failed = backUpReportFiles(folder, listed))
                std::fprintf(stderr, "%s\n", qPrintable(failed->message));
        }));
    }
    const double plain = median(plainCopy), whole = median(wholeCopy);
    std::printf("%zu stored files of %d questions, %lld bytes, median of %d rounds\n", names.size(), Questions,
                static_cast<long long>(bytes), rounds);
    std::printf("%-34s %9.1f ms\n", "copying them plainly:", plain);
    std::printf("%-34s %9.1f ms\n", "copying them whole (as the backup):", whole);
    std::printf("%-34s %9.1f ms\n", "the save's backup step alone:", median(backupTimes));

    const Edit edits[] = {
        {"rewording question 2", [](WorkingCopy& e, EntryOrigins&) { e.EditText[1] = QStringLiteral("新的說法"); }},
        {"adding a question", [](WorkingCopy& e, EntryOrigins& o) { appendQuestion(e, o, QStringLiteral("新問題")); }},
        {"deleting questions 3 and 5", [](WorkingCopy& e, EntryOrigins& o) { deleteEntries(e, o, {2, 4}); }},
    };
    for (const Edit& edit : edits) {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            resetFolder(pristine, folder);
            QuestionTable table;
            auto records = readDayFile(folder.reportFile(TemplateFileName));
            table.QuesCount = int(records->size());
            for (int p = 0; p < table.QuesCount; ++p) {
                table.QuesNum[p] = (*records)[p].number;
                table.QuesText[p] = (*records)[p].text;
                table.QuesCnt[p] = 0.0;
            }
            table.DayFileName = TemplateFileName;
            WorkingCopy working;
            EntryOrigins origins{};
            setupWorkingCopy(working, table, origins);
            edit.apply(working, origins);
            times.push_back(millisecondsOf([&] {
                auto report = carryListChange(folder, table, ListChange{working, keptPositions(working, origins)},
                                              QStringLiteral("10-15-1999"));
                if (!report)
                    std::fprintf(stderr, "%s\n", qPrintable(report.error()));
                else if (!report->problems.empty())
                    std::fprintf(stderr, "%s\n", qPrintable(problemsMessage(*report)));
            }));
        }
        const double save = median(times);
        std::printf("save after %-23s %9.1f ms   ratio to plain copy %5.2f, to whole copy %5.2f\n",
                    (QString::fromUtf8(edit.name) + u':').toUtf8().constData(), save, save / plain, save / whole);
    }
    return 0;
}
