// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The printing path of the statistics windows: the system's default printer,
// or a PDF file when one is named (the same drawing, kept as a file), and a
// window's image on the page with its texts kept as texts.
#include "core/result.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace morrowby {

// What a printout is called in its messages ("排行") and the button that
// prints it again ("列印排行").
struct PrintNames {
    QString what;
    QString button;
};

// Runs `print` on the default printer, or into `pdfOutput` when it is not
// empty; no default printer is a failure that says what to do.
Failure printOnDefaultPrinter(const QString& pdfOutput, const PrintNames& names,
                              const std::function<Failure(QPrinter&)>& print);

// The window's client area as it is laid out now, on one page, made
// smaller where the page is smaller.
Failure printWindowImage(QWidget& window, QPrinter& printer, const PrintNames& names);

} // namespace morrowby
