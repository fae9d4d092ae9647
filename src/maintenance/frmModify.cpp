// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/frmModify.h"

#include "ui/style_pictures.h"
#include "ui/busy_cursor.h"
#include "ui/painted_background.h"
#include "ui/ui_units.h"
#include "ui/widget_parts.h"
#include "maintenance/frmInp.h"
#include "maintenance/list_rewrite.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace morrowby {

namespace {

// Edits the question list on the working copy in ctx_.edit and carries it to the stored files only
// in save. EditPos is the entry after the last one shown: showPage moves it forward as it fills
// the ten rows, and the handlers move it back before they redraw. Adding and deleting change
// origins_ together with the list, and save works out from it what the files must keep. Each of
// the three kinds of change closes the other two through enableOnly and opens the save button.
constexpr int RowTop = 240, RowPitch = 480, RowHeight = 375;
constexpr int ChkLeft = 120, ChkWidth = 300;
constexpr int NumLeft = 480, NumWidth = 615;
constexpr int QuesLeft = 1155, QuesWidth = 5400;
constexpr int CntLeft = 6615, CntWidth = 855;
constexpr int ButtonLeft = 7650, ButtonSize = 600, ButtonPitch = 690;
// Ten rows of 480 below a margin of 240 make a height of 5040. The seventh button ends at 240 + 6
// * 690 + 600 = 4980, so an eighth would not fit.
constexpr int FormWidth = 8430, FormHeight = RowTop + 10 * RowPitch;

const QString SaveQuestion = QStringLiteral("你確定要存檔嗎? (注意!以前檔案的連貫性都會遭到破壞!!)");
const QString NoAnswer = QStringLiteral("還好你選{No} 不然等一會我可能又要除蟲了.");
const QString RewordPrompt = QStringLiteral("請輸入想要修改的內容.");

Gradient editorGradient()
{
    // For n from 600 down to 1, c = 600 - n: red and green c / 3 + 10, blue c / 2 + 10.
    Gradient g;
    // The first step has c = 0 and the colour 10, 10, 10. At n = 1, c is 599, which gives about
    // 209.7 for red and green but 309.5 for blue; blue passes 255 once c is above 490, so the
    // values go through colourComponent before QColor gets them.
    for (int n = 600; n >= 1; --n) {
        const int c = 600 - n;
        g.steps.push_back(
            {double(n),
             QColor(colourComponent(c / 3.0 + 10), colourComponent(c / 3.0 + 10), colourComponent(c / 2.0 + 10))});
    }
    return g;
}

QColor checkBackColour(int r)
{
    if (r <= 2)
        return QColor(192, 192, 255);
    if (r <= 4)
        return QColor(128, 128, 255);
    if (r == 5)
        return QColor(192, 192, 192);
    if (r == 6)
        return QColor(128, 128, 128);
    return QColor(64, 64, 64);
}

// The text turns from dark to light at row 5, the same row where the check boxes turn from blue to
// grey.
QColor rowTextColour(int r)
{
    return r <= 4 ? QColor(64, 64, 64) : QColor(192, 192, 192);
}

} // namespace

frmModify::frmModify(AppContext& context, std::function<void()> offerLoad, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(context), offerLoad_(std::move(offerLoad))
{
    setObjectName(QStringLiteral("frmModify"));
    setWindowTitle(QStringLiteral("修改資料"));
    setFixedSize(twSize(FormWidth, FormHeight));
    auto* surface = paintedSurface(this, editorGradient());

    buildRows(surface);
    buildButtons(surface);

    fleFile_ = new FileListBox(QStringLiteral("*"), surface);
    fleFile_->setObjectName(QStringLiteral("fleFile"));
    fleFile_->hide();
    pb_ = progressStrip(surface);
    pb_->setGeometry(twRect(0, 0, FormWidth, 135));

    // Load: the working copy is rebuilt from the question table.
    ctx_.edit.EditPos = 10;
    ctx_.edit.EditCount = ctx_.table.QuesCount;
    Setup();
    // The first page is filled here and not by showPage, which would move EditPos on. EditPos is
    // set to 10 even for a shorter list: with 7 entries, nextTen then finds 10 < 7 false and
    // leaves the rows alone.
    for (int r = 0; r < 10; ++r) {
        if (r < ctx_.edit.EditCount)
            showRow(r, r);
        else
            clearRow(r); // entries past the copy are left from an earlier, longer list
    }
}

void frmModify::buildRows(QWidget* surface)
{
    for (int r = 0; r < 10; ++r) {
        const int top = RowTop + r * RowPitch;
        auto* chk = new QCheckBox(surface);
        chk->setObjectName(QStringLiteral("chkC_%1").arg(r));
        // The row's colour is seen only when the check box fills its own background; otherwise the
        // surface shows through.
        chk->setAutoFillBackground(true);
        QPalette cp = chk->palette();
        cp.setColor(QPalette::Window, checkBackColour(r));
        chk->setPalette(cp);
        chk->setGeometry(twRect(ChkLeft, top, ChkWidth, RowHeight));

        // Numbers and texts come from the stored files: shown as written, never as markup.
        auto* num = new QLabel(surface);
        num->setObjectName(QStringLiteral("labNum_%1").arg(r));
        num->setTextFormat(Qt::PlainText);
        num->setFrameShape(QFrame::Box);
        num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        num->setFont(mingFont(11.25, true));
        setTextColour(num, rowTextColour(r));
        num->setGeometry(twRect(NumLeft, top, NumWidth, RowHeight));

        auto* ques = new QLabel(surface);
        ques->setObjectName(QStringLiteral("labQues_%1").arg(r));
        ques->setTextFormat(Qt::PlainText);
        ques->setFrameShape(QFrame::Box);
        ques->setFont(mingFont(11.25));
        setTextColour(ques, rowTextColour(r));
        ques->setGeometry(twRect(QuesLeft, top, QuesWidth, RowHeight));

        // Shows the count only; what is typed here is never read back.
        auto* cnt = new QLineEdit(surface);
        cnt->setObjectName(QStringLiteral("txtCnt_%1").arg(r));
        cnt->setAlignment(Qt::AlignRight);
        cnt->setFont(mingFont(11.25, true));
        cnt->setGeometry(twRect(CntLeft, top, CntWidth, RowHeight));

        chkC_[r] = chk;
        labNum_[r] = num;
        labQues_[r] = ques;
        txtCnt_[r] = cnt;
    }
}

void frmModify::buildButtons(QWidget* surface)
{
    struct Button {
        const char16_t* tip;
        QStyle::StandardPixmap icon;
    };
    // The order fixes the numbers: place i becomes Command(i + 1), and the connections below and
    // the calls of enableOnly count on that.
    const Button buttons[] = {
        {u"往下十筆資料", QStyle::SP_ArrowDown},
        {u"往上十筆資料", QStyle::SP_ArrowUp},
        {u"新增資料", QStyle::SP_FileDialogNewFolder},
        {u"刪除資料", QStyle::SP_TrashIcon},
        {u"修改資料", QStyle::SP_FileDialogDetailedView},
        {u"儲存檔案", QStyle::SP_DialogSaveButton},
        {u"返回主程式", QStyle::SP_ArrowBack},
    };
    for (int i = 0; i < 7; ++i) {
        auto* b = new QToolButton(surface);
        b->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->setToolTip(QString::fromUtf16(buttons[i].tip));
        b->setAccessibleName(b->toolTip()); // a picture without a caption
        b->setIcon(styleIcon(buttons[i].icon));
        b->setIconSize(QSize(tw(ButtonSize) - 12, tw(ButtonSize) - 12));
        b->setGeometry(twRect(ButtonLeft, RowTop + i * ButtonPitch, ButtonSize, ButtonSize));
        commands_[i] = b;
    }
    // There is nothing to save yet; enableOnly turns this on at the end of an add, a delete or a
    // reword.
    Command(6)->setEnabled(false);
    connect(Command(1), &QToolButton::clicked, this, &frmModify::nextTen);
    connect(Command(2), &QToolButton::clicked, this, &frmModify::previousTen);
    connect(Command(3), &QToolButton::clicked, this, &frmModify::addQuestion);
    connect(Command(4), &QToolButton::clicked, this, &frmModify::deleteChecked);
    connect(Command(5), &QToolButton::clicked, this, &frmModify::rewordChecked);
    connect(Command(6), &QToolButton::clicked, this, &frmModify::save);
    connect(Command(7), &QToolButton::clicked, this, &QDialog::reject);
}

void frmModify::keyPressEvent(QKeyEvent* event)
{
    // The editor ends only through "返回主程式" or its close box: a stray Esc
    // must not drop the edits that were not saved.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepted and not passed on, because QDialog would answer this key by rejecting the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Fills the working copy and origins_ in one call, so that they start in step. The rows are not
// redrawn; that is left to the caller.
void frmModify::Setup()
{
    setupWorkingCopy(ctx_.edit, ctx_.table, origins_);
}

// Shows entry p in row r. Neither is checked here: the callers keep r within 0 to 9 and p below
// EditCount.
void frmModify::showRow(int r, int p)
{
    const WorkingCopy& e = ctx_.edit;
    // This label is also read back: deleteChecked and rewordChecked give its text to entryOfRow to
    // find the entry behind a checked row.
    labNum_[r]->setText(editNumberText(e.EditNum[p]));
    labQues_[r]->setText(e.EditText[p]);
    txtCnt_[r]->setText(countText(e.EditCnt[p]));
    // Comes last, since nameRow builds the names from the label texts just set.
    nameRow(r);
}

// The number must go too: an empty number is how nameRow knows an empty row, and an old one would
// let a check mark reach an entry the row no longer shows.
void frmModify::clearRow(int r)
{
    labNum_[r]->clear();
    labQues_[r]->clear();
    txtCnt_[r]->clear();
    nameRow(r);
}

void frmModify::nameRow(int r)
{
    // The check box has no caption: a screen reader hears the question it marks.
    const QString number = labNum_[r]->text();
    if (number.isEmpty()) {
        // An empty row has no question number, so the row itself is named, counted from 1. The
        // second place stays open and is filled differently for the check box and the count box.
        const QString empty = QStringLiteral("第 %1 列%2：這一列沒有問題").arg(r + 1);
        chkC_[r]->setAccessibleName(empty.arg(QString()));
        txtCnt_[r]->setAccessibleName(empty.arg(QStringLiteral(" 次數")));
        return;
    }
    // Both values go in with one call of arg, so a question that itself contains %1 or %2 is not
    // filled in a second time.
    chkC_[r]->setAccessibleName(QStringLiteral("第 %1 題：%2").arg(number, labQues_[r]->text()));
    txtCnt_[r]->setAccessibleName(QStringLiteral("第 %1 題 次數").arg(number));
}

// Fills the rows from EditPos on and leaves EditPos after the last entry shown. With 23 entries
// and EditPos 20, rows 0 to 2 show entries 20 to 22, EditPos ends at 23 and rows 3 to 9 are
// cleared. Called with EditPos already at the end, it clears all ten rows.
void frmModify::showPage()
{
    WorkingCopy& e = ctx_.edit;
    for (int r = 0; r < 10; ++r) {
        if (e.EditPos < e.EditCount) {
            showRow(r, e.EditPos);
            ++e.EditPos;
        } else {
            for (int k = r; k < 10; ++k)
                clearRow(k);
            break;
        }
    }
}

// Does nothing at the end of the list, so that paging down does not replace the last page with
// empty rows: with 20 entries and EditPos 20, entries 10 to 19 stay in view.
void frmModify::showGuardedPage()
{
    if (ctx_.edit.EditPos < ctx_.edit.EditCount)
        showPage();
}

void frmModify::clearChecks()
{
    for (QCheckBox* c : chkC_)
        c->setChecked(false);
}

void frmModify::PrintDown()
{
    // With 51 entries this starts at 46 and fills rows 0 to 4; a list shorter than five starts at
    // 0. EditPos then stands at the end of the list, which addQuestion relies on.
    ctx_.edit.EditPos = std::max(0, ctx_.edit.EditCount - 5);
    showGuardedPage();
}

void frmModify::Progress()
{
    runProgressTwice(pb_);
}

// The two buttons stay off for the rest of this opening, as no method here turns them on again.
// The third kind of change can be repeated before the save.
void frmModify::enableOnly(int disabledA, int disabledB)
{
    Command(disabledA)->setEnabled(false);
    Command(disabledB)->setEnabled(false);
    Command(6)->setEnabled(true);
}

void frmModify::nextTen()
{
    showGuardedPage();
    // A mark belongs to a row and not to an entry; left in place, it would now stand beside a
    // different question.
    clearChecks();
}

void frmModify::previousTen()
{
    // EditPos is one page past the top row, so going back a page takes 20: with entries 20 to 29
    // in view it is 30, becomes 10, and entries 10 to 19 are shown. After a short last page ending
    // at 23 it becomes 3, and entries 3 to 12 are shown.
    ctx_.edit.EditPos = std::max(0, ctx_.edit.EditPos - 20);
    showPage();
    clearChecks();
}

void frmModify::addQuestion()
{
    // The working copy has 51 places; a 52nd question changes nothing.
    if (ctx_.edit.EditCount >= TableCapacity) {
        ctx_.prompts.message(QStringLiteral("問題已經有 %1 題，不能再新增。請先刪除不用的問題。").arg(TableCapacity));
        return;
    }
    PrintDown();
    frmInp box(ctx_.prompts, this);
    if (auto text = box.ask()) {
        if (auto refused = appendQuestion(ctx_.edit, origins_, *text))
            ctx_.prompts.message(refused->message);
    }
    Progress();
    // PrintDown left EditPos at the old end of the list. With 12 questions that is 12; once the
    // append has raised EditCount to 13, the new question is shown alone in row 0. If nothing was
    // added, 12 < 12 is false and the last five entries stay in view.
    nextTen();
    // Reached after a cancelled or refused text as well, so opening the box is enough to close
    // deleting and rewording.
    enableOnly(4, 5);
}

void frmModify::deleteChecked()
{
    // The positions are all gathered before anything is removed, because they are found through
    // the labels, and a removal could shift later entries while the labels still show the old
    // numbers.
    std::vector<int> positions;
    for (int r = 0; r < 10; ++r) {
        if (!chkC_[r]->isChecked())
            continue;
        // A mark on a row that shows no question has nothing behind it.
        const int p = entryOfRow(ctx_.edit, labNum_[r]->text());
        if (p >= 0)
            positions.push_back(p);
        chkC_[r]->setChecked(false);
    }
    deleteEntries(ctx_.edit, origins_, positions);
    // Goes back to the start of the page in view, so that it is drawn again from the shortened
    // list: EditPos 30 becomes 20, and what now stands from entry 20 on fills the rows.
    ctx_.edit.EditPos = std::max(0, ctx_.edit.EditPos - 10);
    Progress();
    showGuardedPage();
    enableOnly(3, 5);
}

void frmModify::rewordChecked()
{
    for (int r = 0; r < 10; ++r) {
        if (!chkC_[r]->isChecked())
            continue;
        const int p = entryOfRow(ctx_.edit, labNum_[r]->text());
        if (p >= 0) {
            // A cancelled box leaves the question as it was: a cancel is not
            // an order to blank the question in every stored file.
            const auto answer = ctx_.prompts.inputOrCancel(RewordPrompt, ProgramTitle, ctx_.edit.EditText[p]);
            if (answer) {
                // A text that the day file cannot hold is reported and dropped, the old one stays,
                // and the loop goes on with the next checked row.
                if (auto bad = checkQuestionText(*answer))
                    ctx_.prompts.message(bad->message + QStringLiteral("\n第 %1 題沒有修改。").arg(p + 1));
                else
                    ctx_.edit.EditText[p] = *answer;
            }
        }
        chkC_[r]->setChecked(false);
    }
    // Steps back over the page in view so that it is redrawn with the new texts; right after
    // opening, 10 becomes 0.
    ctx_.edit.EditPos = std::max(0, ctx_.edit.EditPos - 10);
    Progress();
    showGuardedPage();
    enableOnly(3, 4);
}

void frmModify::listReport(const QString& pattern)
{
    fleFile_->setPattern(pattern);
    fleFile_->setFolder(ctx_.folder.report());
}

Result<ListRewriteReport> frmModify::saveShowingProgress(const ListChange& change)
{
    // The bar follows the files; the window repaints while the save runs but
    // takes no input, and its close box waits for the end.
    const OverrideCursor busy(Qt::WaitCursor);
    // The callback below runs the event loop in the middle of the save. A close request does not
    // count as user input and can arrive there, so closeEvent refuses it while this is set.
    saving_ = true;
    pb_->setRange(0, 1);
    pb_->setValue(0);
    pb_->show();
    pb_->raise();
    QElapsedTimer sinceShown;
    sinceShown.start();
    auto report = carryListChange(ctx_.folder, ctx_.table, change, ctx_.todayText(), [&](int done, int total) {
        // Repaints at most about every 40 ms, so that many small files are not slowed by drawing.
        // The last call has done equal to total and is let through, so the bar reaches its end.
        if (sinceShown.elapsed() < 40 && done < total)
            return;
        sinceShown.restart();
        pb_->setRange(0, total);
        pb_->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    pb_->hide();
    // Back to the range that the busy sign of Progress runs through.
    pb_->setRange(0, 100);
    saving_ = false;
    return report;
}

void frmModify::closeEvent(QCloseEvent* event)
{
    if (saving_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmModify::save()
{
    if (!ctx_.prompts.yesNo(SaveQuestion)) {
        ctx_.prompts.message(NoAnswer);
        return;
    }
    listReport(QStringLiteral("*")); // every file, as "*.*" lists them
    const ListChange change{ctx_.edit, keptPositions(ctx_.edit, origins_), storedCount_};
    auto report = saveShowingProgress(change);
    // On failure origins_ and storedCount_ are left as they were, so another try works out its
    // change from the same starting point.
    if (!report) {
        ctx_.prompts.message(report.error());
        return;
    }
    listReport(QStringLiteral("*.sco;*.tx_"));
    // The stored files now hold the working copy's list: a further save in
    // this opening starts from it.
    storedCount_ = ctx_.edit.EditCount;
    // Entry p now stands at place p in the files, and -1 marks places without a stored record:
    // with 12 entries, places 0 to 11 hold their own number and the rest hold -1.
    for (int p = 0; p < TableCapacity; ++p)
        origins_[p] = p < ctx_.edit.EditCount ? p : -1;
    // What finishing a rewrite that a killed run left did first.
    if (!report->earlier.isEmpty())
        ctx_.prompts.message(report->earlier);
    if (!report->kept.isEmpty())
        ctx_.prompts.message(report->kept);
    const QString problems = problemsMessage(*report, ctx_.folder);
    if (!problems.isEmpty())
        ctx_.prompts.message(problems);
    // Comes after all the messages, so that they are answered before the load menu is offered. An
    // empty function would throw when called, hence the test.
    if (offerLoad_)
        offerLoad_();
}

} // namespace morrowby
