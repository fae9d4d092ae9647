// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "day_model_driver.h"

#include "core/day_file.h"
#include "core/press_journal.h"
#include "support/temp_program_folder.h"
#include "tally/tally_day.h"

#include <QDir>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morrowby::test {

namespace {

// Drives the real TallyDayModel through a list of operator steps and keeps beside it a plain
// reference of what the table, the day files and the journal should hold. A step calls the model
// first; the reference then takes the boxes the model showed from the prompts' queue, follows the
// same answers and updates its own state. verify() compares the two after each step, and a
// difference throws Failed, which runOps turns into a text. Operands are reduced to valid ranges
// where they are used, so shrink can drop steps from a failing list and still have one that runs.
const char* const ActNames[ActCount] = {"plus",      "minus", "typed",   "undo",  "redo",  "reset",       "load-today",
                                        "load-past", "save",  "rewrite", "crash", "clock", "other-writes"};

using Counts = std::vector<CountValue>;

// The operator's answers, taken from the step, and every box recorded so
// that the reference can check that it expected it.
class StepPrompts final : public Prompts {
public:
    // The answer is kept with the box so that the reference follows the one the model was given.
    // For a plain message it means nothing.
    struct Asked {
        QString kind, text;
        Answer answer = Answer::Yes;
    };
    std::deque<Asked> asked;
    std::uint8_t answers = 0;
    int used = 0;

    // Each box uses two bits of `answers`, lowest first: 1 is No, 2 is Cancel, 0 and 3 are Yes.
    // With answers = 9 (binary 1001) the first box gets No, the second Cancel and the next two
    // Yes. A fifth box and later ones get Yes.
    Answer next()
    {
        const int bits = used < 4 ? (answers >> (2 * used)) & 3 : 0;
        ++used;
        return bits == 1 ? Answer::No : bits == 2 ? Answer::Cancel : Answer::Yes;
    }
    void message(const QString& text) override { asked.push_back({QStringLiteral("message"), text}); }
    bool okCancel(const QString& text) override
    {
        const Answer a = next();
        asked.push_back({QStringLiteral("okCancel"), text, a});
        return a == Answer::Yes;
    }
    bool yesNo(const QString& text) override
    {
        Answer a = next();
        // A yes/no box has no Cancel. The answer is changed before it is recorded, so the
        // reference sees what the model saw.
        if (a == Answer::Cancel)
            a = Answer::No;
        asked.push_back({QStringLiteral("yesNo"), text, a});
        return a == Answer::Yes;
    }
    Answer yesNoCancel(const QString& text) override
    {
        const Answer a = next();
        asked.push_back({QStringLiteral("yesNoCancel"), text, a});
        return a;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

// One question's change. The counts are optional values, so an empty count stays distinct from 0.
struct Line {
    int position = 0;
    CountValue before, after;
};
struct Step {
    int id = 0;
    std::vector<Line> lines; // as first done
};
// A step as the journal holds it: undo lines go from after back to before.
struct Entry {
    Act kind = Act::Plus;
    int id = 0;
    std::vector<Line> lines;
};

// Turns the lines of a step into those of its undo: 3 to 4 becomes 4 to 3. It works on its own
// copy, so the step itself stays as first done.
std::vector<Line> reversed(std::vector<Line> lines)
{
    for (Line& l : lines)
        std::swap(l.before, l.after);
    return lines;
}

// A type of its own, so that runOps catches differences only; other exceptions, such as a test
// file that cannot be written, pass through.
struct Failed {
    std::string what;
};

// Only question 1 changes with the list's version: version 2 gives 問題 1（第 2 版）, while version 0
// has the plain text.
QString text(int p, int version)
{
    return version == 0 || p != 0 ? QStringLiteral("問題 %1").arg(p + 1)
                                  : QStringLiteral("問題 %1（第 %2 版）").arg(p + 1).arg(version);
}

class Run {
public:
    Run() : questions_(7)
    {
        // The template holds threes although a day started from it must begin at 0, so counts
        // taken over from the template would show at once.
        writeList(TemplateFileName, Counts(questions_, CountValue{3.0}), false);
        start();
    }

    void step(const Op& op);

private:
    // The model and the question table of one run of the program.
    void start()
    {
        // A new run of the program begins with an empty table. The date goes in as a callback, so
        // a Clock step also reaches a model that is already running.
        table_ = QuestionTable{};
        model_ = std::make_unique<TallyDayModel>(dir_.folder(), table_, edit_, prompts_, [this] { return today_; });
    }

    [[noreturn]] void fail(const std::string& what) { throw Failed{what}; }
    void check(bool ok, const std::string& what)
    {
        if (!ok)
            fail(what);
    }
    // The next box the model showed must be of `kind`; its answer.
    Prompts::Answer expect(const char* kind, const char* about)
    {
        // Boxes are taken in the order they were shown, so the reference has to ask in the same
        // order as the model. One it does not take stays in the queue and fails in verify().
        if (prompts_.asked.empty())
            fail(std::string("expected a ") + kind + " (" + about + "), none was shown");
        const auto a = prompts_.asked.front();
        prompts_.asked.pop_front();
        if (a.kind != QString::fromLatin1(kind))
            fail(std::string("expected a ") + kind + " (" + about + "), got " + a.kind.toStdString() + ": "
                 + a.text.toStdString());
        return a.answer;
    }

    QString todayName() const { return dateText(today_) + QStringLiteral(".sco"); }
    Counts zeros() const { return Counts(questions_, CountValue{0.0}); }
    // On an old list nothing counts as unsaved: the save before the rewrite has stored the counts,
    // and a load must not ask.
    bool unsaved() const { return loaded_ && !stale_ && counts_ != stored_; }

    void writeList(const QString& name, const Counts& counts, bool inPlace)
    {
        DayRecords records;
        for (int p = 0; p < questions_; ++p)
            records.push_back({QString::number(p + 1), true, text(p, version_), counts[p]});
        const QByteArray bytes = *encodeDayFile(records);
        const fs::path path = dir_.report(name);
        if (!inPlace) {
            // Written beside the target and renamed over it, so the path gets a different file in
            // one step. The .new name does not match the *.sco that verify() lists.
            dir_.writeBytes(fs::path("Report") / toPath(name + QStringLiteral(".new")), bytes);
            fs::rename(dir_.report(name + QStringLiteral(".new")), path);
            return;
        }
        // Another program writing into the same file, a moment later.
        struct stat st {};
        // Looked up before the open, because truncating the file changes its time.
        const bool existed = ::stat(path.c_str(), &st) == 0;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        check(fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()),
              "cannot write a day file as another program");
        if (existed) {
            // Sets the modification time two seconds past the old one, so the change can be seen
            // even if both writes fell into the same tick of the file system's clock. The access
            // time is left alone.
            const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, st.st_mtim.tv_nsec}};
            ::futimens(fd, times);
        }
        ::close(fd);
    }

    // --- the reference -------------------------------------------------

    bool refSave()
    {
        if (stale_) {
            expect("message", "no save on the old list");
            return false;
        }
        // A day started from the template is saved under a date: that of its load if it came back
        // by a recovery, otherwise today's. A day loaded on the 23rd and recovered on the 25th
        // therefore goes into the file of the 23rd.
        const QString name = day_ != TemplateFileName
            ? day_
            : dateText(pendingDate_.isValid() ? pendingDate_ : today_) + QStringLiteral(".sco");
        // Asks only when the target exists and is not the file this run last read or wrote,
        // unchanged since. A target that does not exist is written without a question.
        if (files_.count(name) && !(seenName_ == name && seenIntact_)) {
            if (expect("yesNo", "a file not read here, or changed since") != Prompts::Answer::Yes)
                return false;
        }
        files_[name] = counts_;
        seenName_ = name;
        seenIntact_ = true;
        // From here on the day belongs to its own file, even if it came from the template.
        day_ = name;
        stored_ = counts_;
        pendingDate_ = {};
        unsettled_.clear();
        return true;
    }

    void refLoad(const QString& name)
    {
        loaded_ = true;
        stale_ = false;
        day_ = name;
        // `name` has to be the template or a key of files_; at() would throw for another.
        counts_ = name == TemplateFileName ? zeros() : files_.at(name);
        stored_ = counts_;
        // Loading the template reads no day file, so a file that turns up under today's name is
        // asked about at the save.
        seenName_ = name == TemplateFileName ? QString() : name;
        seenIntact_ = true;
        pendingDate_ = {};
        loadDate_ = today_;
        listAtLoad_ = version_;
        undo_.clear();
        redo_.clear();
        nextId_ = 1;
        unsettled_.clear();
    }

    // A load over unsaved counts asks first; false when it was cancelled.
    bool refMayLeave()
    {
        if (!unsaved())
            return true;
        switch (expect("yesNoCancel", "unsaved counts before a load")) {
        case Prompts::Answer::Yes:
            // The save may show a question of its own; a No there stops the load as well.
            return refSave();
        case Prompts::Answer::No:
            unsettled_.clear(); // kept aside
            return true;
        case Prompts::Answer::Cancel:
            break;
        }
        return false;
    }

    bool refusedStale()
    {
        if (!stale_)
            return false;
        expect("message", "no count on the old list");
        return true;
    }

    // Records a new step as the model should: it gets the next id, goes on the undo stack, ends
    // what could be redone and is added to the journal's unsettled steps.
    void did(Act kind, std::vector<Line> lines)
    {
        const int id = nextId_++;
        for (const Line& l : lines)
            counts_[l.position] = l.after;
        undo_.push_back({id, lines});
        redo_.clear();
        unsettled_.push_back({kind, id, std::move(lines)});
        stepped_ = true;
    }

    void press(const Op& op)
    {
        if (!loaded_)
            return; // the buttons are disabled before a load
        const int p = op.a % questions_;
        // A typed count is 0 to 20 in halves, and an odd `c` makes it a "-": b = 7 with an even
        // `c` shows 3.5 and must give 4.5. For the buttons the shown count is the table's, with an
        // empty one taken as 0.
        const double shown = op.act == Act::Typed ? (op.b % 41) / 2.0 : counts_[p].value_or(0.0);
        const int step = op.act == Act::Minus || (op.act == Act::Typed && op.c % 2) ? -1 : 1;
        const auto after = model_->press(p, shown, step);
        // "-" at 0 does nothing, and asks nothing either.
        if ((step < 0 && shown <= 0) || refusedStale()) {
            check(!after, "a press changed a count it must not");
            return;
        }
        check(after && *after == CountValue{shown + step}, "a press did not give its count");
        // The line starts from the table's count and not from the shown one: with 2 in the table
        // and 3.5 typed it goes from 2 to 4.5, so an undo brings back 2.
        did(op.act, {{p, counts_[p], shown + step}});
    }

    void undoRedo(bool undoing)
    {
        if (!loaded_)
            return;
        // The old list is refused before the stacks are looked at, so the message comes even with
        // nothing to undo.
        const auto lines = undoing ? model_->undo() : model_->redo();
        if (refusedStale())
            return;
        auto& from = undoing ? undo_ : redo_;
        auto& to = undoing ? redo_ : undo_;
        if (from.empty()) {
            check(!lines, "an undo or redo with nothing to take");
            return;
        }
        // The step changes stacks as it was first done; only the lines applied and journalled are
        // turned round. If step 4 took a count from 2 to 3, its undo sets 2 and is journalled as 3
        // to 2, still with id 4.
        Step s = from.back();
        from.pop_back();
        to.push_back(s);
        const auto applied = undoing ? reversed(s.lines) : s.lines;
        for (const Line& l : applied)
            counts_[l.position] = l.after;
        unsettled_.push_back({undoing ? Act::Undo : Act::Redo, s.id, applied});
        stepped_ = true;
    }

    void reset()
    {
        if (!loaded_)
            return;
        const bool changed = model_->reset();
        if (refusedStale())
            return;
        // A reset is a step of its own even when every count is 0 already, and it holds a line for
        // each question.
        check(changed, "the reset changed nothing");
        std::vector<Line> lines;
        for (int p = 0; p < questions_; ++p)
            lines.push_back({p, counts_[p], 0.0});
        did(Act::Reset, lines);
    }

    void loadToday()
    {
        // Worked out only after refMayLeave(), because a Yes there may save a template day and so
        // create the very file to load.
        const auto target = [this] { return files_.count(todayName()) ? todayName() : TemplateFileName; };
        const bool ok = model_->loadToday();
        const bool expected = refMayLeave();
        if (expected)
            refLoad(target());
        check(ok == expected, "the load of today did not do what was answered");
    }

    void loadPast(const Op& op)
    {
        if (files_.empty())
            return;
        auto it = files_.begin();
        // The map is ordered by name, so the same operand picks the same file when the steps are
        // run again.
        std::advance(it, op.a % files_.size());
        const QString name = it->first;
        const bool ok = model_->loadDay(name);
        const bool expected = refMayLeave();
        if (expected)
            refLoad(name);
        check(ok == expected, "the load of a past day did not do what was answered");
    }

    void save()
    {
        if (!loaded_)
            return;
        // The model goes first, so that its boxes are in the queue when refSave() looks for them.
        const bool ok = model_->save();
        check(ok == refSave(), "the save did not do what was answered");
    }

    // "老婆專用" saves the day; the editor rewords question 1 in every stored
    // file; its load menu is dismissed, or today is chosen, or nothing yet.
    void rewrite(const Op& op)
    {
        if (!loaded_)
            return;
        const bool saved = model_->save();
        check(saved == refSave(), "the save before the toolbox did not do what was answered");
        if (!saved)
            return;
        ++version_;
        // The version has gone up by now, so these files carry the new text of question 1 with the
        // counts they had.
        writeList(TemplateFileName, zeros(), false);
        for (const auto& [name, counts] : files_)
            writeList(name, counts, false);
        // The file this run saved a moment ago has been replaced, so it is no longer the one it
        // knows.
        seenIntact_ = false;
        model_->listRewritten();
        stale_ = true;
        unsettled_.clear();
        // The last case leaves the table on the old list, so that the steps that follow find
        // counting and saving refused until a load.
        switch (op.b % 3) {
        case 0:
            check(model_->reloadRewritten(), "the reload after the rewrite failed");
            refLoad(day_);
            break;
        case 1:
            loadToday();
            break;
        default:
            break;
        }
    }

    void crash(const Op& op)
    {
        const fs::path journal = journalPath(dir_.folder());
        std::error_code ec;
        const auto size = std::uintmax_t(fs::file_size(journal, ec));
        // Nothing is saved: the next run has only the journal and the day files to go by.
        model_.reset();
        // The last write cut at a byte: a power cut while it was on its way.
        // (Without only its last line end, the step would still be whole.)
        if (op.a % 2 && lastWasStep_ && !unsettled_.empty() && !ec && size == lastEnd_ && lastEnd_ > lastStart_ + 1) {
            // Keeps from none to all but two bytes of the last write. With a write from 100 to 140
            // and b = 50 the file is cut at 100 + 50 % 39 = 111. The step is then unreadable, so
            // the reference drops it as well.
            fs::resize_file(journal, lastStart_ + op.b % (lastEnd_ - lastStart_ - 1));
            unsettled_.pop_back();
        }
        start();
        prompts_.answers = op.answers;

        // What the start finds, by the reference.
        enum class Verdict { Nothing, Offer, Refused } expected = Verdict::Nothing;
        Counts base, replayed;
        if (loaded_ && !unsettled_.empty()) {
            // The unsettled steps are played onto what the day file holds now, which need not be
            // what it held when they were made.
            base = day_ == TemplateFileName ? zeros() : files_.at(day_);
            replayed = base;
            for (const Entry& e : unsettled_)
                for (const Line& l : e.lines)
                    replayed[l.position] = l.after;
            // Another list refuses at once; steps that end at the file's own counts need no offer;
            // an offer becomes a refusal if the first step did not start from the file's counts.
            // With 2 to 3 in the journal and 5 written by another program since, the result 3
            // differs from 5, but 2 is not 5 either, so it is refused.
            if (listAtLoad_ != version_)
                expected = Verdict::Refused;
            else if (replayed != base)
                expected = Verdict::Offer;
            // From another state of the day than the file holds now.
            for (const Line& l : unsettled_.front().lines)
                if (expected == Verdict::Offer && l.before != base[l.position])
                    expected = Verdict::Refused;
        }

        auto content = readJournal(journal);
        check(content.ok(), "the journal cannot be read");
        const UnsavedChanges u = unsavedChanges(content->entries);
        const ReplayCheck found = model_->checkReplay(u);
        // The model's verdicts are put into the local ones, so that the two can be compared and
        // printed as numbers.
        const Verdict verdict = found.verdict == ReplayCheck::Verdict::Offer ? Verdict::Offer
            : found.verdict == ReplayCheck::Verdict::Refused                 ? Verdict::Refused
                                                                             : Verdict::Nothing;
        check(verdict == expected,
              "the start found " + std::to_string(int(verdict)) + " in the journal, expected "
                  + std::to_string(int(expected)) + " " + found.refusal.toStdString());
        // Changes that end where the day file is are settled, as the start does.
        if (expected == Verdict::Nothing && !u.steps.empty())
            model_->journal().settle(u.day, u.day);
        // This code plays the start-up offer itself, so it takes the answer directly, and only
        // when there is an offer; no box is recorded for it.
        const bool accept = expected == Verdict::Offer && prompts_.next() == Prompts::Answer::Yes;
        // A journal that is refused or declined is set aside, so the next start does not find the
        // same steps again.
        if (expected != Verdict::Nothing && !accept)
            check(model_->journal().setAside(QDateTime::currentDateTime()).ok(), "the journal cannot be set aside");
        if (!accept) {
            loaded_ = false;
            stale_ = false;
            unsettled_.clear();
            return;
        }
        check(model_->recover(u), "the recovery did not load its day");
        counts_ = replayed;
        // The recovered counts are still unsaved against the file. The unsettled steps are kept
        // too, so that a second crash finds them again.
        stored_ = base;
        stale_ = false;
        seenName_ = day_ == TemplateFileName ? QString() : day_;
        seenIntact_ = true;
        pendingDate_ = day_ == TemplateFileName ? loadDate_ : QDate();
        // The history as the journal's steps leave it.
        undo_.clear();
        redo_.clear();
        nextId_ = 1;
        // Rebuilds both stacks from the journal in order. Plus 1, plus 2 and undo 2 leave step 1
        // to undo, step 2 to redo, and 3 as the next id.
        for (const Entry& e : unsettled_) {
            nextId_ = std::max(nextId_, e.id + 1);
            // The lines of an undo are journalled turned round, so they are turned back to the
            // step as first done.
            const Step s{e.id, e.kind == Act::Undo ? reversed(e.lines) : e.lines};
            if (e.kind == Act::Undo) {
                // The undone step may be from before the last save and so not among these entries;
                // it can be redone all the same.
                if (!undo_.empty() && undo_.back().id == e.id)
                    undo_.pop_back();
                redo_.push_back(s);
            } else if (e.kind == Act::Redo) {
                if (!redo_.empty() && redo_.back().id == e.id)
                    redo_.pop_back();
                undo_.push_back(s);
            } else {
                undo_.push_back(s);
                redo_.clear();
            }
        }
    }

    void otherWrites(const Op& op)
    {
        // By a % 3 the file is today's, one that exists, or one of today and the three days before
        // it. With no files yet the second case falls back to today's.
        QString name = todayName();
        if (op.a % 3 == 1 && !files_.empty()) {
            auto it = files_.begin();
            std::advance(it, op.b % files_.size());
            name = it->first;
        } else if (op.a % 3 == 2) {
            name = dateText(today_.addDays(-(op.b % 4))) + QStringLiteral(".sco");
        }
        Counts counts;
        // Counts are single digits that differ between neighbours: c = 5 gives 5, 2, 9, 6 and so
        // on.
        for (int p = 0; p < questions_; ++p)
            counts.push_back(double((op.c + 7 * p) % 10));
        // One bit of `b` decides between writing into the same file and replacing it, as a change
        // has to be noticed either way.
        writeList(name, counts, op.b & 8);
        files_[name] = counts;
        if (name == seenName_)
            seenIntact_ = false;
    }

    void verify()
    {
        // A box that the reference did not take was one too many.
        if (!prompts_.asked.empty())
            fail("an unexpected " + prompts_.asked.front().kind.toStdString() + ": "
                 + prompts_.asked.front().text.toStdString());
        check(model_->loaded() == loaded_, loaded_ ? "no day is loaded" : "a day is loaded");
        if (loaded_) {
            check(table_.DayFileName == day_,
                  "the table belongs to " + table_.DayFileName.toStdString() + ", expected " + day_.toStdString());
            check(table_.QuesCount == questions_, "the table has another number of questions");
            for (int p = 0; p < questions_; ++p)
                check(table_.QuesCnt[p] == counts_[p],
                      "question " + std::to_string(p + 1) + " counts " + std::to_string(table_.QuesCnt[p].value_or(-1))
                          + ", expected " + std::to_string(counts_[p].value_or(-1)));
        }
        const QStringList onDisk
            = QDir(toQString(dir_.folder().report())).entryList({QStringLiteral("*.sco")}, QDir::Files, QDir::Name);
        // The number of files is compared first and each expected file read after it; together
        // they also find a day file that should not be there.
        check(size_t(onDisk.size()) == files_.size(), "the report folder holds another set of day files");
        for (const auto& [name, counts] : files_) {
            auto records = readDayFile(dir_.report(name));
            check(records.ok(), "cannot read " + name.toStdString());
            Counts read;
            for (const DayRecord& r : *records)
                read.push_back(r.count);
            check(read == counts, name.toStdString() + " does not hold its day's counts");
        }
    }

    TempProgramFolder dir_;
    QDate today_{2026, 12, 23};
    QuestionTable table_;
    WorkingCopy edit_;
    StepPrompts prompts_;
    // Declared after the table, the working copy and the prompts it was given, so it is destroyed
    // before them; the folder goes last.
    std::unique_ptr<TallyDayModel> model_;
    const int questions_;
    int version_ = 0; // of the question list

    // What each day file should hold, and the table.
    std::map<QString, Counts> files_;
    // stale_ is set from a rewrite of the list until the next load, while the table still shows
    // the old texts.
    bool loaded_ = false, stale_ = false;
    QString day_;
    // The counts the table should show, and those of the last load or save; where they differ
    // there is something unsaved.
    Counts counts_, stored_;
    // The day file this run last read or wrote, empty after a load of the template, and whether it
    // is still as this run left it.
    QString seenName_;
    bool seenIntact_ = false;
    // pendingDate_ is valid only for a recovered template day and gives the date it is to be saved
    // under.
    QDate pendingDate_, loadDate_;
    int listAtLoad_ = 0;
    std::vector<Step> undo_, redo_;
    int nextId_ = 1;
    std::vector<Entry> unsettled_; // the journal's steps since the load or the last save
    bool stepped_ = false;
    bool lastWasStep_ = false;
    // The bytes of the journal that the last step added, for a crash to cut into.
    std::uintmax_t lastStart_ = 0, lastEnd_ = 0;
};

void Run::step(const Op& op)
{
    prompts_.answers = op.answers;
    // Starts the answers again, so that the first box of this step gets the lowest two bits.
    prompts_.used = 0;
    stepped_ = false;
    const fs::path journal = journalPath(dir_.folder());
    std::error_code ec;
    const auto before = std::uintmax_t(fs::file_size(journal, ec));
    // Noted at once, because the second size query overwrites the error code. Without a journal
    // before the step, the size is no usable start for a cut.
    const bool hadJournal = !ec;
    switch (op.act) {
    case Act::Plus:
    case Act::Minus:
    case Act::Typed:
        press(op);
        break;
    case Act::Undo:
    case Act::Redo:
        undoRedo(op.act == Act::Undo);
        break;
    case Act::Reset:
        reset();
        break;
    case Act::LoadToday:
        loadToday();
        break;
    case Act::LoadPast:
        loadPast(op);
        break;
    case Act::Save:
        save();
        break;
    case Act::Rewrite:
        rewrite(op);
        break;
    case Act::Crash:
        crash(op);
        break;
    case Act::Clock:
        today_ = today_.addDays(1 + op.a % 3);
        break;
    case Act::OtherWrites:
        otherWrites(op);
        break;
    }
    // Where the last write of a step lies in the journal, for a cut there.
    // Any other step that may have written the journal leaves no cut to make.
    const auto after = std::uintmax_t(fs::file_size(journal, ec));
    // A clock change or another program's write does not touch the journal, so the range of the
    // step before them stays good.
    if (op.act != Act::Clock && op.act != Act::OtherWrites) {
        lastWasStep_ = stepped_ && hadJournal && !ec && after > before;
        lastStart_ = before;
        lastEnd_ = after;
    }
    verify();
}

} // namespace

std::vector<Op> randomOps(std::uint64_t seed, int length)
{
    std::mt19937_64 random(seed);
    // Presses are the most common; loads, saves and faults come now and then.
    const std::vector<std::pair<Act, int>> weights = {
        {Act::Plus, 8},  {Act::Minus, 3},     {Act::Typed, 2},       {Act::Undo, 3}, {Act::Redo, 2},
        {Act::Reset, 1}, {Act::LoadToday, 3}, {Act::LoadPast, 2},    {Act::Save, 3}, {Act::Rewrite, 1},
        {Act::Crash, 3}, {Act::Clock, 1},     {Act::OtherWrites, 2},
    };
    int total = 0;
    for (const auto& w : weights)
        total += w.second;
    std::vector<Op> ops;
    // The first step is always a load, because counting does nothing before one.
    ops.push_back({Act::LoadToday, 0, 0, 0, 0});
    for (int i = 1; i < length; ++i) {
        // The weights add up to 34 and the pick walks along them: 9 passes the 8 of plus and falls
        // at 1 into minus. The engine's plain output is used because the standard fixes it, so a
        // seed gives the same steps with any library.
        int pick = int(random() % std::uint64_t(total));
        Act act = Act::Plus;
        for (const auto& [a, w] : weights) {
            if (pick < w) {
                act = a;
                break;
            }
            pick -= w;
        }
        // One draw supplies all four operands, a byte for each.
        const auto bits = random();
        ops.push_back(
            {act, std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)});
    }
    return ops;
}

std::vector<Op> opsFromBytes(const std::uint8_t* data, std::size_t size)
{
    std::vector<Op> ops;
    // Five bytes make a step, so 12 bytes give two and the rest is ignored. At most 64 steps are
    // taken.
    for (std::size_t i = 0; i + 5 <= size && ops.size() < 64; i += 5)
        ops.push_back({Act(data[i] % ActCount), data[i + 1], data[i + 2], data[i + 3], data[i + 4]});
    return ops;
}

std::string describe(const std::vector<Op>& ops)
{
    std::ostringstream out;
    // Steps are numbered from 1, as in the message of runOps. The operands are cast because a byte
    // would be printed as a character.
    for (size_t i = 0; i < ops.size(); ++i)
        out << "  " << i + 1 << ". " << ActNames[int(ops[i].act)] << " a=" << int(ops[i].a) << " b=" << int(ops[i].b)
            << " c=" << int(ops[i].c) << " answers=" << int(ops[i].answers) << "\n";
    return out.str();
}

std::optional<std::string> runOps(const std::vector<Op>& ops)
{
    // Each call has a folder and model of its own, so the same list can be run again from the same
    // start.
    Run run;
    for (size_t i = 0; i < ops.size(); ++i) {
        try {
            run.step(ops[i]);
        } catch (const Failed& f) {
            return "step " + std::to_string(i + 1) + " (" + ActNames[int(ops[i].act)] + "): " + f.what;
        }
    }
    return std::nullopt;
}

std::vector<Op> shrink(std::vector<Op> ops)
{
    // Tries to leave out ever smaller pieces: with 8 steps first 4, then 2, then 1. A shorter list
    // is kept if it fails in whatever way, and `from` then stays, as the next piece has moved
    // there. A list that failed on entry is therefore still one that fails on return.
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t from = 0; from + chunk <= ops.size();) {
            std::vector<Op> shorter = ops;
            shorter.erase(shorter.begin() + long(from), shorter.begin() + long(from + chunk));
            if (runOps(shorter))
                ops = std::move(shorter);
            else
                from += chunk;
        }
    }
    return ops;
}

} // namespace morrowby::test
