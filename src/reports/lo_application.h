// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One office of LibreOffice Calc as the spreadsheet layer's application:
// its process, the connection to it, and its open workbooks.
#include "reports/lo_session.h"
#include "reports/lo_spreadsheet.h"
#include "reports/soffice_process.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>

#include <QElapsedTimer>

#include <vector>

namespace morrowby::lo {

class LoApplication final : public Application {
public:
    explicit LoApplication(const LibreOfficeOptions& options);
    // Starts the office at low priority without waiting for it: finishStart
    // (on any thread, before any other call) connects and loads Calc once in
    // an invisible document, so that the next workbook opens at once.
    struct Later {};
    LoApplication(const LibreOfficeOptions& options, Later);
    void finishStart();
    // Ends an office whose finishStart is still running, so that it fails
    // at once.
    void abortStart() const
    {
        if (process_)
            process_->endGroup();
    }
    ~LoApplication() override;

    // The office runs and answers a call; false once it has ended, been
    // killed or outlived a deadline.
    bool alive();
    // The end of one export in an office that stays: every workbook closed
    // without saving (and any lock of ours that the office left removed),
    // nothing left on screen.
    void endExport();

    void setVisible(bool visible) override;

    void openWorkbook(const fs::path& path) override;
    void newWorkbook(int sheets) override;
    int workbookCount() const override { return int(docs_.size()); }
    qint64 processId() const { return process_ ? process_->id() : 0; }

    void saveWorkbookAs(int index, const fs::path& path) override;

    void closeAll() override;

    void quit() override;

    int sheetCount() override;
    QString sheetName(int index) override;

    std::unique_ptr<Worksheet> worksheet(const QString& name) override;
    std::unique_ptr<Worksheet> worksheet(int index) override;
    std::unique_ptr<Worksheet> activeSheet() override;
    std::unique_ptr<Worksheet> addWorksheet() override;
    std::unique_ptr<Range> range(const QString& address) override;

private:
    void check() const { session_->check(); }

    void connect(const Reference<uno::XComponentContext>& local, bool onWindowThread = true);

    void show(const Reference<frame::XModel>& doc);

    Reference<frame::XModel> activeDoc() const;
    Reference<container::XIndexAccess> sheetList() const;
    static uno::Sequence<OUString> sheetNames(const Reference<container::XIndexAccess>& list);
    Reference<sheet::XSpreadsheetView> view() const;
    std::unique_ptr<Worksheet> handle(const Reference<sheet::XSpreadsheet>& s) const;

    LibreOfficeOptions options_;
    qint64 startBudgetMs_ = 0; // for the whole start, from `starting_`
    QElapsedTimer starting_;
    QString program_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    std::unique_ptr<SofficeProcess> process_;
    Reference<uno::XComponentContext> remote_;
    Reference<frame::XDesktop2> desktop_;
    std::vector<Reference<frame::XModel>> docs_;
    // The sheets of the workbook last asked for, and its view (on the call
    // thread); forgotten with the workbooks.
    void forgetSheets();
    mutable Reference<frame::XModel> listedDoc_;
    mutable Reference<container::XIndexAccess> listed_;
    mutable Reference<sheet::XSpreadsheetView> viewKept_;
    std::vector<fs::path> opened_;
    bool visible_ = true;
};

} // namespace morrowby::lo
