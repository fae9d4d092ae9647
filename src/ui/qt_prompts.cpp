// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_prompts.h"

#include "ui/style_pictures.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>

namespace morrowby {

namespace {

QWidget* owner()
{
    return QApplication::activeWindow();
}

// Messages carry file names and question texts, which are shown as typed,
// never read as markup.
// A standard button as QMessageBox makes it (the platform's translated
// text, the role that places it), with the style's own icon read only when
// the box is drawn: asking the style for it would load every image plugin.
struct BoxButton {
    QMessageBox::StandardButton button;
    const char* text; // as Qt's translations have it
    QMessageBox::ButtonRole role;
    QStyle::StandardPixmap icon;
};
const BoxButton BoxButtons[] = {
    {QMessageBox::Ok, "OK", QMessageBox::AcceptRole, QStyle::SP_DialogOkButton},
    {QMessageBox::Cancel, "Cancel", QMessageBox::RejectRole, QStyle::SP_DialogCancelButton},
    {QMessageBox::Yes, "&Yes", QMessageBox::YesRole, QStyle::SP_DialogYesButton},
    {QMessageBox::No, "&No", QMessageBox::NoRole, QStyle::SP_DialogNoButton},
};

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred)
{
    // The box's picture is the style's own.
    OwnStylePictures own;
    QMessageBox box(icon, ProgramTitle, text, QMessageBox::NoButton, owner());
    own.restore();
    box.setTextFormat(Qt::PlainText);
    const bool withIcons = box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box);
    QMap<QAbstractButton*, QMessageBox::StandardButton> made;
    QAbstractButton* escape = nullptr;
    for (const BoxButton& b : BoxButtons) {
        if (!buttons.testFlag(b.button))
            continue;
        QPushButton* added = box.addButton(QCoreApplication::translate("QPlatformTheme", b.text), b.role);
        if (withIcons)
            added->setIcon(styleIcon(b.icon));
        made.insert(added, b.button);
        if (b.button == preferred)
            box.setDefaultButton(added);
        if (b.role == QMessageBox::RejectRole || b.role == QMessageBox::NoRole || !escape)
            escape = added;
    }
    box.setEscapeButton(escape);
    box.exec();
    // Closed by its close box or Escape: the button that says no.
    return made.value(box.clickedButton() ? box.clickedButton() : escape, made.value(escape));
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
