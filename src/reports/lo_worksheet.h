// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A sheet of a workbook in the office.
#include "reports/lo_session.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>

namespace morrowby::lo {

// Drives one sheet of an office workbook through the Worksheet interface. It shares ownership of
// the session and holds UNO references to the model, needed to switch sheets, and to the sheet, on
// which the other operations work. Ranges made here receive the same session and sheet, so they
// act on the same document.
class LoWorksheet final : public Worksheet {
public:
    LoWorksheet(std::shared_ptr<Session> session, Reference<frame::XModel> model, Reference<sheet::XSpreadsheet> sheet);

    QString name() const override;
    void setName(const QString& name) override;
    void activate() override;
    std::unique_ptr<Range> range(const QString& address) override;
    void setColumnWidth(const QString& column, double characters) override;
    void fitColumnWidth(const QString& column) override;
    void putChart(const SheetChart& chart) override;
    QStringList chartRanges() override;
    std::vector<ChartContents> chartContents() override;

private:
    std::shared_ptr<Session> session_;
    Reference<frame::XModel> model_;
    Reference<sheet::XSpreadsheet> sheet_;
};

} // namespace morrowby::lo
