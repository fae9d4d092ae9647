#include "qt_prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace morrowby {

namespace {

QWidget* owner()
{
    return QApplication::activeWindow();
}

} // namespace

void QtPrompts::message(const QString& text)
{
    QMessageBox::information(owner(), ProgramTitle, text, QMessageBox::Ok);
}

bool QtPrompts::okCancel(const QString& text)
{
    return QMessageBox::question(owner(), ProgramTitle, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool QtPrompts::yesNo(const QString& text)
{
    return QMessageBox::question(owner(), ProgramTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtPrompts::input(const QString& prompt, const QString& title, const QString& proposed)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(owner(), title.isEmpty() ? ProgramTitle : title, prompt,
                                                 QLineEdit::Normal, proposed, &ok);
    return ok ? answer : QString();
}

void QtPrompts::beep()
{
    QApplication::beep();
}

} // namespace morrowby
