// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// lo_spreadsheet.h for the program and everything linking morrowby_reports:
// each call opens the office library on first use and forwards to it.
#include "reports/office_library.h"

#include "core/program_library.h"

namespace morrowby {

namespace {

struct LoadedOffice {
    const OfficeEntry* entry = nullptr;
    QString error;
};

const LoadedOffice& office()
{
    static const LoadedOffice loaded = [] {
        LoadedOffice l;
        using EntryFunction = const OfficeEntry* (*)();
        if (auto f = reinterpret_cast<EntryFunction>(
                programLibraryEntry(QString::fromLatin1(OfficeLibraryName), OfficeEntrySymbol, &l.error)))
            l.entry = f();
        return l;
    }();
    return loaded;
}

} // namespace

QString findSoffice(const LibreOfficeOptions& options)
{
    // Without the bridge no office can be driven, whatever is installed.
    return office().entry ? office().entry->findSoffice(options) : QString();
}

std::unique_ptr<Application> startLibreOffice(const LibreOfficeOptions& options)
{
    if (!office().entry)
        throw SpreadsheetError(QStringLiteral("無法載入 LibreOffice 的連接元件：%1").arg(office().error));
    return office().entry->startLibreOffice(options);
}

qint64 libreOfficeProcessId(const Application& app)
{
    return office().entry ? office().entry->libreOfficeProcessId(app) : 0;
}

void watchOfficeFiles(NativeWatcher watcher)
{
    if (office().entry)
        office().entry->watchOfficeFiles(std::move(watcher));
}

ApplicationFactory libreOfficeFactory(LibreOfficeOptions options)
{
    return [options] { return startLibreOffice(options); };
}

std::unique_ptr<WarmOffice> makeWarmOffice(LibreOfficeOptions options, int idleMs)
{
    return office().entry ? office().entry->makeWarmOffice(std::move(options), idleMs) : nullptr;
}

bool warmOfficeWanted()
{
    return qEnvironmentVariable("MORROWBY_OFFICE_WARM") != QStringLiteral("0");
}

} // namespace morrowby
