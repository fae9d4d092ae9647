// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/frmInp.h"

#include "ui/style_pictures.h"
#include "ui/ui_units.h"
#include "core/day_file.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace morrowby {

frmInp::frmInp(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      prompts_(prompts)
{
    setObjectName(QStringLiteral("frmInp"));
    setWindowTitle(QStringLiteral("輸入要新增的問題"));
    setFixedSize(twSize(6060, 615));

    txtInp_ = new QLineEdit(QStringLiteral("輸入要新增的問題"), this);
    txtInp_->setObjectName(QStringLiteral("txtInp"));
    txtInp_->setAccessibleName(QStringLiteral("要新增的問題"));
    txtInp_->setFont(mingFont(11.25));
    txtInp_->setGeometry(twRect(60, 90, 5280, 435));
    txtInp_->installEventFilter(this);
    connect(txtInp_, &QLineEdit::returnPressed, this, &frmInp::enter);

    command1_ = new QToolButton(this);
    command1_->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setToolTip(QStringLiteral("取消新增問題"));
    command1_->setAccessibleName(command1_->toolTip()); // a picture without a caption
    command1_->setIcon(styleIcon(QStyle::SP_DialogCancelButton));
    command1_->setGeometry(twRect(5430, 60, 540, 495));
    connect(command1_, &QToolButton::clicked, this, &QDialog::reject);
}

std::optional<QString> frmInp::ask()
{
    entered_.reset();
    txtInp_->setFocus();
    exec();
    return entered_;
}

bool frmInp::eventFilter(QObject* watched, QEvent* event)
{
    // On focus the whole text is selected, so that typing replaces it; after
    // the mouse press that gave the focus, which would place the cursor.
    if (watched == txtInp_ && event->type() == QEvent::FocusIn) {
        txtInp_->selectAll();
        QTimer::singleShot(0, txtInp_, [box = txtInp_] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmInp::enter()
{
    const QString text = txtInp_->text();
    // A text the day file format cannot hold is refused; the box stays open
    // so that it can be corrected or cancelled.
    if (auto bad = checkQuestionText(text)) {
        prompts_.message(bad->message + QStringLiteral("\n請修改後再按 Enter，或按「取消新增問題」。"));
        return;
    }
    entered_ = text;
    accept();
}

} // namespace morrowby
