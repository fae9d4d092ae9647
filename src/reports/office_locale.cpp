// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/office_locale.h"

#include <clocale>
#include <locale.h>

namespace morrowby {

namespace {

bool installedUtf8(const QString& name)
{
    const QString lower = name.toLower();
    if (!lower.contains(QLatin1String("utf-8")) && !lower.contains(QLatin1String("utf8")))
        return false;
    const locale_t l = ::newlocale(LC_CTYPE_MASK, name.toLocal8Bit().constData(), locale_t(nullptr));
    if (!l)
        return false;
    ::freelocale(l);
    return true;
}

} // namespace

QProcessEnvironment officeEnvironment(QProcessEnvironment user)
{
    // The first that is set decides the character set, as in the C library.
    QString inForce;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        inForce = user.value(QString::fromLatin1(name));
        if (!inForce.isEmpty())
            break;
    }
    if (!installedUtf8(inForce))
        user.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return user;
}

} // namespace morrowby
