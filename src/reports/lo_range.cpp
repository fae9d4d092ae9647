// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_range.h"

#include "reports/colour_palette.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/text/XText.hpp>

#include <algorithm>
#include <cstring>

namespace morrowby::lo {

namespace {

// A bad index throws here, before its colour is sent to the office.
std::uint32_t paletteRgb(int index)
{
    const auto colour = paletteColour(index);
    if (!colour)
        throw SpreadsheetError(QStringLiteral("顏色索引無效：%1（應為 1 到 56）").arg(index));
    return colour->rgb();
}

} // namespace

// Writes the same value into every cell of the range. Nothing and the empty text both clear the
// cells. The whole write is one session call, so all its cells share one deadline.
void LoRange::setValue(const CellValue& value)
{
    session_->check();
    session_->call(QStringLiteral("寫入 %1").arg(address_), [&] {
        const auto* text = std::get_if<QString>(&value);
        if (std::holds_alternative<std::monostate>(value) || (text && text->isEmpty())) {
            Reference<sheet::XSheetOperation> op(range_, UNO_QUERY_THROW);
            // Only contents are named in the flags, so colours, fonts and other formatting stay on
            // the cleared cells.
            op->clearContents(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING
                              | sheet::CellFlags::FORMULA);
        } else if (text) {
            // Through the cell's text, so that "=..." stays a text.
            const OUString s = ou(*text);
            eachCell([&](const Reference<table::XCell>& cell) {
                Reference<text::XText>(cell, UNO_QUERY_THROW)->setString(s);
            });
        } else {
            // Nothing and text were handled above, which leaves the number.
            const double d = std::get<double>(value);
            eachCell([&](const Reference<table::XCell>& cell) { cell->setValue(d); });
        }
    });
}

// Writes a table of values whose shape must match the range exactly. The shape is checked first,
// so data of the wrong size throws before any cell has changed.
void LoRange::setValues(const CellRows& rows)
{
    session_->check();
    const int height = block_.lastRow - block_.firstRow + 1;
    const int width = block_.lastColumn - block_.firstColumn + 1;
    // For B2:D3 the height is 3 - 2 + 1 = 2 and the width 4 - 2 + 1 = 3, so two rows of three
    // values each are wanted. One row of another length is enough to refuse the lot.
    bool fits = int(rows.size()) == height;
    for (const auto& row : rows)
        fits = fits && int(row.size()) == width;
    if (!fits)
        throw SpreadsheetError(QStringLiteral("寫入 %1 的資料大小不符").arg(address_));
    // A data array takes a text as a text (also "=..."), a number as a
    // number, and the empty text as an empty cell; nothing (void) would
    // become #N/A.
    uno::Sequence<uno::Sequence<uno::Any>> data(height);
    auto* outRows = data.getArray();
    for (int r = 0; r < height; ++r) {
        outRows[r].realloc(width);
        auto* out = outRows[r].getArray();
        for (int c = 0; c < width; ++c) {
            const CellValue& v = rows[std::size_t(r)][std::size_t(c)];
            if (const auto* number = std::get_if<double>(&v))
                out[c] <<= *number;
            else if (const auto* text = std::get_if<QString>(&v))
                out[c] <<= ou(*text);
            else
                out[c] <<= OUString();
        }
    }
    // The whole table goes over in one call to the office instead of one per cell.
    session_->call(QStringLiteral("寫入 %1").arg(address_),
                   [&] { Reference<sheet::XCellRangeData>(range_, UNO_QUERY_THROW)->setDataArray(data); });
}

// Reads the top left cell only, also when the range is a larger block.
CellValue LoRange::value() const
{
    session_->check();
    // The return type is spelled out because the branches return different types, which all become
    // a CellValue.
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
        // What remains is a formula, and its result decides: a number comes back as a number,
        // anything else, an error included, as the text the cell shows. If the property gives no
        // number, type stays 0 and the text is used.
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

// Takes the list by value because it sorts it. Names and values travel as two sequences matched by
// index, so they are filled together after the sort.
void LoRange::setProperties(std::vector<std::pair<const char*, uno::Any>> parts)
{
    session_->check();
    // The office wants the names in ascending order.
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    uno::Sequence<OUString> names(sal_Int32(parts.size()));
    uno::Sequence<uno::Any> values(sal_Int32(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        names.getArray()[i] = OUString::createFromAscii(parts[i].first);
        values.getArray()[i] = parts[i].second;
    }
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
    // A cell marked transparent shows no background colour, so the flag is cleared in the same
    // call.
    setProperties({{"CellBackColor", uno::Any(rgb)}, {"IsCellBackgroundTransparent", uno::Any(false)}});
}

void LoRange::setBold(bool bold)
{
    // Chinese text takes the Asian font's weight, so all three are set.
    const uno::Any weight(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
    setProperties({{"CharWeight", weight}, {"CharWeightAsian", weight}, {"CharWeightComplex", weight}});
}

void LoRange::setFormat(const CellFormat& format)
{
    // All parts in one call; when that fails, each part on its own, so that
    // one the office refuses keeps none of the others from being set.
    try {
        // A part the format leaves unset is not sent, so the cells keep what they have. With no
        // part set there is no call at all.
        std::vector<std::pair<const char*, uno::Any>> parts;
        if (format.fontColorIndex)
            parts.emplace_back("CharColor", uno::Any(sal_Int32(paletteRgb(*format.fontColorIndex))));
        if (format.interiorColorIndex) {
            parts.emplace_back("CellBackColor", uno::Any(sal_Int32(paletteRgb(*format.interiorColorIndex))));
            parts.emplace_back("IsCellBackgroundTransparent", uno::Any(false));
        }
        if (format.bold) {
            const uno::Any weight(*format.bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
            for (const char* name : {"CharWeight", "CharWeightAsian", "CharWeightComplex"})
                parts.emplace_back(name, weight);
        }
        if (!parts.empty())
            setProperties(std::move(parts));
    } catch (const SpreadsheetError&) {
        // After a missed deadline or the end of the office every further call would throw in
        // check(), so trying the parts one by one is pointless and the first error goes on to the
        // caller.
        if (session_->ended || !session_->notAnswered.isEmpty())
            throw;
        // A colour index that paletteRgb refuses also leads here, before any property of the joint
        // call was sent.
        Range::setFormat(format);
    }
}

// The block counts from 1 and includes both ends: B2:D3 gives columns 2 to 4 and rows 2 to 3. Code
// that hands it to the office subtracts 1.
CellBlock parsedBlock(const QString& address)
{
    const auto b = parseCellAddress(address);
    if (!b)
        throw SpreadsheetError(QStringLiteral("儲存格位址無效：") + address);
    return *b;
}

// The address is parsed outside the session call, so a bad one throws without a call to the
// office. The range shares ownership of the session and can therefore still check it after the
// other handles are gone.
std::unique_ptr<Range> makeRange(const std::shared_ptr<Session>& session, const Reference<sheet::XSpreadsheet>& sheet,
                                 const QString& address)
{
    session->check();
    const CellBlock b = parsedBlock(address);
    auto range = session->call(QStringLiteral("取得 %1").arg(address), [&] {
        // B2:D3 becomes (1, 1, 3, 2): columns come before rows, counted from 0.
        return sheet->getCellRangeByPosition(b.firstColumn - 1, b.firstRow - 1, b.lastColumn - 1, b.lastRow - 1);
    });
    return std::make_unique<LoRange>(session, range, b, address);
}

} // namespace morrowby::lo
