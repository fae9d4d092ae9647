// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The office reads the workbook names (Chinese) in the character set of its
// locale: under LC_ALL=C, POSIX or a locale that is not installed it cannot
// open them and stalls. It is given a UTF-8 locale of its own then.
#include <QProcessEnvironment>

namespace morrowby {

// The environment to start the office with: the user's, with LC_ALL set to
// C.UTF-8 when the locale in force is not an installed UTF-8 one.
QProcessEnvironment officeEnvironment(QProcessEnvironment user);

} // namespace morrowby
