// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The office's questions during a load or a save, answered without a dialog.
#include "reports/lo_uno.h"

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

#include <QStringList>
#include <mutex>

namespace morrowby::lo {

// Answers every question of the office with "no" (abort where it can), so
// that a load or a save never waits on a dialog; what was asked is kept for
// the message.
class RefusingHandler final : public cppu::WeakImplHelper1<task::XInteractionHandler> {
public:
    void SAL_CALL handle(const Reference<task::XInteractionRequest>& request) override;
    // True when the office asked whether to open a file that another
    // office holds.
    bool askedAboutALock() const;

private:
    mutable std::mutex mutex_;
    QStringList asked_;
};

} // namespace morrowby::lo
