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

} // namespace morrowby
