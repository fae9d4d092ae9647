// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_spreadsheet.h"

#include "reports/cell_address.h"
#include "reports/colour_palette.h"
#include "reports/office_calls.h"
#include "reports/office_guardian.h"
#include "reports/office_locale.h"
#include "reports/stale_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/chart/XAxisXSupplier.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XTableChart.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ref.hxx>
#include <rtl/ustring.hxx>

#include <chrono>
#include <future>
#include <mutex>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace morrowby {

namespace {

using namespace ::com::sun::star;
using rtl::OUString;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

OUString ou(const QString& s)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), sal_Int32(s.size()));
}
QString qs(const OUString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

OUString fileUrl(const fs::path& path)
{
    OUString url;
    const QString absolute = QFileInfo(toQString(path)).absoluteFilePath();
    if (osl::FileBase::getFileURLFromSystemPath(ou(absolute), url) != osl::FileBase::E_None)
        throw SpreadsheetError(QStringLiteral("路徑無效：") + absolute);
    return url;
}

beans::PropertyValue property(const char* name, const uno::Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

uno::Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> list)
{
    uno::Sequence<beans::PropertyValue> seq(sal_Int32(list.size()));
    auto* out = seq.getArray();
    for (const auto& p : list)
        *out++ = p;
    return seq;
}

const QString OfficeName = QStringLiteral("LibreOffice Calc");

// Runs one call into the office; whatever the office throws (a refused
// call, or a DisposedException when its process has died) becomes the
// layer's error.
template <class F>
auto converted(const QString& what, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const SpreadsheetError&) {
        throw;
    } catch (const lang::DisposedException&) {
        throw SpreadsheetError(QStringLiteral("%1 已經結束或失去連線（%2）").arg(OfficeName, what));
    } catch (const uno::Exception& e) {
        throw SpreadsheetError(QStringLiteral("%1 無法完成「%2」：%3").arg(OfficeName, what, qs(e.Message)));
    }
}

// The local end of the connection; it lives for the rest of the run.
Reference<uno::XComponentContext> localContext()
{
    static std::mutex mutex;
    static Reference<uno::XComponentContext> context;
    std::lock_guard lock(mutex);
    if (!context.is()) {
        const QString ini = QStringLiteral(MORROWBY_LO_PROGRAM_DIR "/fundamentalrc");
        if (!QFile::exists(ini))
            throw SpreadsheetError(
                QStringLiteral("找不到 LibreOffice 的程式庫（%1）：請安裝 LibreOffice Calc").arg(ini));
        context = converted(QStringLiteral("連線準備"), [&] {
            // The office's own bootstrap file names its type and service
            // libraries, as the office's launcher would.
            rtl::Bootstrap::set("URE_BOOTSTRAP", ou(QStringLiteral("vnd.sun.star.pathname:") + ini));
            return cppu::defaultBootstrap_InitialComponentContext();
        });
    }
    return context;
}

// Settings of the private profile that keep a fresh office from showing its
// first-start dialogs, tips and document recovery.
const char* const ProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/AutoSave"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/RecoveryInfo"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

// One soffice process with its temporary profile.
class OfficeProcess {
public:
    OfficeProcess(const QString& program, int startTimeoutMs)
    {
        if (!profile_.isValid())
            throw SpreadsheetError(QStringLiteral("無法建立 LibreOffice 的暫存設定資料夾"));
        QDir(profile_.path()).mkpath(QStringLiteral("user"));
        QFile settings(profile_.filePath(QStringLiteral("user/registrymodifications.xcu")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(ProfileSettings);
        settings.close();

        pipe_ = QStringLiteral("morrowby_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QUuid::createUuid().toString(QUuid::Id128));
        const QStringList args{
            QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(profile_.path()).toString(QUrl::FullyEncoded),
            QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_),
            QStringLiteral("--norestore"),
            QStringLiteral("--nologo"),
            QStringLiteral("--nodefault"),
            QStringLiteral("--nolockcheck"),
            QStringLiteral("--nofirststartwizard"),
        };
        process_.setProgram(program);
        process_.setArguments(args);
        process_.setProcessEnvironment(officeEnvironment(QProcessEnvironment::systemEnvironment()));
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
        // A group of its own, so that the office behind the launcher scripts
        // can be ended as a whole; the launcher ends with this program.
        const pid_t parent = ::getpid();
        process_.setChildProcessModifier([parent] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
        });
#endif
        process_.start();
        if (!process_.waitForStarted(std::min(startTimeoutMs, 15000)))
            throw SpreadsheetError(
                QStringLiteral("無法啟動 LibreOffice（%1）：%2").arg(program, process_.errorString()));
#ifdef Q_OS_UNIX
        group_ = pid_t(process_.processId());
        guardian_.watch(group_);
#endif
    }
    ~OfficeProcess()
    {
        stop(0);
    }

    QString pipe() const
    {
        return pipe_;
    }
    QString profile() const
    {
        return profile_.path();
    }
    qint64 id() const
    {
        return process_.processId();
    }
    bool running() const
    {
        return process_.state() != QProcess::NotRunning;
    }
    // Waits up to `ms` for the process to end; true when it has ended.
    bool ended(int ms)
    {
        return !running() || process_.waitForFinished(std::max(ms, 1));
    }
    QString exitText() const
    {
        if (process_.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("異常結束");
        return QStringLiteral("結束碼 %1").arg(process_.exitCode());
    }

    // Waits for the office to end by itself, then kills what is left.
    void stop(int waitMs)
    {
        if (running() && waitMs > 0)
            process_.waitForFinished(waitMs);
#ifdef Q_OS_UNIX
        if (group_ > 0) {
            ::kill(-group_, SIGKILL);
            group_ = 0;
        }
#endif
        if (running()) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
#ifdef Q_OS_UNIX
    // Forked before the office starts, so that it never holds the office's
    // own descriptors.
    OfficeGuardian guardian_;
    pid_t group_ = 0;
#endif
    QTemporaryDir profile_{QDir::tempPath() + u'/' + ownProfilePrefix() + QStringLiteral("XXXXXX")};
    QProcess process_;
    QString pipe_;
};

// Answers every question of the office with "no" (abort where it can), so
// that a load or a save never waits on a dialog; what was asked is kept for
// the message.
class RefusingHandler final : public cppu::WeakImplHelper1<task::XInteractionHandler> {
public:
    void SAL_CALL handle(const Reference<task::XInteractionRequest>& request) override
    {
        if (!request.is())
            return;
        {
            std::lock_guard lock(mutex_);
            asked_ << qs(request->getRequest().getValueTypeName());
        }
        const auto continuations = request->getContinuations();
        Reference<task::XInteractionContinuation> chosen;
        for (const auto& c : continuations)
            if (Reference<task::XInteractionAbort>(c, UNO_QUERY).is()) {
                chosen = c;
                break;
            }
        if (!chosen.is())
            for (const auto& c : continuations)
                if (Reference<task::XInteractionDisapprove>(c, UNO_QUERY).is()) {
                    chosen = c;
                    break;
                }
        if (chosen.is())
            chosen->select();
    }
    // True when the office asked whether to open a file that another
    // office holds.
    bool askedAboutALock() const
    {
        std::lock_guard lock(mutex_);
        for (const QString& a : asked_)
            if (a.contains(QLatin1String("Lock")))
                return true;
        return false;
    }

private:
    mutable std::mutex mutex_;
    QStringList asked_;
};

struct Session; // what every handle of one office shares

class LoRange final : public Range {
public:
    LoRange(std::shared_ptr<Session> session, Reference<table::XCellRange> range, CellBlock block, QString address)
        : session_(std::move(session)), range_(std::move(range)), block_(block), address_(std::move(address))
    {
    }

    void setValue(const CellValue& value) override;
    void setValues(const CellRows& rows) override;
    CellValue value() const override;
    void setFontColorIndex(int index) override;
    void setInteriorColorIndex(int index) override;
    void setBold(bool bold) override;

private:
    void setProperty(const char* name, const uno::Any& value);
    // In one call; the names in ascending order, as the office wants them.
    void setProperties(std::initializer_list<const char*> names, std::initializer_list<uno::Any> values);
    template <class F>
    void eachCell(F&& f)
    {
        for (int r = 0; r <= block_.lastRow - block_.firstRow; ++r)
            for (int c = 0; c <= block_.lastColumn - block_.firstColumn; ++c)
                f(range_->getCellByPosition(c, r));
    }

    std::shared_ptr<Session> session_;
    Reference<table::XCellRange> range_;
    CellBlock block_;
    QString address_;
};

struct Session {
    bool ended = false;
    std::unique_ptr<OfficeCalls> calls;
    QString notAnswered; // the call that outlived its deadline

    QString notAnsweredText() const
    {
        return QStringLiteral("%1 在 %2 秒內沒有回應（%3），已將它結束；程式中的資料都還在。")
            .arg(OfficeName, QString::number(calls->deadlineMs() / 1000.0), notAnswered);
    }
    void check() const
    {
        if (!notAnswered.isEmpty())
            throw SpreadsheetError(notAnsweredText());
        if (ended)
            throw SpreadsheetError(QStringLiteral("%1 已經結束").arg(OfficeName));
    }

    // One call into the office, with the deadline of every call.
    template <class F>
    auto call(const QString& what, F&& f) -> decltype(f())
    {
        check();
        using R = decltype(f());
        std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
        try {
            calls->run([&] {
                converted(what, [&] {
                    if constexpr (std::is_void_v<R>) {
                        f();
                        result.emplace(true);
                    } else {
                        result.emplace(f());
                    }
                });
            });
        } catch (const SpreadsheetError&) {
            if (!calls->timedOut())
                throw;
            if (notAnswered.isEmpty())
                notAnswered = what;
            throw SpreadsheetError(notAnsweredText());
        }
        if constexpr (!std::is_void_v<R>)
            return std::move(*result);
    }
};

std::uint32_t paletteRgb(int index)
{
    const auto colour = paletteColour(index);
    if (!colour)
        throw SpreadsheetError(QStringLiteral("顏色索引無效：%1（應為 1 到 56）").arg(index));
    return colour->rgb();
}

void LoRange::setValue(const CellValue& value)
{
    session_->check();
    session_->call(QStringLiteral("寫入 %1").arg(address_), [&] {
        const auto* text = std::get_if<QString>(&value);
        if (std::holds_alternative<std::monostate>(value) || (text && text->isEmpty())) {
            Reference<sheet::XSheetOperation> op(range_, UNO_QUERY_THROW);
            op->clearContents(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING
                              | sheet::CellFlags::FORMULA);
        } else if (text) {
            // Through the cell's text, so that "=..." stays a text.
            const OUString s = ou(*text);
            eachCell([&](const Reference<table::XCell>& cell) {
                Reference<text::XText>(cell, UNO_QUERY_THROW)->setString(s);
            });
        } else {
            const double d = std::get<double>(value);
            eachCell([&](const Reference<table::XCell>& cell) { cell->setValue(d); });
        }
    });
}

void LoRange::setValues(const CellRows& rows)
{
    session_->check();
    const int height = block_.lastRow - block_.firstRow + 1;
    const int width = block_.lastColumn - block_.firstColumn + 1;
    bool fits = int(rows.size()) == height;
    for (const auto& row : rows)
        fits = fits && int(row.size()) == width;
    if (!fits)
        throw SpreadsheetError(QStringLiteral("寫入 %1 的資料大小不符").arg(address_));
    // A data array takes a text as a text (also "=..."), a number as a
    // number, and nothing (void) as an empty cell.
    uno::Sequence<uno::Sequence<uno::Any>> data(height);
    auto* outRows = data.getArray();
    for (int r = 0; r < height; ++r) {
        outRows[r].realloc(width);
        auto* out = outRows[r].getArray();
        for (int c = 0; c < width; ++c) {
            const CellValue& v = rows[std::size_t(r)][std::size_t(c)];
            if (const auto* text = std::get_if<QString>(&v); text && !text->isEmpty())
                out[c] <<= ou(*text);
            else if (const auto* number = std::get_if<double>(&v))
                out[c] <<= *number;
        }
    }
    session_->call(QStringLiteral("寫入 %1").arg(address_),
                   [&] { Reference<sheet::XCellRangeData>(range_, UNO_QUERY_THROW)->setDataArray(data); });
}

CellValue LoRange::value() const
{
    session_->check();
    return session_->call(QStringLiteral("讀取 %1").arg(address_), [&]() -> CellValue {
        const Reference<table::XCell> cell = range_->getCellByPosition(0, 0);
        auto textOf = [&] { return qs(Reference<text::XText>(cell, UNO_QUERY_THROW)->getString()); };
        switch (cell->getType()) {
        case table::CellContentType_EMPTY:
            return std::monostate{};
        case table::CellContentType_VALUE:
            return cell->getValue();
        case table::CellContentType_TEXT:
            return textOf();
        default: {
            sal_Int32 type = 0;
            Reference<beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue("FormulaResultType2") >>= type;
            if (type == sheet::FormulaResult::VALUE)
                return cell->getValue();
            return textOf();
        }
        }
    });
}

void LoRange::setProperty(const char* name, const uno::Any& value)
{
    session_->check();
    session_->call(QStringLiteral("設定 %1 的格式").arg(address_), [&] {
        Reference<beans::XPropertySet>(range_, UNO_QUERY_THROW)
            ->setPropertyValue(OUString::createFromAscii(name), value);
    });
}

void LoRange::setProperties(std::initializer_list<const char*> nameList, std::initializer_list<uno::Any> valueList)
{
    session_->check();
    uno::Sequence<OUString> names(sal_Int32(nameList.size()));
    uno::Sequence<uno::Any> values(sal_Int32(valueList.size()));
    std::transform(nameList.begin(), nameList.end(), names.getArray(),
                   [](const char* n) { return OUString::createFromAscii(n); });
    std::copy(valueList.begin(), valueList.end(), values.getArray());
    session_->call(QStringLiteral("設定 %1 的格式").arg(address_), [&] {
        Reference<beans::XMultiPropertySet>(range_, UNO_QUERY_THROW)->setPropertyValues(names, values);
    });
}

void LoRange::setFontColorIndex(int index)
{
    setProperty("CharColor", uno::Any(sal_Int32(paletteRgb(index))));
}

void LoRange::setInteriorColorIndex(int index)
{
    const auto rgb = sal_Int32(paletteRgb(index));
    setProperties({"CellBackColor", "IsCellBackgroundTransparent"}, {uno::Any(rgb), uno::Any(false)});
}

void LoRange::setBold(bool bold)
{
    // Chinese text takes the Asian font's weight, so all three are set.
    const uno::Any weight(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
    setProperties({"CharWeight", "CharWeightAsian", "CharWeightComplex"}, {weight, weight, weight});
}

CellBlock parsedBlock(const QString& address)
{
    const auto b = parseCellAddress(address);
    if (!b)
        throw SpreadsheetError(QStringLiteral("儲存格位址無效：") + address);
    return *b;
}

std::unique_ptr<Range> makeRange(const std::shared_ptr<Session>& session, const Reference<sheet::XSpreadsheet>& sheet,
                                 const QString& address)
{
    session->check();
    const CellBlock b = parsedBlock(address);
    auto range = session->call(QStringLiteral("取得 %1").arg(address), [&] {
        return sheet->getCellRangeByPosition(b.firstColumn - 1, b.firstRow - 1, b.lastColumn - 1, b.lastRow - 1);
    });
    return std::make_unique<LoRange>(session, range, b, address);
}

// The chart objects of a sheet, each with the block that holds all its data
// (an office that reads a chart back from a file may split it per series).
std::vector<std::pair<OUString, CellBlock>> sheetCharts(const Reference<table::XTableCharts>& charts)
{
    std::vector<std::pair<OUString, CellBlock>> found;
    const uno::Sequence<OUString> names = charts->getElementNames();
    for (const OUString& name : names) {
        Reference<table::XTableChart> chart(charts->getByName(name), UNO_QUERY_THROW);
        const uno::Sequence<table::CellRangeAddress> ranges = chart->getRanges();
        std::optional<CellBlock> all;
        for (const auto& r : ranges) {
            const CellBlock b{r.StartColumn + 1, r.StartRow + 1, r.EndColumn + 1, r.EndRow + 1};
            if (!all)
                all = b;
            else
                all = CellBlock{std::min(all->firstColumn, b.firstColumn), std::min(all->firstRow, b.firstRow),
                                std::max(all->lastColumn, b.lastColumn), std::max(all->lastRow, b.lastRow)};
        }
        if (all)
            found.emplace_back(name, *all);
    }
    return found;
}

Reference<table::XTableCharts> chartsOf(const Reference<sheet::XSpreadsheet>& sheet)
{
    return Reference<table::XTableChartsSupplier>(sheet, UNO_QUERY_THROW)->getCharts();
}

// The diagram, title and colours of a chart just added: horizontal bars in
// the program's blue, or one line per series with a legend.
void styleChart(const Reference<chart::XChartDocument>& doc, const SheetChart& sheetChart)
{
    Reference<lang::XMultiServiceFactory> factory(doc, UNO_QUERY_THROW);
    const bool bars = sheetChart.kind == ChartKind::Bars;
    Reference<chart::XDiagram> diagram(factory->createInstance(bars ? OUString("com.sun.star.chart.BarDiagram")
                                                                    : OUString("com.sun.star.chart.LineDiagram")),
                                       UNO_QUERY_THROW);
    doc->setDiagram(diagram);
    Reference<beans::XPropertySet> props(diagram, UNO_QUERY_THROW);
    props->setPropertyValue(
        "DataRowSource",
        uno::Any(sheetChart.seriesInRows ? chart::ChartDataRowSource_ROWS : chart::ChartDataRowSource_COLUMNS));
    if (bars) {
        props->setPropertyValue("Vertical", uno::Any(true));
        Reference<beans::XPropertySet>(diagram->getDataRowProperties(0), UNO_QUERY_THROW)
            ->setPropertyValue("FillColor", uno::Any(sal_Int32(0x0066CC)));
        // The first rank on top, as the table reads.
        Reference<beans::XPropertySet>(Reference<chart::XAxisXSupplier>(diagram, UNO_QUERY_THROW)->getXAxis(),
                                       UNO_QUERY_THROW)
            ->setPropertyValue("ReverseDirection", uno::Any(true));
    }
    Reference<beans::XPropertySet> docProps(doc, UNO_QUERY_THROW);
    docProps->setPropertyValue("HasLegend", uno::Any(!bars));
    docProps->setPropertyValue("HasMainTitle", uno::Any(!sheetChart.title.isEmpty()));
    if (!sheetChart.title.isEmpty())
        Reference<beans::XPropertySet>(doc->getTitle(), UNO_QUERY_THROW)
            ->setPropertyValue("String", uno::Any(ou(sheetChart.title)));
}

void putSheetChart(const Reference<sheet::XSpreadsheet>& sheet, const SheetChart& sheetChart)
{
    const CellBlock data = parsedBlock(sheetChart.data);
    const CellBlock place = parsedBlock(sheetChart.place);
    const Reference<table::XTableCharts> charts = chartsOf(sheet);
    for (const auto& [name, block] : sheetCharts(charts))
        if (blocksOverlap(block, data))
            charts->removeByName(name);

    // The corners of the cells it covers, in 1/100 mm.
    awt::Point from, to;
    awt::Size last;
    Reference<beans::XPropertySet> first(sheet->getCellByPosition(place.firstColumn - 1, place.firstRow - 1),
                                         UNO_QUERY_THROW);
    Reference<beans::XPropertySet> end(sheet->getCellByPosition(place.lastColumn - 1, place.lastRow - 1),
                                       UNO_QUERY_THROW);
    first->getPropertyValue("Position") >>= from;
    end->getPropertyValue("Position") >>= to;
    end->getPropertyValue("Size") >>= last;
    const awt::Rectangle rect(from.X, from.Y, to.X + last.Width - from.X, to.Y + last.Height - from.Y);
    table::CellRangeAddress range;
    range.Sheet = Reference<sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
    range.StartColumn = data.firstColumn - 1;
    range.StartRow = data.firstRow - 1;
    range.EndColumn = data.lastColumn - 1;
    range.EndRow = data.lastRow - 1;
    OUString name;
    for (int n = 1; name.isEmpty() || charts->hasByName(name); ++n)
        name = ou(QStringLiteral("Morrowby%1").arg(n));
    charts->addNewByName(name, rect, uno::Sequence<table::CellRangeAddress>(&range, 1), true, true);
    Reference<document::XEmbeddedObjectSupplier> embedded(charts->getByName(name), UNO_QUERY_THROW);
    styleChart(Reference<chart::XChartDocument>(embedded->getEmbeddedObject(), UNO_QUERY_THROW), sheetChart);
}

class LoWorksheet final : public Worksheet {
public:
    LoWorksheet(std::shared_ptr<Session> session, Reference<frame::XModel> model, Reference<sheet::XSpreadsheet> sheet)
        : session_(std::move(session)), model_(std::move(model)), sheet_(std::move(sheet))
    {
    }

    QString name() const override
    {
        session_->check();
        return session_->call(QStringLiteral("讀取工作表名稱"),
                              [&] { return qs(Reference<container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
    }
    void setName(const QString& name) override
    {
        session_->check();
        session_->call(QStringLiteral("工作表改名為 %1").arg(name), [&] {
            Reference<container::XNamed> named(sheet_, UNO_QUERY_THROW);
            named->setName(ou(name));
            if (qs(named->getName()) != name)
                throw SpreadsheetError(QStringLiteral("工作表無法改名為「%1」").arg(name));
        });
    }
    void activate() override
    {
        session_->check();
        session_->call(QStringLiteral("切換工作表"), [&] {
            Reference<sheet::XSpreadsheetView> view(model_->getCurrentController(), UNO_QUERY_THROW);
            view->setActiveSheet(sheet_);
        });
    }
    std::unique_ptr<Range> range(const QString& address) override { return makeRange(session_, sheet_, address); }
    void setColumnWidth(const QString& column, double characters) override
    {
        session_->check();
        const int n = columnNumber(column);
        if (n == 0)
            throw SpreadsheetError(QStringLiteral("欄名無效：") + column);
        session_->call(QStringLiteral("設定欄寬"), [&] {
            Reference<table::XColumnRowRange> cr(sheet_, UNO_QUERY_THROW);
            Reference<beans::XPropertySet> col(cr->getColumns()->getByIndex(n - 1), UNO_QUERY_THROW);
            // A character of the office's standard font takes about 7.4
            // pixels at 96 pixels to 2.54 cm (measured on files read back);
            // Width is in 1/100 mm.
            const double pixels = characters * 7.4;
            col->setPropertyValue("Width", uno::Any(sal_Int32(pixels * 2540.0 / 96.0 + 0.5)));
        });
    }
    void putChart(const SheetChart& chart) override
    {
        session_->check();
        session_->call(QStringLiteral("在 %1 繪製圖表").arg(chart.data), [&] { putSheetChart(sheet_, chart); });
    }
    QStringList chartRanges() override
    {
        session_->check();
        return session_->call(QStringLiteral("讀取圖表"), [&] {
            QStringList ranges;
            for (const auto& chart : sheetCharts(chartsOf(sheet_)))
                ranges << blockAddress(chart.second);
            return ranges;
        });
    }

private:
    std::shared_ptr<Session> session_;
    Reference<frame::XModel> model_;
    Reference<sheet::XSpreadsheet> sheet_;
};

class LoApplication final : public Application {
public:
    explicit LoApplication(const LibreOfficeOptions& options) : options_(options)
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
        for (int attempt = 1;; ++attempt) {
            process_ = std::make_unique<OfficeProcess>(program, options.startTimeoutMs);
            try {
                connect(local);
                break;
            } catch (const SpreadsheetError&) {
                process_.reset();
                if (attempt >= std::max(1, options.startAttempts) || session_->calls->timedOut())
                    throw;
            }
        }
    }
    ~LoApplication() override
    {
        try {
            quit();
        } catch (...) {
        }
    }

    void setVisible(bool visible) override
    {
        check();
        visible_ = visible;
        for (const auto& doc : docs_)
            show(doc);
    }

    void openWorkbook(const fs::path& path) override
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
    void newWorkbook(int sheets) override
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
                    Reference<container::XNamed>(indexed->getByIndex(indexed->getCount() - 1), UNO_QUERY_THROW)
                        ->getName());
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
    int workbookCount() const override { return int(docs_.size()); }
    qint64 processId() const { return process_ ? process_->id() : 0; }

    void saveWorkbookAs(int index, const fs::path& path) override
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
            fs::rename(partial, path, ec);
            if (ec)
                throw SpreadsheetError(
                    QStringLiteral("無法取代 %1：%2").arg(name, QString::fromStdString(ec.message())));
        } catch (...) {
            fs::remove(partial, ec);
            throw;
        }
    }

    void closeAll() override
    {
        check();
        auto docs = std::move(docs_);
        docs_.clear();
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

    void quit() override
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

    int sheetCount() override
    {
        check();
        return session_->call(QStringLiteral("讀取工作表數"), [&] { return int(sheetList()->getCount()); });
    }
    QString sheetName(int index) override { return worksheet(index)->name(); }

    std::unique_ptr<Worksheet> worksheet(const QString& name) override
    {
        check();
        return session_->call(QStringLiteral("取得工作表 %1").arg(name), [&] {
            const auto list = sheetList();
            for (sal_Int32 i = 0; i < list->getCount(); ++i) {
                Reference<sheet::XSpreadsheet> s(list->getByIndex(i), UNO_QUERY_THROW);
                if (qs(Reference<container::XNamed>(s, UNO_QUERY_THROW)->getName()).compare(name, Qt::CaseInsensitive)
                    == 0)
                    return handle(s);
            }
            throw SpreadsheetError(QStringLiteral("沒有名為「%1」的工作表").arg(name));
        });
    }
    std::unique_ptr<Worksheet> worksheet(int index) override
    {
        check();
        return session_->call(QStringLiteral("取得第 %1 個工作表").arg(index), [&] {
            const auto list = sheetList();
            if (index < 1 || index > list->getCount())
                throw SpreadsheetError(QStringLiteral("沒有第 %1 個工作表").arg(index));
            return handle(Reference<sheet::XSpreadsheet>(list->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    std::unique_ptr<Worksheet> activeSheet() override
    {
        check();
        return session_->call(QStringLiteral("取得使用中的工作表"), [&] { return handle(view()->getActiveSheet()); });
    }
    std::unique_ptr<Worksheet> addWorksheet() override
    {
        check();
        return session_->call(QStringLiteral("新增工作表"), [&] {
            const auto v = view();
            const auto active = v->getActiveSheet();
            const sal_Int16 at
                = Reference<sheet::XCellRangeAddressable>(active, UNO_QUERY_THROW)->getRangeAddress().Sheet;
            Reference<sheet::XSpreadsheets> sheets
                = Reference<sheet::XSpreadsheetDocument>(activeDoc(), UNO_QUERY_THROW)->getSheets();
            const auto list = sheetList();
            auto taken = [&](const QString& candidate) {
                for (sal_Int32 i = 0; i < list->getCount(); ++i) {
                    Reference<container::XNamed> s(list->getByIndex(i), UNO_QUERY_THROW);
                    if (qs(s->getName()).compare(candidate, Qt::CaseInsensitive) == 0)
                        return true;
                }
                return false;
            };
            int n = list->getCount() + 1;
            while (taken(QStringLiteral("Sheet%1").arg(n)))
                ++n;
            const OUString name = ou(QStringLiteral("Sheet%1").arg(n));
            sheets->insertNewByName(name, at);
            Reference<sheet::XSpreadsheet> added(sheets->getByName(name), UNO_QUERY_THROW);
            v->setActiveSheet(added);
            return handle(added);
        });
    }
    std::unique_ptr<Range> range(const QString& address) override
    {
        check();
        const auto sheet
            = session_->call(QStringLiteral("取得使用中的工作表"), [&] { return view()->getActiveSheet(); });
        return makeRange(session_, sheet, address);
    }

private:
    void check() const { session_->check(); }

    void connect(const Reference<uno::XComponentContext>& local)
    {
        const OUString url
            = ou(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(process_->pipe()));
        Reference<bridge::XUnoUrlResolver> resolver
            = session_->call(QStringLiteral("連線準備"), [&] { return bridge::UnoUrlResolver::create(local); });
        QElapsedTimer timer;
        timer.start();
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
            if (process_->ended(0))
                throw SpreadsheetError(
                    QStringLiteral("LibreOffice 啟動後立即結束了（%1），無法使用：請確認 %2 是可以執行的 LibreOffice。")
                        .arg(process_->exitText(), program_));
            if (timer.elapsed() > options_.startTimeoutMs) {
                process_->stop(0);
                throw SpreadsheetError(
                    QStringLiteral("LibreOffice 在 %1 秒內沒有回應，無法使用").arg(options_.startTimeoutMs / 1000));
            }
        }
        desktop_ = session_->call(QStringLiteral("連線"), [&] { return frame::Desktop::create(remote_); });
    }

    void show(const Reference<frame::XModel>& doc)
    {
        session_->call(QStringLiteral("顯示活頁簿"), [&] {
            if (auto controller = doc->getCurrentController(); controller.is())
                if (auto frame = controller->getFrame(); frame.is())
                    if (auto window = frame->getContainerWindow(); window.is())
                        window->setVisible(visible_);
        });
    }

    Reference<frame::XModel> activeDoc() const
    {
        if (docs_.empty())
            throw SpreadsheetError(QStringLiteral("沒有開啟的活頁簿"));
        return docs_.back();
    }
    Reference<container::XIndexAccess> sheetList() const
    {
        Reference<sheet::XSpreadsheetDocument> doc(activeDoc(), UNO_QUERY_THROW);
        return Reference<container::XIndexAccess>(doc->getSheets(), UNO_QUERY_THROW);
    }
    Reference<sheet::XSpreadsheetView> view() const
    {
        return Reference<sheet::XSpreadsheetView>(activeDoc()->getCurrentController(), UNO_QUERY_THROW);
    }
    std::unique_ptr<Worksheet> handle(const Reference<sheet::XSpreadsheet>& s) const
    {
        return std::make_unique<LoWorksheet>(session_, activeDoc(), s);
    }

    LibreOfficeOptions options_;
    QString program_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    std::unique_ptr<OfficeProcess> process_;
    Reference<uno::XComponentContext> remote_;
    Reference<frame::XDesktop2> desktop_;
    std::vector<Reference<frame::XModel>> docs_;
    std::vector<fs::path> opened_;
    bool visible_ = true;
};

} // namespace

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
    return std::make_unique<LoApplication>(options);
}

qint64 libreOfficeProcessId(const Application& app)
{
    const auto* lo = dynamic_cast<const LoApplication*>(&app);
    return lo ? lo->processId() : 0;
}

ApplicationFactory libreOfficeFactory(LibreOfficeOptions options)
{
    return [options] { return startLibreOffice(options); };
}

} // namespace morrowby
