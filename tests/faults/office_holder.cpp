// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for a Morrowby that dies in the middle of an export: it starts
// its office, opens the workbook named on its command line (so the office
// holds its lock), prints the office's process id and waits to be killed.
#include "reports/lo_spreadsheet.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace morrowby;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    try {
        auto office = startLibreOffice();
        office->openWorkbook(toPath(QString::fromLocal8Bit(argv[1])));
        std::printf("%lld\n", static_cast<long long>(libreOfficeProcessId(*office)));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    } catch (const SpreadsheetError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
