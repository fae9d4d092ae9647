// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/author_links.h"

#include <QDesktopServices>

namespace morrowby {

const QString AuthorHomePage = QStringLiteral(MORROWBY_HOME_PAGE);
const QString AuthorMail = QStringLiteral(MORROWBY_MAIL);

UrlOpener desktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

} // namespace morrowby
