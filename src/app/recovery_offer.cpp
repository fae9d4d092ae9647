// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/recovery_offer.h"

#include "tally/frmMain.h"

namespace morrowby {

namespace {

// A journal with nothing unsaved is started afresh past this size, so that
// the start-up stays quick; the old one stays beside it.
constexpr std::uintmax_t FreshJournalSize = 1 << 20;

QString dayLabel(const UnsavedChanges& u)
{
    // A day never saved belongs to the date it was loaded on.
    if (u.day == TemplateFileName)
        return dateText(u.loadTime.date()) + QStringLiteral("（新的一天，還沒有存過檔）");
    QString day = u.day;
    if (day.endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive))
        day.chop(4);
    return day;
}

QString timeLabel(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    return dateText(local.date()) + u' ' + local.toString(QStringLiteral("HH:mm:ss"));
}

QString asideName(const Result<fs::path>& aside)
{
    return aside ? toQString(aside->filename()) : aside.error();
}

} // namespace

QString recoveryQuestion(const UnsavedChanges& u)
{
    return QStringLiteral("上次結束時，%1 還有 %2 次變更尚未儲存（最後一次在 %3）。要恢復這些計數嗎?")
        .arg(dayLabel(u))
        .arg(u.steps.size())
        .arg(timeLabel(u.lastTime));
}

void offerRecovery(frmMain& main)
{
    AppContext& ctx = main.context();
    const fs::path path = journalPath(ctx.folder);
    std::error_code ec;
    // A link, folder, pipe or device in the journal's place is said once and
    // the run goes on without a journal; a journal far too large to hold one
    // day's presses is set aside unread.
    switch (const JournalFileCheck file = checkJournalFile(path); file.state) {
    case JournalFileState::Missing:
        return;
    case JournalFileState::Usable:
        break;
    case JournalFileState::Refused:
        ctx.prompts.message(file.message);
        main.day().journalUnavailable();
        main.setStatusText(main.day().status());
        return;
    case JournalFileState::TooLarge: {
        const auto aside = main.journal().setAsideTooLarge(QDateTime::currentDateTime());
        ctx.prompts.message(QStringLiteral("%1\n\n上次尚未儲存的次數無法恢復；這個日誌%2，新的計數記在新的日誌裡。")
                                .arg(file.message,
                                     aside ? QStringLiteral("另存為 %1，沒有刪除").arg(toQString(aside->filename()))
                                           : QStringLiteral("無法改名（%1）").arg(aside.error())));
        return;
    }
    }
    const auto startAfreshIfLarge = [&] {
        if (fs::file_size(path, ec) > FreshJournalSize && !ec)
            main.journal().setAside(QDateTime::currentDateTime());
    };
    // Ended by a save or a load: nothing unsaved, and no need to read it all.
    if (const auto last = lastJournalEntry(path);
        last && !changesCounts(last->kind) && last->kind != JournalKind::Recovered) {
        startAfreshIfLarge();
        return;
    }
    auto content = readJournal(path);
    if (!content) {
        ctx.prompts.message(QStringLiteral("%1\n\n上次尚未儲存的次數無法恢復；日誌檔保留原樣。").arg(content.error()));
        return;
    }
    const UnsavedChanges u = unsavedChanges(content->entries);
    // The changes name their questions by position and start from the
    // day's stored counts: they fit only the list and the file they were
    // counted on, in this program folder.
    const ReplayCheck check = main.day().checkReplay(u);
    if (check.verdict == ReplayCheck::Verdict::Nothing) {
        // Changes that end where the day file is: settled, so that a later
        // change of the file by another program makes nothing of them.
        if (!u.steps.empty())
            main.journal().settle(u.day, u.day);
        startAfreshIfLarge();
        return;
    }
    if (check.verdict == ReplayCheck::Verdict::Refused) {
        const auto aside = main.journal().setAside(QDateTime::currentDateTime());
        ctx.prompts.message(QStringLiteral("上次結束時，%1 還有 %2 次變更尚未儲存，但這些計數無法恢復：\n\n%3\n\n"
                                           "這些計數沒有套用；計數日誌另存為 %4，沒有刪除。")
                                .arg(dayLabel(u))
                                .arg(u.steps.size())
                                .arg(check.refusal, asideName(aside)));
        return;
    }
    if (!ctx.prompts.yesNo(recoveryQuestion(u))) {
        const auto aside = main.journal().setAside(QDateTime::currentDateTime());
        main.setStatusText(QStringLiteral("沒有恢復上次未儲存的計數；計數日誌另存為 %1。").arg(asideName(aside)));
        return;
    }
    main.recover(u);
}

} // namespace morrowby
