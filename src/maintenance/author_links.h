// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The author's home page and mail address: the only settings of the program,
// kept here in one place. The values are placeholders of this installation.
#include <QString>
#include <QUrl>
#include <functional>

namespace morrowby {

inline const QString AuthorHomePage = QStringLiteral("https://morrowby.example.com/");
inline const QString AuthorMail = QStringLiteral("morrowby@example.com");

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
