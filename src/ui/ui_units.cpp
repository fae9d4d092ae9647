// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ui_units.h"

#include <QFont>
#include <QStringList>

namespace morrowby {

QFont mingFont(double points, bool bold, bool italic)
{
    QFont f(MingFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void installFontSubstitution()
{
    QFont::insertSubstitutions(MingFamily,
                               QStringList{QStringLiteral("AR PL UMing TW"), QStringLiteral("PMingLiU"),
                                           QStringLiteral("AR PL UMing HK"), QStringLiteral("Noto Serif CJK TC")});
}

} // namespace morrowby
