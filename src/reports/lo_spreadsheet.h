// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The spreadsheet layer over LibreOffice Calc. Every application is an office
// of its own: soffice started with a private, temporary user profile and a
// pipe of its own, so an office that the user has open is never touched, and
// ended when the application quits or is destroyed, or when this program
// ends, so no office outlives its export. Every call has a deadline. Documents are shown (not hidden): only a shown
// document keeps and restores its active sheet.
#include "reports/spreadsheet.h"
#include "core/native_file.h"

namespace morrowby {

struct LibreOfficeOptions {
    // The office program; empty: the environment variable MORROWBY_SOFFICE,
    // then soffice or libreoffice on PATH, then the usual install folder.
    QString soffice;
    int startTimeoutMs = 30000; // until the office answers on its pipe
    int startAttempts = 2;      // a start that does not answer is tried again
    int quitTimeoutMs = 10000;  // until it is killed after being asked to end
    // Until an office that does not answer a call (stopped, hung, or held
    // by a dialog of its own) is ended, so that the call fails; the
    // environment variable MORROWBY_OFFICE_DEADLINE_MS takes precedence.
    int callTimeoutMs = 30000;
};

// The office program that would be started; empty when there is none.
QString findSoffice(const LibreOfficeOptions& options = {});

// Starts one office; throws SpreadsheetError when it is missing or does not
// answer in time.
std::unique_ptr<Application> startLibreOffice(const LibreOfficeOptions& options = {});

// The id of the office process of an application from startLibreOffice (on
// Unix also the id of its process group); 0 for any other application.
qint64 libreOfficeProcessId(const Application& app);

// The office library keeps its own copy of the file seam: tests watch the
// steps of its saves through this (see setNativeWatcher).
void watchOfficeFiles(NativeWatcher watcher);

// The factory that the exports receive.
ApplicationFactory libreOfficeFactory(LibreOfficeOptions options = {});

// An office kept ready between exports, so that a click does not wait for
// one to start: started in the background when a window that can export is
// on screen (invisible, at low priority), lent to each export (which opens
// its workbook there and shows it as a fresh office would), its workbooks
// closed at the export's end. It is ended with this program (by its
// guardian, also when the program dies) or after `idleMs` without an
// export; an office that was ended or stopped answering is replaced by a
// fresh one at the next export. Every guarantee of a fresh office holds:
// the deadline of every call, the refusals before anything is written, no
// lock left behind.
class WarmOffice {
public:
    virtual ~WarmOffice() = default;
    // Starts the office in the background, unless one runs or is starting.
    virtual void prepare() = 0;
    // The office for one export; its quit() ends the export, not the office.
    // Throws SpreadsheetError as startLibreOffice does.
    virtual std::unique_ptr<Application> lease() = 0;
    // The process of the office kept (0: none).
    virtual qint64 processId() const = 0;
};

inline constexpr int WarmOfficeIdleMs = 10 * 60 * 1000;

// Null when the office library cannot be opened (lease() through
// libreOfficeFactory then says why).
std::unique_ptr<WarmOffice> makeWarmOffice(LibreOfficeOptions options = {}, int idleMs = WarmOfficeIdleMs);

// Exports use a warm office unless MORROWBY_OFFICE_WARM is 0.
bool warmOfficeWanted();

} // namespace morrowby
