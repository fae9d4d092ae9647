// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A cell or a block of cells of a sheet in the office.
#include "reports/cell_address.h"
#include "reports/lo_session.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <utility>
#include <vector>

namespace morrowby::lo {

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
    void setFormat(const CellFormat& format) override;

private:
    void setProperty(const char* name, const uno::Any& value);
    // In one call.
    void setProperties(std::vector<std::pair<const char*, uno::Any>> parts);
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

// The block of an A1-style address; throws for one that is none.
CellBlock parsedBlock(const QString& address);

// The range at `address` of the sheet.
std::unique_ptr<Range> makeRange(const std::shared_ptr<Session>& session, const Reference<sheet::XSpreadsheet>& sheet,
                                 const QString& address);

} // namespace morrowby::lo
