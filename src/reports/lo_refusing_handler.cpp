// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_refusing_handler.h"

#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>

namespace morrowby::lo {

void RefusingHandler::handle(const Reference<task::XInteractionRequest>& request)
{
    if (!request.is())
        return;
    {
        // The lock covers only the list of questions; it is released before select() calls back
        // into the office.
        std::lock_guard lock(mutex_);
        asked_ << qs(request->getRequest().getValueTypeName());
    }
    // Two passes, so that an abort is taken wherever it stands in the list, and a disapproval only
    // when there is no abort.
    const auto continuations = request->getContinuations();
    Reference<task::XInteractionContinuation> chosen;
    for (const auto& c : continuations)
        if (Reference<task::XInteractionAbort>(c, UNO_QUERY).is()) {
            chosen = c;
            break;
        }
    if (!chosen.is())
        for (const auto& c : continuations)
            if (Reference<task::XInteractionDisapprove>(c, UNO_QUERY).is()) {
                chosen = c;
                break;
            }
    // A request that offers neither is left without a choice.
    if (chosen.is())
        chosen->select();
}

bool RefusingHandler::askedAboutALock() const
{
    std::lock_guard lock(mutex_);
    // Goes by the type name of the request, as in LockedDocumentRequest; the match is case
    // sensitive.
    for (const QString& a : asked_)
        if (a.contains(QLatin1String("Lock")))
            return true;
    return false;
}

} // namespace morrowby::lo
