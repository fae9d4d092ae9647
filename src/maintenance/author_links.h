// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The author's home page and mail address, the only settings of the
// program, and the desktop's opener of their links. The two are set when the
// program is built (MORROWBY_HOME_PAGE and MORROWBY_MAIL of the top
// CMakeLists.txt, which give the package its home page and contact too).
#include <QString>
#include <QUrl>
#include <functional>

namespace morrowby {

extern const QString AuthorHomePage;
extern const QString AuthorMail;

inline QUrl authorHomePageUrl()
{
    return QUrl(AuthorHomePage, QUrl::StrictMode);
}

// A mail link (RFC 6068): the mail scheme followed by the address.
inline QUrl authorMailUrl()
{
    return QUrl(QStringLiteral("mailto:") + AuthorMail, QUrl::StrictMode);
}

// Opens an address with the desktop's own handler; no shell sees it. Tests
// put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener desktopUrlOpener();

} // namespace morrowby
