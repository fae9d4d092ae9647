// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt's own texts (the buttons of message boxes, input boxes and the print
// dialog) in traditional Chinese, whatever the system's language.
class QCoreApplication;

namespace morrowby {

// Loads Qt's traditional-Chinese translation into `app`; false when it could
// not be found (Qt's English texts stay then).
bool installQtTranslations(QCoreApplication& app);

} // namespace morrowby
