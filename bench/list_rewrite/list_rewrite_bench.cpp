// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves an edited question list into ten years of day files (3650 files of 35
// questions and the template) the way "儲存檔案" of the editor does: every
// file backed up into Temp, every stored file rewritten, all or nothing.
// Its floor is the same safe pattern in bulk done in plain C++ over the same
// files: read each file, write its copy into a new folder of Temp and a new
// file of the same size plus one record beside it, one flush of the file
// system, the backup folder renamed into place, a commit record with the new
// files' checksums, every rename, one flush of Report, the record removed. A plain copy of the files (no
// flush, as `cp -r` does) is measured too.
// Usage: bench_list_rewrite [rounds]
#include "maintenance/list_rewrite.h"
#include "maintenance/working_copy_edit.h"
#include "core/date_text.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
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

// Every round starts from the same files with nothing left to flush, so that
// the timed flush carries only what the timed work wrote.
void resetFolder(const fs::path& pristine, const ProgramFolder& folder)
{
    fs::remove_all(folder.root);
    fs::create_directories(folder.temp());
    fs::copy(pristine, folder.report());
    ::sync();
}

bool fail(const char* what, const std::string& path)
{
    std::perror((std::string(what) + " " + path).c_str());
    return false;
}

bool readAll(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail("open", path);
    out.clear();
    char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, std::size_t(n));
    ::close(fd);
    return n == 0 || fail("read", path);
}

bool writeAll(const std::string& path, const std::string& bytes, int flags)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return fail("open", path);
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return (::close(fd) == 0 && ok) || fail("write", path);
}

bool flushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok || fail("fsync", folder.string());
}

// The floor: the save's safe pattern in bulk, with no parsing, no encoding
// and no checks: the copies into a new folder of Temp renamed into place,
// the new files beside the old ones, their checksums in a commit record
// written before the renames and removed after them.
bool bulkBaseline(const ProgramFolder& folder, const std::vector<std::string>& names)
{
    const std::string report = folder.report().string() + "/", temp = folder.temp().string() + "/";
    const std::string building = temp + ".backup.new/", backup = temp + "backup";
    if (::mkdir(building.c_str(), 0777) != 0)
        return fail("mkdir", building);
    const int fsFd = ::open(report.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string bytes, record = "record\n";
    for (const std::string& name : names) {
        if (!readAll(report + name, bytes) || !writeAll(building + name, bytes, O_EXCL))
            return false;
        bytes += "36,\"新問題\",0\r\n";
        if (!writeAll(report + "." + name + ".new", bytes, O_EXCL))
            return false;
        record += name + '\t' + std::to_string(bytes.size()) + '\t'
            + QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                       QCryptographicHash::Sha256)
                  .toHex()
                  .toStdString()
            + '\n';
    }
    if (::syncfs(fsFd) != 0)
        return fail("syncfs", report);
    ::close(fsFd);
    if (!flushFolder(building) || ::rename(building.c_str(), backup.c_str()) != 0 || !flushFolder(folder.temp()))
        return fail("backup", backup);
    const std::string recordPath = folder.root.string() + "/record";
    if (!writeAll(recordPath + ".new", record, O_EXCL))
        return false;
    const int recordFd = ::open((recordPath + ".new").c_str(), O_RDONLY | O_CLOEXEC);
    if (recordFd < 0 || ::fdatasync(recordFd) != 0 || ::rename((recordPath + ".new").c_str(), recordPath.c_str()) != 0
        || !flushFolder(folder.root))
        return fail("record", recordPath);
    ::close(recordFd);
    for (const std::string& name : names)
        if (::rename((report + "." + name + ".new").c_str(), (report + name).c_str()) != 0)
            return fail("rename", name);
    return flushFolder(folder.report()) && ::unlink(recordPath.c_str()) == 0 && flushFolder(folder.root);
}

struct Edit {
    const char* name;
    std::function<void(WorkingCopy&, EntryOrigins&)> apply;
};

// The milliseconds of the save, or a negative number when it failed.
double save(const ProgramFolder& folder, const Edit& edit)
{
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
    bool ok = true;
    const double ms = millisecondsOf([&] {
        auto report = carryListChange(folder, table, ListChange{working, keptPositions(working, origins)},
                                      QStringLiteral("10-15-1999"));
        if (!report)
            ok = false, std::fprintf(stderr, "%s\n", qPrintable(report.error()));
        else if (!report->problems.empty())
            ok = false, std::fprintf(stderr, "%s\n", qPrintable(problemsMessage(*report, folder)));
    });
    std::printf(" save %.1f", ms);
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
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

    std::vector<std::string> names;
    qint64 bytes = 0;
    for (const auto& entry : fs::directory_iterator(pristine)) {
        names.push_back(entry.path().filename().string());
        bytes += qint64(entry.file_size());
    }
    std::sort(names.begin(), names.end());
    std::printf("%zu stored files of %d questions, %lld bytes, median of %d rounds\n", names.size(), Questions,
                static_cast<long long>(bytes), rounds);

    const Edit edits[] = {
        {"rewording question 2", [](WorkingCopy& e, EntryOrigins&) { e.EditText[1] = QStringLiteral("新的說法"); }},
        {"adding a question", [](WorkingCopy& e, EntryOrigins& o) { appendQuestion(e, o, QStringLiteral("新問題")); }},
        {"deleting questions 3 and 5",
         [](WorkingCopy& e, EntryOrigins& o) {
             deleteEntries(e, o, {2, 4});
         }},
    };
    // Each save is timed right after a floor of its own, and the ratio is
    // taken per pair: a flush of the whole file system also carries what other
    // programs wrote meanwhile, and pairs meet such a load alike.
    std::vector<double> plainCopy, bulk;
    std::vector<std::vector<double>> saves(std::size(edits)), bulkRatios(std::size(edits)),
        copyRatios(std::size(edits));
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d:", r + 1);
        for (std::size_t e = 0; e < std::size(edits); ++e) {
            resetFolder(pristine, folder);
            fs::remove_all(copies);
            fs::create_directories(copies);
            ::sync();
            const double copy = millisecondsOf([&] {
                for (const std::string& name : names)
                    fs::copy_file(folder.report() / name, copies / name, fs::copy_options::overwrite_existing);
            });
            // Odd rounds time the save first, so that a load that grows or
            // shrinks during a pair meets both alike.
            bool ok = true;
            double floor = 0, ms = 0;
            const auto timeFloor = [&] {
                resetFolder(pristine, folder);
                floor = millisecondsOf([&] { ok = ok && bulkBaseline(folder, names); });
            };
            const auto timeSave = [&] {
                resetFolder(pristine, folder);
                ms = save(folder, edits[e]);
                ok = ok && ms >= 0;
            };
            if (r % 2 == 0)
                timeFloor(), timeSave();
            else
                timeSave(), timeFloor();
            if (!ok)
                return 1;
            std::printf(" (copy %.1f, floor %.1f)", copy, floor);
            plainCopy.push_back(copy);
            bulk.push_back(floor);
            saves[e].push_back(ms);
            bulkRatios[e].push_back(ms / floor);
            copyRatios[e].push_back(ms / copy);
        }
        std::printf("\n");
    }
    std::printf("%-38s %9.1f ms\n", "copying them plainly (cp -r):", median(plainCopy));
    std::printf("%-38s %9.1f ms\n", "the safe pattern in bulk (the floor):", median(bulk));
    double worstBulk = 0, worstCopy = 0;
    for (std::size_t e = 0; e < std::size(edits); ++e) {
        const double ms = median(saves[e]), toFloor = median(bulkRatios[e]), toCopy = median(copyRatios[e]);
        worstBulk = std::max(worstBulk, toFloor);
        worstCopy = std::max(worstCopy, toCopy);
        std::printf("save after %-27s %9.1f ms   ratio to its floor %5.2f, to its plain copy %5.1f\n",
                    (QString::fromUtf8(edits[e].name) + u':').toUtf8().constData(), ms, toFloor, toCopy);
    }
    // The slowest of the three edits stands for the save.
    std::printf("RESULT list_rewrite bulk ratio %.2f\n", worstBulk);
    std::printf("RESULT list_rewrite copy ratio %.2f\n", worstCopy);
    return 0;
}
