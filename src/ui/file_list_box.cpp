// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/file_list_box.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

namespace morrowby {

// Keeps a list widget in step with either a folder's matching files or a fixed set of names. Both
// ways end in replaceNames, which carries the selection over by name. The mouse and key handlers
// keep the right button and the menu keys from the base class and report them as signals.
FileListBox::FileListBox(const QString& pattern, QWidget* parent) : QListWidget(parent), pattern_(pattern)
{
}

void FileListBox::setFolder(const fs::path& folder)
{
    folder_ = folder;
    fixedNames_ = false;
    refresh();
}

void FileListBox::showNames(const QStringList& names)
{
    fixedNames_ = true;
    folder_.clear();
    replaceNames(names);
}

void FileListBox::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

void FileListBox::refresh()
{
    // Fixed names have no folder to read; a pattern set meanwhile is stored and takes effect at
    // the next setFolder.
    if (fixedNames_)
        return;
    const QDir dir(toQString(folder_), pattern_, QDir::Name, QDir::Files);
    // QDir takes an empty path as the working directory, so an empty folder must give an empty
    // list instead.
    replaceNames(folder_.empty() ? QStringList{} : dir.entryList());
}

void FileListBox::replaceNames(const QStringList& now)
{
    if (now == names())
        return;
    // Taken before clear() deletes the items: with b selected in a, b, a change to b, c leaves b
    // selected and c not.
    const QStringList selected = selectedNames();
    const QSet<QString> keep(selected.begin(), selected.end());
    clear();
    addItems(now);
    for (int i = 0; i < count(); ++i)
        item(i)->setSelected(keep.contains(item(i)->text()));
}

QStringList FileListBox::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QStringList FileListBox::selectedNames() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << item(i)->text();
    return out;
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        event->accept();
        emit menuKeyPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Qt's item views select the row under a right press (or clear the
// selection over empty space); here only the left button selects.
void FileListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QListWidget::mousePressEvent(event);
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QListWidget::mouseDoubleClickEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QListWidget::mouseReleaseEvent(event);
    // Sent for every button, and after the base class has handled the release, so that listeners
    // find its work done.
    emit mouseReleased(event->button());
}

} // namespace morrowby
