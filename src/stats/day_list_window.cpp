// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/day_list_window.h"

#include "ui/day_selection.h"
#include "ui/file_list_box.h"
#include "ui/widget_parts.h"
#include "ui/ui_units.h"
#include "stats/csv_command.h"
#include "stats/frmDesks.h"
#include "stats/team_view.h"
#include "ui/after_paint.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <thread>

namespace morrowby {

// No control exists yet after construction: buildDayList must have run before the lists, the
// source box or the progress strip are used.
DayListWindow::DayListWindow(AppContext& context, fs::path archiveFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(context), archiveFolder_(std::move(archiveFolder)), team_(std::make_unique<TeamView>(context.folder)),
      listing_(std::make_unique<SourceListing>())
{
}

DayListWindow::~DayListWindow() = default;

// Makes the controls of the day list and connects them. They are made on the surface itself
// because readOffWindow disables the surface's direct children while it reads; a control placed
// elsewhere would stay usable during a reading.
void DayListWindow::buildDayList(QWidget* surface)
{
    selection_ = new DaySelection(surface, this);
    cmdCul_ = pictureButton(surface, QStringLiteral("cmdCul"), QStringLiteral("開始計算"), QStyle::SP_MediaPlay);
    cmdExcle_ = pictureButton(surface, QStringLiteral("cmdExcle"), QStringLiteral("匯入Excle"),
                              QStyle::SP_FileDialogDetailedView);
    cmdQuit_ = pictureButton(surface, QStringLiteral("cmdQuit"), QStringLiteral("返回"), QStyle::SP_ArrowBack);
    cmdChart_
        = pictureButton(surface, QStringLiteral("cmdChart"), QStringLiteral("圖表"), QStyle::SP_FileDialogContentsView);
    pb_ = progressStrip(surface);

    // Only its count and its refresh matter: the exports name the next
    // archived workbook by the number of workbooks in the archive folder.
    file1_ = new FileListBox(QStringLiteral("*.xls"), surface);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->hide();

    excel_ = buildExcelMenu(this);
    connect(cmdCul_, &QToolButton::clicked, this, [this] { compute(); });
    connect(cmdExcle_, &QToolButton::clicked, this, [this] { excel_.mnuExcel->popup(popupPoint(cmdExcle_)); });
    connect(cmdQuit_, &QToolButton::clicked, this, &QDialog::accept);
    connect(excel_.mnuNewSheet, &QAction::triggered, this, [this] { exportNewSheet(); });
    connect(excel_.mnuOldSheet, &QAction::triggered, this, [this] { exportOldSheet(); });
    connect(excel_.mnuNewBook, &QAction::triggered, this, [this] { exportNewBook(); });
    excel_.mnuExcel->addSeparator();
    mnuCsv_ = excel_.mnuExcel->addAction(CsvMenuCaption);
    mnuCsv_->setObjectName(QStringLiteral("mnuCsv"));
    connect(mnuCsv_, &QAction::triggered, this, &DayListWindow::exportCsv);
    connect(cmdChart_, &QToolButton::clicked, this, &DayListWindow::showChart);

    surface_ = surface;
    labSource_ = new QLabel(QStringLiteral("資料來源"), surface);
    labSource_->setObjectName(QStringLiteral("labSource"));
    labSource_->setFont(mingFont(9));
    setTextColour(labSource_, Qt::white); // over the dark foot of both gradients
    cboSource_ = new QComboBox(surface);
    cboSource_->setObjectName(QStringLiteral("cboSource"));
    cboSource_->setAccessibleName(QStringLiteral("資料來源"));
    cboSource_->setFont(mingFont(9));
    labSource_->setBuddy(cboSource_);
    cmdDesks_ = new QPushButton(QStringLiteral("其他台…"), surface);
    cmdDesks_->setObjectName(QStringLiteral("cmdDesks"));
    cmdDesks_->setFont(mingFont(9));
    // In a QDialog a push button is an auto-default one, which Enter could press; this one must
    // open the desk settings only when it is meant.
    cmdDesks_->setAutoDefault(false);
    cmdCancel_
        = pictureButton(surface, QStringLiteral("cmdCancel"), QStringLiteral("取消"), QStyle::SP_DialogCancelButton);
    // Hidden until readOffWindow puts it in the place of cmdCul_ for the length of a reading.
    cmdCancel_->hide();
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so putting
    // the box back in code starts no new survey.
    connect(cboSource_, &QComboBox::activated, this, &DayListWindow::chooseSource);
    connect(cmdDesks_, &QPushButton::clicked, this, &DayListWindow::editDesks);
    connect(cmdCancel_, &QToolButton::clicked, this, &DayListWindow::cancelReading);
}

// Label and button have fixed widths and the box takes the rest. For a width of 6000 the box gets
// 6000 - 840 - 1080 - 60 = 4020: it runs from left + 840 to left + 4860, and the button starts 60
// further on.
void DayListWindow::placeSourceRow(int left, int top, int width)
{
    constexpr int LabelWidth = 840, ButtonWidth = 1080, Gap = 60, Height = 315;
    labSource_->setGeometry(twRect(left, top, LabelWidth, Height));
    cboSource_->setGeometry(twRect(left + LabelWidth, top, width - LabelWidth - ButtonWidth - Gap, Height));
    cmdDesks_->setGeometry(twRect(left + width - ButtonWidth, top, ButtonWidth, Height));
}

FileListBox* DayListWindow::fleFile() const
{
    return selection_->fleFile();
}

QListWidget* DayListWindow::lstS() const
{
    return selection_->lstS();
}

QMenu* DayListWindow::mnuSel() const
{
    return selection_->mnuSel();
}

QAction* DayListWindow::mnuAdd() const
{
    return selection_->mnuAdd();
}

void DayListWindow::refreshLists()
{
    // The event loop in readOffWindow can let a refresh in during a reading. It is dropped, since
    // the worker may be using listing_, which loadDesks can replace.
    if (reading_)
        return;
    // This comes first because it can change choice_, which teamSource tests next.
    loadDesks();
    // Other desks' days are listed when their source is chosen.
    if (!teamSource())
        selection_->fleFile()->setFolder(ctx_.folder.report());
    rereadArchive();
}

// Brings the source box in line with the desk file. The box is filled again only when the desks
// differ from those in team_ or the box is still empty, so an ordinary refresh keeps the chosen
// source and its listing.
void DayListWindow::loadDesks()
{
    const DeskList list = readDeskList(ctx_.folder);
    if (list.desks != team_->desks() || cboSource_->count() == 0) {
        const QString current = cboSource_->currentText();
        team_->setDesks(list.desks);
        const QSignalBlocker quiet(cboSource_);
        cboSource_->clear();
        cboSource_->addItems(team_->choices());
        // A source that is gone gives -1 from findText, which becomes 0, the local one.
        const int again = std::max(0, int(cboSource_->findText(current)));
        cboSource_->setCurrentIndex(again);
        // The same name may now be another folder: the desks are asked
        // again (a cancel leaves 本機).
        const bool wasTeam = choice_ > 0;
        // Reset before chooseSource runs, because a cancelled survey goes back to whatever choice_
        // holds, and the old listing belongs to the old desks.
        choice_ = 0;
        *listing_ = {};
        if (again > 0)
            chooseSource(again);
        else if (wasTeam)
            chooseSource(0);
    }
    // The same problems are told once, not at each refresh; they are told again after the list of
    // them has changed in between.
    if (!list.problems.isEmpty() && list.problems != deskProblems_)
        ctx_.prompts.message(list.problems.join(u'\n'));
    deskProblems_ = list.problems;
}

// Makes a source the current one. 0 or less is this program's own report folder, listed at once; a
// higher choice is surveyed off the window first, and choice_ and listing_ change only when that
// survey was not cancelled.
void DayListWindow::chooseSource(int choice)
{
    if (choice <= 0) {
        choice_ = 0;
        *listing_ = {};
        selection_->fleFile()->setFolder(ctx_.folder.report());
        return;
    }
    const std::vector<DaySource> sources = team_->sourcesOf(choice);
    std::vector<SourceSurvey> survey;
    // The worker fills survey through the reference. That needs no lock, as readOffWindow joins
    // the thread before it returns and survey is read only afterwards.
    const bool answered = readOffWindow([&](const std::shared_ptr<ReadProgress>& progress) {
        survey = surveySources(sources, ctx_.dayFiles, progress, ctx_.deskDeadline);
    });
    if (!answered) {
        const QSignalBlocker quiet(cboSource_);
        // The box already shows the new choice, so it goes back to the source that still holds.
        cboSource_->setCurrentIndex(choice_);
        if (choice_ == 0)
            selection_->fleFile()->setFolder(ctx_.folder.report());
        return;
    }
    // This desk's list: its template, or the table's questions without one.
    QStringList ours;
    // Relies on at least one source with its entry in the survey; only the first source is tried
    // as the local one.
    if (sources.front().local && survey.front().questions) {
        ours = *survey.front().questions;
    } else {
        for (int q = 0; q < std::clamp(ctx_.table.QuesCount, 0, TableCapacity); ++q)
            ours << ctx_.table.QuesText[std::size_t(q)];
    }
    *listing_ = team_->listing(choice, survey, ours);
    choice_ = choice;
    selection_->fleFile()->showNames(listing_->days);
    if (!listing_->message.isEmpty())
        ctx_.prompts.message(listing_->message);
}

bool DayListWindow::teamSource() const
{
    return choice_ > 0;
}

bool DayListWindow::allSources() const
{
    return team_->isAll(choice_);
}

// A negative count in the listing means that it gives none, and the table's own count is used.
int DayListWindow::teamQuestions() const
{
    return listing_->questions >= 0 ? listing_->questions : ctx_.table.QuesCount;
}

std::shared_ptr<const TeamRead> DayListWindow::readTeam(bool withHistory, bool eachSource)
{
    const QStringList days = selection_->days();
    const int n = std::clamp(teamQuestions(), 0, TableCapacity);
    auto read = std::make_shared<TeamRead>();
    TeamRead& out = *read;
    const bool done = readOffWindow([&](const std::shared_ptr<ReadProgress>& progress) {
        const fs::path cacheFile = ctx_.folder.temp() / toPath(DaySumsCacheName);
        // The cache lives in the context and is loaded once, so later readings with the same
        // context find the sums already there.
        if (!ctx_.daySums) {
            ctx_.daySums = std::make_shared<DaySumsCache>();
            ctx_.daySums->load(cacheFile);
        }
        out.counts = readTeamCounts(listing_->sources, listing_->daysOf, days, n, ctx_.dayFiles, ctx_.daySums.get(),
                                    progress, ctx_.deskDeadline, eachSource);
        if (out.counts.cancelled)
            return;
        if (!out.counts.lastFile.empty())
            if (auto texts = readQuestionTexts(ctx_.dayFiles, out.counts.lastFile, n, progress, ctx_.deskDeadline))
                out.texts = *texts;
        // A cancel during the reading of the texts shows only in the shared progress, so it is
        // asked again before the history is begun.
        if (progress->cancel)
            return;
        // The history is taken from all listed days, not just the selected ones, and counts back
        // from the last day that was read; without such a day back() would have nothing to give.
        if (withHistory && !out.counts.days.isEmpty())
            out.history = readTeamCounts(listing_->sources, listing_->daysOf,
                                         daysBefore(listing_->days, out.counts.days.back()), n, ctx_.dayFiles,
                                         ctx_.daySums.get(), progress, ctx_.deskDeadline);
        // The cache only saves work: a Temp that is missing or full costs a
        // slower next reading, nothing more.
        std::error_code ec;
        // The error_code form does not throw when the folder cannot be examined; an exception
        // leaving the worker thread would end the program.
        if (ctx_.daySums->changed() && fs::is_directory(ctx_.folder.temp(), ec))
            ctx_.daySums->saveInBackground(cacheFile);
    });
    if (!done || out.counts.cancelled)
        return nullptr;
    return read;
}

// Runs work on a thread of its own while a local event loop keeps the window painting, and returns
// once the thread has ended. False means cancelled, even if work had already finished. Since work
// runs outside the window's thread, it must not touch widgets or let an exception out; it reports
// through progress and should watch its cancel flag.
bool DayListWindow::readOffWindow(const std::function<void(const std::shared_ptr<ReadProgress>&)>& work)
{
    auto progress = std::make_shared<ReadProgress>();
    // While this is set, refreshLists does nothing and reject cancels the reading instead of
    // closing the window.
    reading_ = progress;
    // While it reads, the window takes only "取消" (or Esc) and repaints.
    std::vector<std::pair<QPointer<QWidget>, bool>> enabled;
    // Each control's own state is kept, so that one disabled before the reading stays disabled
    // after it. QPointer covers a control that is deleted while the loop runs. Direct children
    // suffice, as disabling a widget disables what is inside it.
    for (QWidget* w : surface_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != cmdCancel_ && w != pb_) {
            enabled.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    cmdCancel_->setGeometry(cmdCul_->geometry());
    cmdCul_->hide();
    cmdCancel_->show();
    cmdCancel_->setFocus();
    pb_->setRange(0, 100);
    pb_->setValue(0);
    pb_->show();

    QEventLoop loop;
    std::atomic<bool> finished{false};
    QTimer tick;
    tick.setInterval(50);
    connect(&tick, &QTimer::timeout, &loop, [&] {
        const int total = progress->total, done = progress->done;
        // Until the total is known it is 0, which must not be divided by; 3 of 8 done gives 300 /
        // 8 = 37.
        pb_->setValue(total > 0 ? std::min(100, done * 100 / total) : 0);
        // The worker only sets a flag and the timer ends the loop, at most about one tick later. A
        // worker that finishes before loop.exec() is therefore not missed: the first tick inside
        // the loop finds the flag.
        if (finished)
            loop.quit();
    });
    tick.start();
    std::thread worker([&] {
        work(progress);
        finished = true;
    });
    loop.exec();
    // The flag is the worker's last step, so this hardly waits; after it, everything that work
    // wrote can be read here.
    worker.join();

    for (auto& [w, was] : enabled)
        if (w)
            w->setEnabled(was);
    cmdCancel_->hide();
    cmdCul_->show();
    pb_->hide();
    reading_.reset();
    return !progress->cancel;
}

// Only asks for the end: the loop in readOffWindow runs on until work has returned, so the window
// stays locked until then.
void DayListWindow::cancelReading()
{
    if (reading_)
        reading_->cancel = true;
}

void DayListWindow::reject()
{
    // Esc and the close box end a reading first.
    if (reading_) {
        cancelReading();
        // The window stays open after the cancelled reading; closing it takes a second Esc or
        // click. Closing at once would pull it away under the loop that is still running.
        return;
    }
    QDialog::reject();
}

void DayListWindow::editDesks()
{
    // The desks as the file holds them now, which the window replaces only
    // while the file stays so.
    DeskFile file = readDeskFile(ctx_.folder);
    // A file that exists but cannot be read must not be shown as an empty list, which saving would
    // then put in its place.
    if (!file.unreadable.isEmpty()) {
        ctx_.prompts.message(QStringLiteral("desks.txt 無法讀取，無法修改其他台的設定：\n%1").arg(file.unreadable));
        return;
    }
    // The desks are parsed before file is moved into the dialog on the next line; a file that does
    // not exist yet starts with no desks.
    std::vector<Desk> desks = file.exists ? parseDeskList(file.bytes, ctx_.folder.root).desks : std::vector<Desk>{};
    frmDesks dialog(ctx_, std::move(desks), std::move(file), this);
    if (dialog.exec() == QDialog::Accepted)
        refreshLists();
}

int DayListWindow::archivedWorkbooks() const
{
    return file1_->count();
}

void DayListWindow::rereadArchive()
{
    file1_->setFolder(archiveFolder_);
}

QDialog* DayListWindow::chartWindow() const
{
    return chart_.dialog();
}

void DayListWindow::exportCsv()
{
    if (!teamSource()) {
        exportCountsCsv(ctx_, selection_->days());
        return;
    }
    // The reading is handed over as a function, so it starts only after the operator has named the
    // file. It leaves out the history and asks for each source apart, which the rows per desk
    // need.
    exportGatheredCsv(ctx_, selection_->days(), [this]() -> std::optional<GatheredCsv> {
        const auto read = readTeam(false, true);
        if (!read)
            return std::nullopt;
        GatheredCsv out{teamCsvDays(read->counts, listing_->sources, read->texts),
                        teamReadingMessage(read->counts, QStringLiteral("沒有寫入 CSV 檔案"))};
        // One source: no 台別 column.
        if (listing_->sources.size() == 1)
            for (CsvDay& day : out.days)
                day.desk.clear();
        return out;
    });
}

void DayListWindow::showChart()
{
    ChartView* chart = chart_.open(ctx_.prompts, windowTitle() + QStringLiteral(" 圖表"), this);
    // A null chart has already been explained by open. When drawChart gives false, the window is
    // not brought forward.
    if (!chart || !drawChart(*chart, true))
        return;
    chart->bringToFront();
}

void DayListWindow::redrawChart()
{
    // Draws only into a chart window that has been opened before; get() does not load the chart
    // library, so a redraw never does either.
    if (ChartView* chart = chart_.get())
        drawChart(*chart, false);
}

void DayListWindow::showEvent(QShowEvent* event)
{
    callAfterNextPaint(*this, ctx_.officeWanted);
    QDialog::showEvent(event);
}

void DayListWindow::hideEvent(QHideEvent* event)
{
    // The chart window is hidden, not deleted, so the holder gives the same one back at the next
    // showChart.
    if (QDialog* chart = chart_.dialog())
        chart->hide();
    QDialog::hideEvent(event);
}

void DayListWindow::runProgress()
{
    runProgressTwice(pb_);
}

} // namespace morrowby
