// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A modal window blocks in exec(); tests act inside it from the event loop
// that exec() runs.
#include <QApplication>
#include <QWidget>
#include <functional>

namespace morrowby::test {

// Runs `act` once a modal window (or, with a name, the visible top-level
// widget of that objectName) is up. Give up after `timeoutMs`.
void whenModal(std::function<void(QWidget*)> act, const QString& objectName = {}, int timeoutMs = 5000);

template <class T>
T* child(QWidget* w, const QString& name)
{
    return w->findChild<T*>(name);
}

} // namespace morrowby::test
