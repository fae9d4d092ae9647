// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/frmHelp.h"

#include "ui/ui_units.h"
#include "maintenance/help_text.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace morrowby {

namespace {

// Builds the help dialog, fills it once in its constructor, and opens it without blocking the
// owner. showHelp first looks for a visible help window among the owner's direct children and
// hands that one back; otherwise it makes a new one that deletes itself on closing.
constexpr int FormWidth = 6600, FormHeight = 4800;

} // namespace

frmHelp::frmHelp(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("對話方塊標題"));
    setFixedSize(twSize(FormWidth, FormHeight));

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral("簡易說明"));
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = text1_->palette();
    p.setColor(QPalette::Base, QColor(255, 224, 192));
    p.setColor(QPalette::Text, Qt::black);
    text1_->setPalette(p);
    text1_->setGeometry(twRect(0, 0, FormWidth, FormHeight - 555));

    okButton_ = new QPushButton(QStringLiteral("確定"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    // The box above ends at 4800 - 555 = 4245 and the button starts at 4305 and ends at 4740, so
    // 60 stay free on both sides of it.
    okButton_->setGeometry(twRect(FormWidth - 1335, FormHeight - 495, 1215, 435));
    connect(okButton_, &QPushButton::clicked, this, &QDialog::close);

    // Load: every line after a CR LF, so the text begins with an empty line;
    // the box can be edited, but nothing is saved.
    auto help = readHelpText(folder.file(HelpFileName));
    // A failed read does not stop the window: the error is turned into a text and shown in the
    // same box.
    const QString text = help ? *help : missingHelpText(help.error());
    text1_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

frmHelp* showHelp(const ProgramFolder& folder, QWidget* owner)
{
    for (frmHelp* open : owner->findChildren<frmHelp*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A closed help window is hidden at once but deleted only later by the event loop, so it
        // can still be among the children and must be passed over.
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto* help = new frmHelp(folder, owner);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
    return help;
}

} // namespace morrowby
