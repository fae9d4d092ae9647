// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_uno.h"

#include "reports/lo_session.h"

#include <QFile>
#include <QFileInfo>

#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>

#include <mutex>

namespace morrowby::lo {

// Both string types hold UTF-16, so the units are copied as they are. The length is passed along,
// so a null character inside the text does not cut it short.
OUString ou(const QString& s)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), sal_Int32(s.size()));
}
QString qs(const OUString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

// A relative path is resolved against the current directory first, because the office needs a full
// file URL.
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

// Makes the context on the first call and hands the same one to every later caller; the mutex
// keeps two threads from both making it. When the making throws, context stays empty and the next
// call tries again.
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

QString Session::notAnsweredText() const
{
    // Dividing by 1000.0 keeps fractions: 30000 ms reads as 30 seconds, 1500 ms as 1.5.
    return QStringLiteral("%1 在 %2 秒內沒有回應（%3），已將它結束；程式中的資料都還在。")
        .arg(OfficeName, QString::number(calls->deadlineMs() / 1000.0), notAnswered);
}

void Session::check() const
{
    // Tested before ended, so that after a missed deadline the message names the call that got no
    // answer and does not merely say that the office has ended.
    if (!notAnswered.isEmpty())
        throw SpreadsheetError(notAnsweredText());
    if (ended)
        throw SpreadsheetError(QStringLiteral("%1 已經結束").arg(OfficeName));
}

} // namespace morrowby::lo
