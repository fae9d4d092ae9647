// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Layouts are kept in twips as designed; 15 twips make a pixel at 96 dpi.
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>

namespace morrowby {

constexpr int tw(int twips)
{
    return (twips + 7) / 15;
}

inline QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

inline QSize twSize(int width, int height)
{
    return QSize(tw(width), tw(height));
}

// The Ming face of the captions, "新細明體", substituted by an installed
// Ming font where it is missing.
inline const QString MingFamily = QStringLiteral("新細明體");
QFont mingFont(double points, bool bold = false, bool italic = false);
// "新細明體" and the Ming fonts that stand in for it, in the order tried.
QStringList mingFamilies();
// Registers the substitution; called once at start-up (and by the tests).
// `installed`, where the font configuration was asked, says for each of
// mingFamilies() whether a font of that name is there.
void installFontSubstitution(const QList<bool>& installed = {});

} // namespace morrowby
