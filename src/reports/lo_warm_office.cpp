// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_warm_office.h"

#include "reports/lo_application.h"

#include <QTimer>

#include <chrono>
#include <future>

namespace morrowby {

namespace lo {

namespace {

class Lease;

class LoWarmOffice final : public WarmOffice {
public:
    LoWarmOffice(LibreOfficeOptions options, int idleMs) : options_(std::move(options))
    {
        idle_.setSingleShot(true);
        idle_.setInterval(idleMs);
        QObject::connect(&idle_, &QTimer::timeout, &idle_, [this] {
            if (!leased_)
                end();
        });
    }
    ~LoWarmOffice() override { end(); }

    void prepare() override
    {
        if (app_ || leased_)
            return;
        try {
            app_ = std::make_unique<LoApplication>(options_, LoApplication::Later{});
        } catch (const SpreadsheetError&) {
            return; // the export starts one itself and says what is wrong
        }
        LoApplication* app = app_.get();
        starting_ = std::async(std::launch::async, [app] { app->finishStart(); });
        idle_.start();
    }

    std::unique_ptr<Application> lease() override;

    qint64 processId() const override { return app_ ? app_->processId() : 0; }

    // The export has ended: its workbooks are closed, the office waits for
    // the next one, or goes when it no longer answers.
    void release()
    {
        leased_ = false;
        if (app_ && app_->alive()) {
            app_->endExport();
            if (app_->alive()) {
                idle_.start();
                return;
            }
        }
        app_.reset();
    }

private:
    // Waits for a start in the background to finish, keeping the windows
    // painted; an office that did not get ready is ended.
    void finishStarting()
    {
        if (!starting_.valid())
            return;
        while (starting_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            OfficeCalls::pause(20);
        try {
            starting_.get();
        } catch (...) {
            app_.reset();
        }
    }

    // An office still getting ready is not waited for.
    void end()
    {
        idle_.stop();
        if (app_ && starting_.valid() && starting_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            app_->abortStart();
        finishStarting();
        app_.reset();
    }

    LibreOfficeOptions options_;
    std::unique_ptr<LoApplication> app_;
    std::future<void> starting_;
    QTimer idle_;
    bool leased_ = false;
};

// The warm office as one export sees it: every call goes to the office,
// and quitting hands it back.
class Lease final : public Application {
public:
    Lease(LoWarmOffice& pool, LoApplication& app) : pool_(pool), app_(app) {}
    ~Lease() override { quit(); }

    qint64 processId() const { return ended_ ? 0 : app_.processId(); }

    void setVisible(bool visible) override { office().setVisible(visible); }
    void openWorkbook(const fs::path& path) override { office().openWorkbook(path); }
    void newWorkbook(int sheets) override { office().newWorkbook(sheets); }
    int workbookCount() const override { return ended_ ? 0 : app_.workbookCount(); }
    void saveWorkbookAs(int index, const fs::path& path) override { office().saveWorkbookAs(index, path); }
    void closeAll() override { office().closeAll(); }
    void quit() override
    {
        if (std::exchange(ended_, true))
            return;
        pool_.release();
    }
    int sheetCount() override { return office().sheetCount(); }
    QString sheetName(int index) override { return office().sheetName(index); }
    std::unique_ptr<Worksheet> worksheet(const QString& name) override { return office().worksheet(name); }
    std::unique_ptr<Worksheet> worksheet(int index) override { return office().worksheet(index); }
    std::unique_ptr<Worksheet> activeSheet() override { return office().activeSheet(); }
    std::unique_ptr<Worksheet> addWorksheet() override { return office().addWorksheet(); }
    std::unique_ptr<Range> range(const QString& address) override { return office().range(address); }

private:
    LoApplication& office()
    {
        if (ended_)
            throw SpreadsheetError(QStringLiteral("LibreOffice 已經結束"));
        return app_;
    }

    LoWarmOffice& pool_;
    LoApplication& app_;
    bool ended_ = false;
};

std::unique_ptr<Application> LoWarmOffice::lease()
{
    // Exports run one at a time (their windows are modal); another one
    // meanwhile gets an office of its own.
    if (leased_)
        return std::make_unique<LoApplication>(options_);
    idle_.stop();
    finishStarting();
    if (app_ && !app_->alive())
        app_.reset(); // killed, ended or no longer answering: a fresh one
    if (!app_)
        app_ = std::make_unique<LoApplication>(options_);
    leased_ = true;
    return std::make_unique<Lease>(*this, *app_);
}

} // namespace

qint64 leasedProcessId(const Application& app)
{
    const auto* lease = dynamic_cast<const Lease*>(&app);
    return lease ? lease->processId() : 0;
}

} // namespace lo

std::unique_ptr<WarmOffice> makeWarmOffice(LibreOfficeOptions options, int idleMs)
{
    return std::make_unique<lo::LoWarmOffice>(std::move(options), idleMs);
}

} // namespace morrowby
