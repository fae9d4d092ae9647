// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every part of the LibreOffice layer shares: texts between Qt and the
// office, file URLs, property lists, the local end of the connection, and
// the office's exceptions turned into the layer's error.
#include "reports/spreadsheet.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <initializer_list>

namespace morrowby::lo {

using namespace ::com::sun::star;
using rtl::OUString;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

inline const QString OfficeName = QStringLiteral("LibreOffice Calc");

OUString ou(const QString& s);
QString qs(const OUString& s);
OUString fileUrl(const fs::path& path);

beans::PropertyValue property(const char* name, const uno::Any& value);
uno::Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> list);

// The local end of the connection; it lives for the rest of the run.
Reference<uno::XComponentContext> localContext();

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

} // namespace morrowby::lo
