// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_prompts.h"

#include "ui/style_pictures.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace morrowby {

namespace {

QWidget* owner()
{
    return QApplication::activeWindow();
}

// Messages carry file names and question texts, which are shown as typed,
// never read as markup.
QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred)
{
    // The box's picture and its buttons' icons are the style's own.
    OwnStylePictures own;
    QMessageBox box(icon, ProgramTitle, text, buttons, owner());
    own.restore();
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(preferred);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void QtPrompts::message(const QString& text)
{
    ask(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::okCancel(const QString& text)
{
    return ask(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtPrompts::yesNo(const QString& text)
{
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

Prompts::Answer QtPrompts::yesNoCancel(const QString& text)
{
    switch (
        ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString QtPrompts::input(const QString& prompt, const QString& title, const QString& proposed)
{
    return inputOrCancel(prompt, title, proposed).value_or(QString());
}

std::optional<QString> QtPrompts::inputOrCancel(const QString& prompt, const QString& title, const QString& proposed)
{
    // The title as the caller gives it: an empty title stays empty.
    bool ok = false;
    const QString answer = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString QtPrompts::saveFileName(const QString& title, const QString& proposedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), title, proposedPath, filter);
}

QString QtPrompts::chooseFolder(const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner(), title, start);
}

void QtPrompts::beep()
{
    QApplication::beep();
}

} // namespace morrowby
