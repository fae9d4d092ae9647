// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_spreadsheet.h"

#include "reports/lo_application.h"
#include "reports/lo_warm_office.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace morrowby {

// The first source that is set decides. A program named in the options or the environment that
// cannot be run gives an empty result and does not fall through to the next source, so a wrong
// setting does not quietly start another office.
QString findSoffice(const LibreOfficeOptions& options)
{
    auto runnable = [](const QString& p) {
        const QFileInfo info(p);
        return !p.isEmpty() && info.isFile() && info.isExecutable();
    };
    if (!options.soffice.isEmpty())
        return runnable(options.soffice) ? options.soffice : QString();
    const QString fromEnv = qEnvironmentVariable("MORROWBY_SOFFICE");
    if (!fromEnv.isEmpty())
        return runnable(fromEnv) ? fromEnv : QString();
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    const QString installed = QStringLiteral(MORROWBY_LO_PROGRAM_DIR "/soffice");
    return runnable(installed) ? installed : QString();
}

std::unique_ptr<Application> startLibreOffice(const LibreOfficeOptions& options)
{
    return std::make_unique<lo::LoApplication>(options);
}

// An application that is not an LoApplication may still be one lent by the warm office, so that
// side is asked next.
qint64 libreOfficeProcessId(const Application& app)
{
    if (const auto* lo = dynamic_cast<const lo::LoApplication*>(&app))
        return lo->processId();
    return lo::leasedProcessId(app);
}

void watchOfficeFiles(NativeWatcher watcher)
{
    setNativeWatcher(std::move(watcher));
}

ApplicationFactory libreOfficeFactory(LibreOfficeOptions options)
{
    // The options are copied into the factory, which may outlive the caller's; each call starts
    // another office.
    return [options] { return startLibreOffice(options); };
}

} // namespace morrowby
