// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tally/tally_day.h"

#include "core/count_value.h"
#include "core/day_file.h"
#include "core/folder_identity.h"
#include "core/plain_file.h"

#include <cmath>

namespace morrowby {

namespace {

const QString NotProtected
    = QStringLiteral("計數日誌無法寫入：目前的次數沒有受到保護，程式若意外結束會遺失。請常按「儲存」。");

QString dayFileOf(const QDate& date)
{
    return dateText(date) + QStringLiteral(".sco");
}

Result<DayRecords> readDay(const fs::path& path)
{
    if (auto refused = refuseLink(path))
        return Error{refused->message};
    auto records = readDayFile(path);
    if (!records)
        return records;
    for (size_t i = 0; i < records->size(); ++i)
        if (auto bad = checkQuestionText((*records)[i].text))
            return Error{
                QStringLiteral("檔案 %1 第 %2 行：%3").arg(toQString(path.filename())).arg(i + 1).arg(bad->message)};
    return records;
}

bool replayable(const CountValue& v)
{
    return !v || (std::isfinite(*v) && withinCountLimit(*v));
}

} // namespace

TallyDayModel::TallyDayModel(ProgramFolder folder, QuestionTable& table, WorkingCopy& edit, Prompts& prompts,
                             TodayFn today, NowFn now)
    : folder_(std::move(folder)), t_(table), edit_(edit), prompts_(prompts), today_(std::move(today)),
      now_(std::move(now)), journal_(journalPath(folder_))
{
    if (!now_)
        now_ = [today = today_] { return QDateTime(today(), QTime::currentTime()); };
    journal_.setClock(now_);
}

QString TallyDayModel::folderId()
{
    if (!folderId_)
        folderId_ = folderIdentity(folder_);
    return *folderId_;
}

QString TallyDayModel::saveName() const
{
    if (t_.DayFileName != TemplateFileName)
        return t_.DayFileName;
    return dayFileOf(pendingDate_.isValid() ? pendingDate_ : today_());
}

QString TallyDayModel::dayLabel(const QString& name) const
{
    if (name == dayFileOf(today_()))
        return QStringLiteral("今天");
    QString day = name;
    if (day.endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive))
        day.chop(4);
    return day + QStringLiteral(" 這一天");
}

bool TallyDayModel::hasUnsaved() const
{
    if (!loaded() || stale_)
        return false;
    for (int p = 0; p < t_.QuesCount; ++p)
        if (t_.QuesCnt[p] != stored_[p])
            return true;
    return false;
}

bool TallyDayModel::loadToday()
{
    // Chosen again after a save that the question started: it may have
    // written today's file.
    return loadFile(
        [this] {
            const QString todayName = dayFileOf(today_());
            std::error_code ec;
            // A link named as today's file, even a dangling one, is there: the
            // load refuses it rather than start a day that the save would
            // write elsewhere.
            const bool exists = fs::exists(fs::symlink_status(folder_.reportFile(todayName), ec));
            return exists ? todayName : TemplateFileName;
        },
        true, true);
}

bool TallyDayModel::loadDay(const QString& name)
{
    return loadFile([name] { return name; }, true, true);
}

bool TallyDayModel::mayLeaveDay()
{
    if (!hasUnsaved())
        return true;
    switch (prompts_.yesNoCancel(
        QStringLiteral("目前的次數還沒有儲存。要先儲存嗎？\n\n按「是」先儲存再載入；按「否」不儲存，目前的次數另存在"
                       "程式資料夾的計數日誌裡（press-journal-日期-時間.txt）再載入；按「取消」不載入。"))) {
    case Prompts::Answer::Yes:
        return save();
    case Prompts::Answer::No:
        return keepUnsavedAside();
    case Prompts::Answer::Cancel:
        break;
    }
    status_ = QStringLiteral("沒有載入：目前的次數仍保留在程式中。");
    return false;
}

bool TallyDayModel::keepUnsavedAside()
{
    // The journal must hold every unsaved count before it is put aside.
    if (checkpointDue_) {
        journalled(JournalKind::Checkpoint, history_.nextId(), {});
        if (checkpointDue_) {
            prompts_.message(QStringLiteral("計數日誌無法寫入，目前的次數無法另存，所以沒有載入。\n\n"
                                            "目前的次數仍保留在程式中；請先按「儲存」，或排除問題後再載入。"));
            status_ = QStringLiteral("沒有載入：目前的次數仍保留在程式中。");
            return false;
        }
    }
    const auto aside = journal_.setAside(now_());
    if (!aside) {
        prompts_.message(
            QStringLiteral("%1\n\n目前的次數無法另存，所以沒有載入；次數仍保留在程式中。").arg(aside.error()));
        status_ = QStringLiteral("沒有載入：目前的次數仍保留在程式中。");
        return false;
    }
    asideNote_ = QStringLiteral("（未儲存的次數另存為 %1）").arg(toQString(aside->filename()));
    return true;
}

bool TallyDayModel::loadFile(const std::function<QString()>& chooseName, bool startsDay, bool askFirst)
{
    QString name = chooseName();
    // The file is read whole before anything changes: a file that cannot be
    // read or does not fit leaves the table as it was, and asks nothing.
    // Its stamp is taken first, so that a change while it is read is noticed
    // at the save.
    FileStamp stamp = fileStamp(folder_.reportFile(name));
    Result<DayRecords> records = readDay(folder_.reportFile(name));
    if (records && askFirst && hasUnsaved()) {
        if (!mayLeaveDay())
            return false;
        // The save may have written this very file.
        name = chooseName();
        stamp = fileStamp(folder_.reportFile(name));
        records = readDay(folder_.reportFile(name));
    }
    if (!records) {
        prompts_.message(QStringLiteral("無法載入資料，問題表沒有改變。\n\n%1").arg(records.error()));
        asideNote_.clear();
        return false;
    }
    const bool fromTemplate = name == TemplateFileName;
    t_.QuesCount = int(records->size());
    t_.ViewPos = 10;
    edit_.EditCount = t_.QuesCount;
    for (int p = 0; p < t_.QuesCount; ++p) {
        const DayRecord& r = (*records)[p];
        t_.QuesNum[p] = r.number;
        t_.QuesText[p] = r.text;
        // A fresh copy of the template starts the day at 0.
        t_.QuesCnt[p] = fromTemplate ? CountValue{0.0} : r.count;
        stored_[p] = t_.QuesCnt[p];
    }
    t_.DayFileName = name;
    // A template day has read no day file: whatever its save finds under its
    // name was not read here.
    seenName_ = fromTemplate ? QString() : name;
    seen_ = fromTemplate ? FileStamp{} : stamp;
    pendingDate_ = {};
    stale_ = false;
    checkpointDue_ = false;
    // The journal's new session starts here, and undo starts afresh.
    history_.clear();
    journalDay_ = name;
    if (startsDay) {
        journal_.setFolder(folderId());
        // When it fails, the first press says so; written, the journal works.
        if (!journal_.beginDay(name, t_))
            journalFailing_ = false;
    }
    status_ = QStringLiteral("載入完畢!  題數:%1 檔案:%2").arg(t_.QuesCount).arg(t_.DayFileName) + asideNote_;
    asideNote_.clear();
    prompts_.beep();
    return true;
}

bool TallyDayModel::refusedWhileStale()
{
    if (!stale_)
        return false;
    prompts_.message(
        QStringLiteral("問題清單已經改過，程式中的還是舊的清單。請先按「載入」重新載入這一天，再計數或儲存。"));
    return true;
}

void TallyDayModel::journalUnavailable()
{
    journalFailing_ = true;
    checkpointDue_ = true;
    status_ = NotProtected;
}

void TallyDayModel::journalled(JournalKind kind, int step, const std::vector<CountChange>& changes)
{
    const auto write = [&] {
        if (!checkpointDue_)
            return journal_.record(kind, journalDay_, step, t_, changes);
        // Some actions never reached the journal: the whole day after this one.
        std::vector<CountChange> all;
        for (int p = 0; p < t_.QuesCount; ++p)
            all.push_back({p, stored_[p], t_.QuesCnt[p]});
        for (const CountChange& c : changes)
            all[c.position].after = c.after;
        return journal_.record(JournalKind::Checkpoint, journalDay_, step, t_, all);
    };
    Failure failure = write();
    if (failure && journal_.takeLostFile()) {
        // Another program took the journal away: what it held is gone, so
        // the file now at its name gets the whole day at once.
        checkpointDue_ = true;
        failure = write();
        if (!failure)
            status_ = QStringLiteral("計數日誌被別的程式移走或取代了，已重新記下目前所有的次數。");
    }
    if (failure) {
        // Said once when the journal stops working; counting goes on.
        if (!journalFailing_)
            prompts_.message(QStringLiteral("計數日誌無法寫入，尚未儲存的次數現在沒有受到保護：程式若意外結束，"
                                            "上次儲存之後的次數會遺失。\n\n%1\n\n可以照常計數。請常按「儲存」，"
                                            "並排除問題（例如清出磁碟空間，或讓程式資料夾可以寫入）。")
                                 .arg(failure->message));
        journalFailing_ = true;
        checkpointDue_ = true;
        status_ = NotProtected;
        return;
    }
    if (journalFailing_)
        status_ = QStringLiteral("計數日誌又可以寫入了：目前所有的次數都已記下，再次受到保護。");
    journalFailing_ = false;
    checkpointDue_ = false;
}

std::optional<CountValue> TallyDayModel::press(int position, double shown, int step)
{
    if (position < 0 || position >= t_.QuesCount || (step < 0 && shown <= 0))
        return std::nullopt;
    if (refusedWhileStale())
        return std::nullopt;
    if (!withinCountLimit(shown + step)) {
        prompts_.message(
            QStringLiteral("次數不能超過 ±999999999999，第 %1 題的次數沒有改變。").arg(t_.QuesNum[position]));
        return std::nullopt;
    }
    // The count as the box shows it, so that the table holds what is seen.
    const CountValue after = numericValue(numberText(shown + step));
    const JournalKind kind = step > 0 ? JournalKind::Plus : JournalKind::Minus;
    CountStep done{history_.nextId(), kind, {{position, t_.QuesCnt[position], after}}};
    journalled(kind, done.id, done.changes); // on disk before the table holds it
    t_.QuesCnt[position] = after;
    history_.did(std::move(done));
    return after;
}

std::vector<CountChange> TallyDayModel::applyStep(JournalKind kind, const CountStep& step, bool undoing)
{
    std::vector<CountChange> lines;
    for (const CountChange& c : step.changes)
        lines.push_back(undoing ? CountChange{c.position, c.after, c.before} : c);
    const QString said = status_;
    journalled(kind, step.id, lines);
    for (const CountChange& c : lines)
        t_.QuesCnt[c.position] = c.after;
    // What the journal says (not protected, or protected again) comes first.
    if (!journalFailing_ && status_ == said) {
        const QString what = kind == JournalKind::Undo ? QStringLiteral("復原") : QStringLiteral("重做");
        const auto shown = [](const CountValue& v) { return v ? countText(v) : QStringLiteral("（空白）"); };
        if (step.kind == JournalKind::Reset || lines.size() > 1)
            status_ = QStringLiteral("%1：次數歸零（%2 題）").arg(what).arg(lines.size());
        else
            status_ = QStringLiteral("%1：第 %2 題 %3 → %4")
                          .arg(what, t_.QuesNum[lines.front().position], shown(lines.front().before),
                               shown(lines.front().after));
    }
    return lines;
}

std::optional<std::vector<CountChange>> TallyDayModel::undo()
{
    if (refusedWhileStale())
        return std::nullopt;
    auto step = history_.undo();
    if (!step) {
        status_ = QStringLiteral("沒有可以復原的計數。");
        return std::nullopt;
    }
    return applyStep(JournalKind::Undo, *step, true);
}

std::optional<std::vector<CountChange>> TallyDayModel::redo()
{
    if (refusedWhileStale())
        return std::nullopt;
    auto step = history_.redo();
    if (!step) {
        status_ = QStringLiteral("沒有可以重做的計數。");
        return std::nullopt;
    }
    return applyStep(JournalKind::Redo, *step, false);
}

bool TallyDayModel::reset()
{
    if (refusedWhileStale())
        return false;
    CountStep step{history_.nextId(), JournalKind::Reset, {}};
    for (int p = 0; p < t_.QuesCount; ++p)
        step.changes.push_back({p, t_.QuesCnt[p], 0.0});
    if (step.changes.empty())
        return false;
    journalled(JournalKind::Reset, step.id, step.changes);
    for (int p = 0; p < t_.QuesCount; ++p)
        t_.QuesCnt[p] = 0.0;
    history_.did(std::move(step));
    return true;
}

bool TallyDayModel::mayOverwrite(const QString& name)
{
    const fs::path path = folder_.reportFile(name);
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(path, ec);
    // Nothing there, or something no save replaces (a folder, a link, a
    // device): the write itself says what is wrong.
    if (!fs::is_regular_file(there))
        return true;
    const bool readHere = name == seenName_ && seen_.exists;
    if (readHere && fileStamp(path) == seen_)
        return true;
    const QString what = readHere
        ? QStringLiteral("檔案 %1 在載入或上次儲存之後，已經被別的程式（或另一個 Morrowby）改過了。").arg(name)
        : QStringLiteral("檔案 %1 已經存在，不是這裡載入的（可能是別的程式或另一個 Morrowby 寫的）。").arg(name);
    const bool overwrite = prompts_.yesNo(
        what
        + QStringLiteral(
            "\n\n要用程式中目前的次數覆蓋這個檔案嗎？\n按「是」覆蓋；按「否」不儲存，檔案和程式中的次數都保持原樣。"));
    if (!overwrite)
        status_ = readHere ? QStringLiteral("沒有儲存：%1 已被別的程式改過，次數仍保留在程式中。").arg(name)
                           : QStringLiteral("沒有儲存：%1 已經存在，次數仍保留在程式中。").arg(name);
    return overwrite;
}

bool TallyDayModel::save()
{
    if (refusedWhileStale())
        return false;
    const QString name = saveName();
    if (!mayOverwrite(name))
        return false;
    if (auto failed = writeDayFile(folder_.reportFile(name), tableRecords(t_))) {
        prompts_.beep();
        prompts_.message(QStringLiteral("檔案儲存案錯誤!!請恰程式設計人員!!\n\n%1\n\n%2的次數仍保留在程式中，"
                                        "請排除問題後再按一次「儲存」。")
                             .arg(failed->message, dayLabel(name)));
        status_ = QStringLiteral("沒有儲存：%1 無法寫入，次數仍保留在程式中。").arg(name);
        return false;
    }
    t_.DayFileName = name;
    seenName_ = name;
    seen_ = fileStamp(folder_.reportFile(name));
    std::copy(t_.QuesCnt.begin(), t_.QuesCnt.end(), stored_.begin());
    pendingDate_ = {};
    // Saved means settled, once the file's new name is on disk as well. A
    // journal that cannot say so is written whole at its next entry.
    if (syncFolder(folder_.report()) || journal_.settle(journalDay_, name))
        checkpointDue_ = true;
    journalDay_ = name;
    prompts_.beep();
    status_ = QStringLiteral("儲存完畢! 問題總數:%1 檔名:%2").arg(t_.QuesCount).arg(t_.DayFileName);
    return true;
}

ReplayCheck TallyDayModel::checkReplay(const UnsavedChanges& u)
{
    using Verdict = ReplayCheck::Verdict;
    if (u.steps.empty())
        return {};
    const auto refused = [](const QString& why) { return ReplayCheck{Verdict::Refused, why}; };
    if (const QString here = folderId(); !u.folder.isEmpty() && !here.isEmpty() && u.folder != here)
        return refused(QStringLiteral("這個計數日誌是另一個程式資料夾的（例如從別的電腦或備份複製過來的），"
                                      "不屬於這裡的任何一天。"));
    const bool fromTemplate = u.day == TemplateFileName;
    auto records = readDay(folder_.reportFile(u.day));
    if (!records)
        return refused(records.error() + QStringLiteral("\n\n那一天的檔案無法讀取，沒有地方可以套用。"));
    std::vector<std::pair<QString, QString>> list;
    for (const DayRecord& r : *records)
        list.emplace_back(r.number, r.text);
    if (auto differs = compareQuestionList(u, list, u.day))
        return refused(differs->message + QStringLiteral("\n\n問題清單在那之後改過了，套用上去會記到別的問題。"));
    // The changes name their questions by position, checked against the list above.
    const auto base = [&](int p) { return fromTemplate ? CountValue{0.0} : (*records)[p].count; };
    const auto position = [&](const JournalEntry& line) {
        const int p = int(std::nearbyint(numericValue(line.number))) - 1;
        return p >= 0 && p < int(list.size()) && list[p].first == line.number ? p : -1;
    };
    for (const JournalStep& s : u.steps)
        for (const JournalEntry& line : s.lines)
            if (!replayable(line.before) || !replayable(line.after))
                return refused(QStringLiteral("第 %1 題的次數「%2」超出範圍（最多 ±999999999999），一天的檔案放不下。")
                                   .arg(line.number)
                                   .arg(*(replayable(line.after) ? line.before : line.after), 0, 'g', 6));
    // Changes that end where the file already is (undone, or a save whose
    // entry never reached the journal) leave nothing to offer.
    std::vector<CountValue> replayed;
    for (int p = 0; p < int(list.size()); ++p)
        replayed.push_back(base(p));
    for (const JournalStep& s : u.steps)
        for (const JournalEntry& line : s.lines)
            if (const int p = position(line); p >= 0)
                replayed[p] = line.after;
    bool changes = false;
    for (int p = 0; p < int(list.size()); ++p)
        changes = changes || replayed[p] != base(p);
    if (!changes)
        return {};
    // The first step starts from what the day's file holds, or the journal
    // belongs to another state of that day (a copy, a restore).
    for (const JournalEntry& line : u.steps.front().lines) {
        const int p = position(line);
        if (p < 0)
            continue;
        if (line.before != base(p))
            return refused(QStringLiteral("第 %1 題在計數日誌裡是從 %2 算起，在 %3 裡卻是 %4。\n\n"
                                          "那一天的檔案在那之後被換過了，套用上去會記錯次數。")
                               .arg(line.number, line.before ? countText(line.before) : QStringLiteral("（空白）"),
                                    u.day, base(p) ? countText(base(p)) : QStringLiteral("（空白）")));
    }
    return {Verdict::Offer, {}};
}

bool TallyDayModel::recover(const UnsavedChanges& changes)
{
    if (!loadFile([&changes] { return changes.day; }, false, false))
        return false;
    const auto position = [this](const JournalEntry& line) {
        const int p = int(std::nearbyint(numericValue(line.number))) - 1;
        return p >= 0 && p < t_.QuesCount && t_.QuesNum[p] == line.number ? p : -1;
    };
    std::vector<JournalStep> steps;
    for (const JournalStep& s : changes.steps) {
        bool fits = true;
        for (const JournalEntry& line : s.lines)
            fits = fits && position(line) >= 0 && replayable(line.after);
        if (!fits)
            continue;
        for (const JournalEntry& line : s.lines)
            t_.QuesCnt[position(line)] = line.after;
        steps.push_back(s);
    }
    history_.rebuild(steps, position);
    journal_.recovered(changes.day, int(steps.size()));
    // A day never saved belongs to the date it was loaded on.
    if (changes.day == TemplateFileName && changes.loadTime.isValid())
        pendingDate_ = changes.loadTime.date();
    const QString day = changes.day == TemplateFileName
        ? QStringLiteral("%1（新的一天，儲存為 %2）").arg(dateText(pendingDate_), saveName())
        : changes.day;
    status_ = QStringLiteral("已恢復 %1 上次尚未儲存的 %2 次變更，請記得按「儲存」。").arg(day).arg(steps.size());
    return true;
}

void TallyDayModel::listRewritten()
{
    // The editor saved the day before it rewrote the files, and nothing can
    // be counted while it is open.
    if (!journalDay_.isEmpty() && !syncFolder(folder_.report()))
        journal_.settle(journalDay_, t_.DayFileName);
    journalDay_ = t_.DayFileName;
    stale_ = loaded();
}

bool TallyDayModel::reloadRewritten()
{
    if (!stale_)
        return false;
    const QString name = t_.DayFileName;
    if (!loadFile([name] { return name; }, true, false))
        return false;
    status_ = QStringLiteral("問題清單改過了：已從改寫過的 %1 重新載入這一天（題數:%2）。").arg(name).arg(t_.QuesCount);
    return true;
}

} // namespace morrowby
