// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/frmDesks.h"

#include "ui/ui_units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morrowby {

namespace {

// Lets the operator edit a private copy of the desk list and writes it to disk when the dialog is
// accepted. Adding, renaming and removing change desks_ in memory; showDesks then rebuilds the
// visible list from it, so a row number in the list is also the index in desks_. New and changed
// entries pass deskProblem before they are stored. Accepting hands desks_ to replaceDeskList
// together with before_, the file state the edits started from, and a failure there keeps the
// dialog open with the edits intact.
const QString Title = QStringLiteral("其他台設定");

} // namespace

// Both arguments are taken by value and moved in, so edits never reach the caller's list. The
// buttons and the row signal are in place before showDesks fills the list at the end, because it
// switches two of the buttons.
frmDesks::frmDesks(AppContext& context, std::vector<Desk> desks, DeskFile before, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context),
      desks_(std::move(desks)), before_(std::move(before))
{
    setObjectName(QStringLiteral("frmDesks"));
    setWindowTitle(Title);
    setFont(mingFont(9));

    auto* heading = new QLabel(QStringLiteral("其他台（名稱與程式資料夾）："), this);
    lstDesks_ = new QListWidget(this);
    lstDesks_->setObjectName(QStringLiteral("lstDesks"));
    lstDesks_->setAccessibleName(QStringLiteral("其他台"));
    lstDesks_->setMinimumWidth(tw(5400));
    heading->setBuddy(lstDesks_);

    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Without this a focused button in a dialog would take the Enter key; now Enter goes to
        // the default button, cmdOK_.
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd_ = button(QStringLiteral("cmdAddDesk"), QStringLiteral("新增(&A)…"));
    cmdRename_ = button(QStringLiteral("cmdRenameDesk"), QStringLiteral("改名(&R)…"));
    cmdRemove_ = button(QStringLiteral("cmdRemoveDesk"), QStringLiteral("移除(&D)"));
    cmdOK_ = button(QStringLiteral("cmdOK"), QStringLiteral("確定"));
    cmdCancel_ = button(QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    cmdOK_->setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(cmdAdd_);
    side->addWidget(cmdRename_);
    side->addWidget(cmdRemove_);
    side->addStretch();
    side->addWidget(cmdOK_);
    side->addWidget(cmdCancel_);
    auto* left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(lstDesks_);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(side);

    connect(cmdAdd_, &QPushButton::clicked, this, &frmDesks::addDesk);
    connect(cmdRename_, &QPushButton::clicked, this, &frmDesks::renameDesk);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmDesks::removeDesk);
    connect(cmdOK_, &QPushButton::clicked, this, &frmDesks::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Renaming and removing need a row; Qt reports -1 when none is current.
    connect(lstDesks_, &QListWidget::currentRowChanged, this, [this](int row) {
        cmdRename_->setEnabled(row >= 0);
        cmdRemove_->setEnabled(row >= 0);
    });
    showDesks(desks_.empty() ? -1 : 0);
}

// Rebuilds the list from desks_ and makes row `current` the current one; -1 stands for no row.
void frmDesks::showDesks(int current)
{
    lstDesks_->clear();
    for (const Desk& desk : desks_)
        lstDesks_->addItem(desk.name + QStringLiteral("　－　") + toQString(desk.folder));
    lstDesks_->setCurrentRow(current);
    // Set here as well as in the signal handler: on an empty list the row is -1 before and after,
    // so no change is signalled and the buttons would stay enabled.
    cmdRename_->setEnabled(current >= 0);
    cmdRemove_->setEnabled(current >= 0);
}

// Copies the desks without the one at `index`, in the same order. Renaming checks against this
// copy, so a desk is not compared with its own old entry.
std::vector<Desk> frmDesks::othersThan(int index) const
{
    std::vector<Desk> others;
    for (int i = 0; i < int(desks_.size()); ++i)
        if (i != index)
            others.push_back(desks_[std::size_t(i)]);
    return others;
}

// Leaves desks_ untouched on a cancelled chooser, an unsuitable folder, an empty name or a problem
// found by deskProblem.
void frmDesks::addDesk()
{
    const QString chosen = ctx_.prompts.chooseFolder(QStringLiteral("選擇其他台的程式資料夾（放 Report 的資料夾）"),
                                                     toQString(ctx_.folder.root.parent_path()));
    if (chosen.isEmpty())
        return;
    fs::path folder = toPath(chosen);
    // With an error code is_directory does not throw; a folder that cannot be examined counts as
    // not being one.
    std::error_code ec;
    // The Report folder itself stands for the program folder that holds it.
    if (!fs::is_directory(folder / "Report", ec) && folder.filename() == "Report")
        folder = folder.parent_path();
    // Checked again because the folder may have moved up one level. Choosing D:/Desk2/Report finds
    // no D:/Desk2/Report/Report, goes up to D:/Desk2, and passes here. The message names the
    // folder as chosen, not the parent.
    if (!fs::is_directory(folder / "Report", ec)) {
        ctx_.prompts.message(
            QStringLiteral("資料夾 %1 裡沒有 Report 資料夾，不是 Morrowby 的程式資料夾，沒有加入。").arg(chosen));
        return;
    }
    const QString name
        = ctx_.prompts.input(QStringLiteral("這一台的名稱："), Title, toQString(folder.filename())).trimmed();
    if (name.isEmpty())
        return;
    const Desk desk{name, folder};
    if (auto problem = deskProblem(desk, desks_, ctx_.folder)) {
        ctx_.prompts.message(problem->message + QStringLiteral("沒有加入。"));
        return;
    }
    desks_.push_back(desk);
    showDesks(int(desks_.size()) - 1);
}

// Works on a copy of the entry, so a refused name leaves the stored one as it was. An empty or
// unchanged name ends quietly.
void frmDesks::renameDesk()
{
    const int row = lstDesks_->currentRow();
    if (row < 0)
        return;
    Desk desk = desks_[std::size_t(row)];
    desk.name = ctx_.prompts.input(QStringLiteral("這一台的新名稱："), Title, desk.name).trimmed();
    if (desk.name.isEmpty() || desk.name == desks_[std::size_t(row)].name)
        return;
    if (auto problem = deskProblem(desk, othersThan(row), ctx_.folder)) {
        ctx_.prompts.message(problem->message + QStringLiteral("名稱沒有改。"));
        return;
    }
    desks_[std::size_t(row)] = desk;
    showDesks(row);
}

void frmDesks::removeDesk()
{
    const int row = lstDesks_->currentRow();
    if (row < 0)
        return;
    desks_.erase(desks_.begin() + row);
    // The row that moved up becomes current, or the new last one. Removing row 2 of three leaves
    // two desks, so min(2, 1) selects row 1; removing the sole desk gives min(0, -1) = -1, no row.
    showDesks(std::min(row, int(desks_.size()) - 1));
}

void frmDesks::accept()
{
    const Result<QString> replaced = replaceDeskList(ctx_.folder, desks_, before_);
    if (!replaced) {
        ctx_.prompts.message(replaced.error());
        return;
    }
    // A successful result can still carry a text; it is shown before the dialog closes.
    if (!replaced->isEmpty())
        ctx_.prompts.message(*replaced);
    // The base version is named explicitly; a plain accept() would call this method again.
    QDialog::accept();
}

} // namespace morrowby
