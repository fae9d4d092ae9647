// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/busy_cursor.h"

#include <QApplication>

namespace morrowby {

// Puts a cursor shape on Qt's application-wide override stack when an object is built and takes it
// off in the destructor, so overrides must end in reverse order. The prompt methods stack an arrow
// over whatever cursor is active, then forward to the inner prompts.
OverrideCursor::OverrideCursor(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
}

OverrideCursor::~OverrideCursor()
{
    QApplication::restoreOverrideCursor();
}

void CursorFreePrompts::message(const QString& text)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    inner_.message(text);
}

bool CursorFreePrompts::okCancel(const QString& text)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    // The arrow lives until the inner call has returned, so the earlier cursor comes back only
    // once the answer is there.
    return inner_.okCancel(text);
}

bool CursorFreePrompts::yesNo(const QString& text)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    return inner_.yesNo(text);
}

Prompts::Answer CursorFreePrompts::yesNoCancel(const QString& text)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    return inner_.yesNoCancel(text);
}

QString CursorFreePrompts::input(const QString& prompt, const QString& title, const QString& proposed)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    return inner_.input(prompt, title, proposed);
}

QString CursorFreePrompts::saveFileName(const QString& title, const QString& proposedPath, const QString& filter)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    return inner_.saveFileName(title, proposedPath, filter);
}

} // namespace morrowby
