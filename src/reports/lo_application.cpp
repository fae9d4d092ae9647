// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_application.h"

#include "reports/lo_range.h"
#include "reports/lo_refusing_handler.h"
#include "reports/lo_worksheet.h"
#include "reports/stale_lock.h"
#include "core/native_file.h"

#include <QElapsedTimer>
#include <QUuid>

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include <chrono>
#include <future>

namespace morrowby::lo {

LoApplication::LoApplication(const LibreOfficeOptions& options) : options_(options)
{
    const QString program = findSoffice(options);
    program_ = program;
    if (program.isEmpty())
        throw SpreadsheetError(QStringLiteral(
            "找不到 LibreOffice：請安裝 LibreOffice Calc，或以環境變數 MORROWBY_SOFFICE 指定 soffice 的位置"));
    const auto local = localContext();
    session_->calls = std::make_unique<OfficeCalls>(officeDeadlineMs(options.callTimeoutMs), [this] {
        if (process_)
            process_->stop(0);
    });
    // The whole start, a second attempt included, within the deadline of a
    // call: an office that does not answer is given up as soon as one that
    // hangs in a call would be.
    startBudgetMs_ = std::min(options.startTimeoutMs, session_->calls->deadlineMs());
    starting_.start();
    for (int attempt = 1;; ++attempt) {
        process_ = std::make_unique<SofficeProcess>(program, int(startBudgetMs_ - starting_.elapsed()));
        try {
            connect(local);
            break;
        } catch (const SpreadsheetError&) {
            process_.reset();
            if (attempt >= std::max(1, options.startAttempts) || session_->calls->timedOut()
                || starting_.elapsed() >= startBudgetMs_)
                throw;
        }
    }
}

LoApplication::LoApplication(const LibreOfficeOptions& options, Later) : options_(options)
{
    program_ = findSoffice(options);
    if (program_.isEmpty())
        throw SpreadsheetError(QStringLiteral(
            "找不到 LibreOffice：請安裝 LibreOffice Calc，或以環境變數 MORROWBY_SOFFICE 指定 soffice 的位置"));
    session_->calls = std::make_unique<OfficeCalls>(officeDeadlineMs(options.callTimeoutMs), [this] {
        if (process_)
            process_->stop(0);
    });
    // One attempt within the same budget as a start that is waited for; an
    // office that misses it is replaced by a fresh one at the next export.
    startBudgetMs_ = std::min(options.startTimeoutMs, session_->calls->deadlineMs());
    starting_.start();
    process_ = std::make_unique<SofficeProcess>(program_, int(startBudgetMs_), SofficeProcess::LowPriority);
}

void LoApplication::finishStart()
{
    // The local side of the connection reads the office's type libraries:
    // here, off the window thread.
    connect(localContext(), false);
    // Calc's own libraries load with its first document: one that is never
    // shown, closed at once.
    session_->call(QStringLiteral("預備 LibreOffice Calc"), [&] {
        Reference<frame::XComponentLoader> loader(desktop_, UNO_QUERY_THROW);
        const auto args = properties({property("Hidden", uno::Any(true))});
        Reference<util::XCloseable> doc(loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, args),
                                        UNO_QUERY_THROW);
        doc->close(true);
    });
}

bool LoApplication::alive()
{
    if (session_->ended || session_->calls->timedOut() || !process_ || process_->ended(0) || !desktop_.is())
        return false;
    try {
        session_->call(QStringLiteral("確認 LibreOffice"), [&] { desktop_->getCurrentFrame(); });
        return true;
    } catch (const SpreadsheetError&) {
        return false;
    }
}

void LoApplication::endExport()
{
    if (session_->ended)
        return;
    try {
        closeAll();
    } catch (...) {
    }
    docs_.clear();
    forgetSheets();
    for (const auto& path : opened_)
        removeLockOf(path, process_->profile());
    opened_.clear();
    visible_ = true;
}

LoApplication::~LoApplication()
{
    try {
        quit();
    } catch (...) {
    }
}

void LoApplication::setVisible(bool visible)
{
    check();
    visible_ = visible;
    for (const auto& doc : docs_)
        show(doc);
}

void LoApplication::openWorkbook(const fs::path& path)
{
    check();
    const QString name = toQString(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw SpreadsheetError(QStringLiteral("找不到活頁簿：") + name);
    // The office would ask whether to open a file in use read-only.
    if (const auto holder = workbookLockHolder(path))
        throw SpreadsheetError(QStringLiteral("活頁簿 %1 正被另一個 LibreOffice 開啟中（%2），現在無法寫入。")
                                   .arg(name, lockHolderText(*holder)));
    const rtl::Reference<RefusingHandler> handler(new RefusingHandler);
    const auto doc = session_->call(QStringLiteral("開啟 %1").arg(name), [&]() -> Reference<frame::XModel> {
        Reference<frame::XComponentLoader> loader(desktop_, UNO_QUERY_THROW);
        // Shown, not hidden: a hidden document neither keeps nor
        // restores its active sheet. The filter is given, so that a file
        // that is no workbook is refused instead of being read as text.
        const auto args = properties({
            property("Hidden", uno::Any(false)),
            property("FilterName", uno::Any(OUString("MS Excel 97"))),
            property("InteractionHandler", uno::Any(Reference<task::XInteractionHandler>(handler.get()))),
            property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
            property("UpdateDocMode", uno::Any(document::UpdateDocMode::NO_UPDATE)),
        });
        Reference<lang::XComponent> component;
        try {
            component = loader->loadComponentFromURL(fileUrl(path), "_blank", 0, args);
        } catch (const io::IOException&) {
        } catch (const lang::IllegalArgumentException&) {
            // The file is no workbook, or a question was refused.
        }
        Reference<frame::XModel> model(component, UNO_QUERY);
        Reference<sheet::XSpreadsheetDocument> sheets(component, UNO_QUERY);
        Reference<frame::XStorable> storable(component, UNO_QUERY);
        const bool readOnly = storable.is() && storable->isReadonly();
        if (!model.is() || !sheets.is() || readOnly) {
            if (Reference<util::XCloseable> c{component, UNO_QUERY}; c.is())
                c->close(true);
            if (handler->askedAboutALock())
                throw SpreadsheetError(QStringLiteral("活頁簿 %1 正被另一個程式開啟中，現在無法寫入。").arg(name));
            if (readOnly)
                // Its changes could not be saved over it.
                throw SpreadsheetError(
                    QStringLiteral("%1 只能以唯讀方式開啟活頁簿 %2，現在無法寫入。").arg(OfficeName, name));
            throw SpreadsheetError(
                QStringLiteral("%1 不是可以讀取的 Excel 活頁簿（檔案可能損壞、不完整或不是活頁簿）。").arg(name));
        }
        return model;
    });
    docs_.push_back(doc);
    opened_.push_back(path);
    show(doc);
}

void LoApplication::newWorkbook(int sheets)
{
    check();
    if (sheets < 1)
        throw SpreadsheetError(QStringLiteral("活頁簿至少要有一個工作表"));
    auto doc = session_->call(QStringLiteral("新增活頁簿"), [&] {
        Reference<frame::XComponentLoader> loader(desktop_, UNO_QUERY_THROW);
        const auto args = properties({property("Hidden", uno::Any(false))});
        Reference<frame::XModel> model(loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, args),
                                       UNO_QUERY_THROW);
        // The office names new sheets in its own language; these names
        // are fixed.
        Reference<sheet::XSpreadsheets> list
            = Reference<sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets();
        Reference<container::XIndexAccess> indexed(list, UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < indexed->getCount(); ++i)
            Reference<container::XNamed>(indexed->getByIndex(i), UNO_QUERY_THROW)
                ->setName(ou(QStringLiteral("~morrowby%1").arg(i)));
        while (indexed->getCount() < sheets)
            list->insertNewByName(ou(QStringLiteral("~morrowby%1").arg(indexed->getCount())),
                                  sal_Int16(indexed->getCount()));
        while (indexed->getCount() > sheets)
            list->removeByName(
                Reference<container::XNamed>(indexed->getByIndex(indexed->getCount() - 1), UNO_QUERY_THROW)->getName());
        for (sal_Int32 i = 0; i < indexed->getCount(); ++i)
            Reference<container::XNamed>(indexed->getByIndex(i), UNO_QUERY_THROW)
                ->setName(ou(QStringLiteral("Sheet%1").arg(i + 1)));
        Reference<sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)
            ->setActiveSheet(Reference<sheet::XSpreadsheet>(indexed->getByIndex(0), UNO_QUERY_THROW));
        return model;
    });
    docs_.push_back(doc);
    show(doc);
}

void LoApplication::saveWorkbookAs(int index, const fs::path& path)
{
    check();
    if (index < 1 || index > int(docs_.size()))
        throw SpreadsheetError(QStringLiteral("沒有第 %1 個開啟的活頁簿").arg(index));
    const QString name = toQString(path);
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec))
        throw SpreadsheetError(QStringLiteral("資料夾不存在：") + toQString(path.parent_path()));
    // The new file is written beside the target and renamed over it only
    // once complete, so an interrupted save leaves the old file as it was.
    const fs::path partial = path.parent_path()
        / toPath(QStringLiteral(".%1.%2.saving")
                     .arg(QString::fromStdU16String(path.filename().u16string()),
                          QUuid::createUuid().toString(QUuid::Id128).left(8)));
    try {
        session_->call(QStringLiteral("儲存 %1").arg(name), [&] {
            Reference<frame::XStorable> storable(docs_[std::size_t(index - 1)], UNO_QUERY_THROW);
            const Reference<task::XInteractionHandler> handler(new RefusingHandler);
            const auto args = properties({
                property("FilterName", uno::Any(OUString("MS Excel 97"))),
                property("Overwrite", uno::Any(true)),
                property("InteractionHandler", uno::Any(handler)),
            });
            storable->storeToURL(fileUrl(partial), args);
        });
        if (!fs::is_regular_file(partial, ec))
            throw SpreadsheetError(QStringLiteral("無法儲存活頁簿：") + name);
        // The stored file is on disk before it replaces the old one, and the
        // rename is on disk before the save counts as done, as with the day
        // files: a power cut after "處理完畢" leaves the whole new workbook.
        NativeFile stored;
        NativeError failure = stored.openForReading(partial);
        if (!failure)
            failure = stored.flushData();
        stored.close();
        if (failure)
            throw SpreadsheetError(QStringLiteral("無法把 %1 寫到磁碟上：%2").arg(name, failure.text()));
        if (const NativeError replaced = replaceFile(partial, path))
            throw SpreadsheetError(QStringLiteral("無法取代 %1：%2").arg(name, replaced.text()));
        if (const NativeError flushed = flushFolder(path.parent_path()))
            throw SpreadsheetError(QStringLiteral("%1 已儲存，但資料夾無法寫到磁碟上：%2").arg(name, flushed.text()));
    } catch (...) {
        fs::remove(partial, ec);
        // An office ended while it stored leaves a lock of the staged file.
        if (process_)
            removeLockOf(partial, process_->profile());
        throw;
    }
}

void LoApplication::closeAll()
{
    check();
    auto docs = std::move(docs_);
    docs_.clear();
    forgetSheets();
    session_->call(QStringLiteral("關閉活頁簿"), [&] {
        for (const auto& doc : docs) {
            try {
                Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            } catch (const util::CloseVetoException&) {
                Reference<lang::XComponent>(doc, UNO_QUERY_THROW)->dispose();
            }
        }
    });
}

void LoApplication::quit()
{
    if (session_->ended)
        return;
    // Documents are closed first: the office would ask whether to save
    // a changed one before it ends.
    try {
        closeAll();
    } catch (...) {
    }
    session_->ended = true;
    docs_.clear();
    forgetSheets();
    // The request to end runs beside this thread, so that an office that
    // hangs or shows a question of its own is killed after a bounded wait.
    auto desktop = desktop_;
    auto ending = std::async(std::launch::async, [desktop] {
        try {
            return desktop.is() && desktop->terminate();
        } catch (...) {
            return false; // it ends while answering, or has already gone
        }
    });
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    while (!(answered = ending.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
           && waited.elapsed() < options_.quitTimeoutMs)
        OfficeCalls::pause(20);
    if (!answered)
        process_->stop(0);
    const bool ended = ending.get();
    desktop_.clear();
    remote_.clear();
    process_->stop(ended ? options_.quitTimeoutMs : 1000);
    // An office that was ended leaves the locks of its documents.
    for (const auto& path : opened_)
        removeLockOf(path, process_->profile());
}

int LoApplication::sheetCount()
{
    check();
    return session_->call(QStringLiteral("讀取工作表數"), [&] { return int(sheetList()->getCount()); });
}

std::unique_ptr<Worksheet> LoApplication::worksheet(const QString& name)
{
    check();
    return session_->call(QStringLiteral("取得工作表 %1").arg(name), [&] {
        const auto list = sheetList();
        const uno::Sequence<OUString> names = sheetNames(list);
        for (sal_Int32 i = 0; i < names.getLength(); ++i)
            if (qs(names[i]).compare(name, Qt::CaseInsensitive) == 0)
                return handle(Reference<sheet::XSpreadsheet>(list->getByIndex(i), UNO_QUERY_THROW));
        throw SpreadsheetError(QStringLiteral("沒有名為「%1」的工作表").arg(name));
    });
}

QString LoApplication::sheetName(int index)
{
    check();
    return session_->call(QStringLiteral("讀取工作表名稱"), [&] {
        const auto list = sheetList();
        if (index < 1 || index > list->getCount())
            throw SpreadsheetError(QStringLiteral("沒有第 %1 個工作表").arg(index));
        return qs(Reference<container::XNamed>(list->getByIndex(index - 1), UNO_QUERY_THROW)->getName());
    });
}

std::unique_ptr<Worksheet> LoApplication::worksheet(int index)
{
    check();
    return session_->call(QStringLiteral("取得第 %1 個工作表").arg(index), [&] {
        const auto list = sheetList();
        if (index < 1 || index > list->getCount())
            throw SpreadsheetError(QStringLiteral("沒有第 %1 個工作表").arg(index));
        return handle(Reference<sheet::XSpreadsheet>(list->getByIndex(index - 1), UNO_QUERY_THROW));
    });
}

std::unique_ptr<Worksheet> LoApplication::activeSheet()
{
    check();
    return session_->call(QStringLiteral("取得使用中的工作表"), [&] { return handle(view()->getActiveSheet()); });
}

std::unique_ptr<Worksheet> LoApplication::addWorksheet()
{
    check();
    return session_->call(QStringLiteral("新增工作表"), [&] {
        const auto v = view();
        const auto active = v->getActiveSheet();
        const sal_Int16 at = Reference<sheet::XCellRangeAddressable>(active, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        const auto list = sheetList();
        Reference<sheet::XSpreadsheets> sheets(list, UNO_QUERY_THROW);
        const uno::Sequence<OUString> names = sheetNames(list);
        auto taken = [&](const QString& candidate) {
            for (const OUString& existing : names)
                if (qs(existing).compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        int n = names.getLength() + 1;
        while (taken(QStringLiteral("Sheet%1").arg(n)))
            ++n;
        const OUString name = ou(QStringLiteral("Sheet%1").arg(n));
        sheets->insertNewByName(name, at);
        Reference<sheet::XSpreadsheet> added(sheets->getByName(name), UNO_QUERY_THROW);
        v->setActiveSheet(added);
        return handle(added);
    });
}

std::unique_ptr<Range> LoApplication::range(const QString& address)
{
    check();
    const auto sheet = session_->call(QStringLiteral("取得使用中的工作表"), [&] { return view()->getActiveSheet(); });
    return makeRange(session_, sheet, address);
}

void LoApplication::connect(const Reference<uno::XComponentContext>& local, bool onWindowThread)
{
    const OUString url = ou(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(process_->pipe()));
    Reference<bridge::XUnoUrlResolver> resolver
        = session_->call(QStringLiteral("連線準備"), [&] { return bridge::UnoUrlResolver::create(local); });
    for (;;) {
        bool listening = true;
        session_->call(QStringLiteral("連線"), [&] {
            try {
                remote_.set(resolver->resolve(url), UNO_QUERY_THROW);
            } catch (const connection::NoConnectException&) {
                listening = false;
            }
        });
        if (listening)
            break;
        // Waiting on the process notices at once an office that ends
        // instead of answering.
        OfficeCalls::pause(100);
        // Off the window thread the process is only looked at: the window
        // thread notices its end.
        if (onWindowThread ? process_->ended(0) : !process_->running())
            throw SpreadsheetError(
                QStringLiteral("LibreOffice 啟動後立即結束了（%1），無法使用：請確認 %2 是可以執行的 LibreOffice。")
                    .arg(process_->exitText(), program_));
        if (starting_.elapsed() > startBudgetMs_) {
            process_->stop(0);
            throw SpreadsheetError(QStringLiteral("LibreOffice 在 %1 秒內沒有回應，無法使用")
                                       .arg(QString::number(startBudgetMs_ / 1000.0)));
        }
    }
    desktop_ = session_->call(QStringLiteral("連線"), [&] { return frame::Desktop::create(remote_); });
}

void LoApplication::show(const Reference<frame::XModel>& doc)
{
    session_->call(QStringLiteral("顯示活頁簿"), [&] {
        if (auto controller = doc->getCurrentController(); controller.is())
            if (auto frame = controller->getFrame(); frame.is())
                if (auto window = frame->getContainerWindow(); window.is())
                    window->setVisible(visible_);
    });
}

Reference<frame::XModel> LoApplication::activeDoc() const
{
    if (docs_.empty())
        throw SpreadsheetError(QStringLiteral("沒有開啟的活頁簿"));
    return docs_.back();
}

void LoApplication::forgetSheets()
{
    listed_.clear();
    listedDoc_.clear();
    viewKept_.clear();
}

Reference<container::XIndexAccess> LoApplication::sheetList() const
{
    // The office makes a new object for the sheets at each request, and each
    // new object costs a round trip per interface asked of it; one of them
    // follows the workbook's sheets as well as the next.
    const auto doc = activeDoc();
    if (listedDoc_.get() != doc.get() || !listed_.is()) {
        Reference<sheet::XSpreadsheetDocument> sheets(doc, UNO_QUERY_THROW);
        listed_.set(sheets->getSheets(), UNO_QUERY_THROW);
        listedDoc_ = doc;
    }
    return listed_;
}

uno::Sequence<OUString> LoApplication::sheetNames(const Reference<container::XIndexAccess>& list)
{
    // In the order of the sheets, in one round trip.
    return Reference<container::XNameAccess>(list, UNO_QUERY_THROW)->getElementNames();
}

Reference<sheet::XSpreadsheetView> LoApplication::view() const
{
    // Asked for each time, as the workbook's window may change; the view
    // kept of the last one spares asking the same window for its interface
    // again.
    viewKept_.set(activeDoc()->getCurrentController(), UNO_QUERY_THROW);
    return viewKept_;
}

std::unique_ptr<Worksheet> LoApplication::handle(const Reference<sheet::XSpreadsheet>& s) const
{
    return std::make_unique<LoWorksheet>(session_, activeDoc(), s);
}

} // namespace morrowby::lo
