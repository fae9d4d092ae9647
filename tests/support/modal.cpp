// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/modal.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace morrowby::test {

namespace {

// Looks once, then either acts, arms itself again in 10 ms or records a test failure. The window
// is looked for before the deadline is checked, so one that comes up late is still used.
void poll(std::function<void(QWidget*)> act, QString objectName, QDeadlineTimer deadline)
{
    QWidget* target = nullptr;
    if (objectName.isEmpty()) {
        target = QApplication::activeModalWidget();
    } else {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                target = w;
    }
    if (target)
        act(target);
    else if (!deadline.hasExpired())
        QTimer::singleShot(10, [=] { poll(act, objectName, deadline); });
    else
        ADD_FAILURE() << "no modal window " << objectName.toStdString() << " came up";
}

} // namespace

// Returns at once, so call it before the step that opens the window. The timer captures copies,
// since the caller's arguments may be gone when it fires.
void whenModal(std::function<void(QWidget*)> act, const QString& objectName, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer::singleShot(0, [=] { poll(act, objectName, deadline); });
}

} // namespace morrowby::test
