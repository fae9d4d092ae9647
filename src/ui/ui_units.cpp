// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ui_units.h"

#include <QFont>
#include <QStringList>

namespace morrowby {

namespace {

// The families each Ming font asks for (see installFontSubstitution).
QStringList& askedFamilies()
{
    static QStringList families{MingFamily};
    return families;
}

} // namespace

QFont mingFont(double points, bool bold, bool italic)
{
    QFont f(MingFamily);
    f.setFamilies(askedFamilies());
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QStringList mingFamilies()
{
    return {MingFamily, QStringLiteral("AR PL UMing TW"), QStringLiteral("PMingLiU"), QStringLiteral("AR PL UMing HK"),
            QStringLiteral("Noto Serif CJK TC")};
}

void installFontSubstitution(const QList<bool>& installed)
{
    const QStringList names = mingFamilies();
    QFont::insertSubstitutions(MingFamily, names.mid(1));
    // Where "新細明體" is missing, Qt looks for it among every font (a
    // fontconfig sort of the whole set, about a millisecond at start)
    // before it takes the substitutes in turn. Asking for the first
    // installed substitute, with the ones after it, gives the same face and
    // the same fallbacks at once. Without it installed, or without any
    // substitute, "新細明體" is asked for as before.
    QStringList asked{MingFamily};
    if (installed.size() == names.size() && !installed.first())
        for (qsizetype i = 1; i < names.size(); ++i)
            if (installed[i]) {
                asked = names.mid(i);
                break;
            }
    askedFamilies() = asked;
}

} // namespace morrowby
