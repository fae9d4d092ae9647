// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/memory_spreadsheet.h"

#include "reports/cell_address.h"
#include "core/atomic_file.h"
#include "core/count_value.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace morrowby {

using namespace Qt::StringLiterals;

namespace {

// Plays a spreadsheet program in memory and keeps its workbooks as JSON files. The office's
// factory starts an application, which loads copies of the sheets and gives out worksheet and
// range handles. Operations that go through the office's record() are logged there, and it throws
// when a failure has been arranged. Applications own the open books and books own the sheets,
// while handles hold weak pointers and report a closed sheet once those are gone. Edits reach a
// file only through saveWorkbookAs(). The office must outlive its applications and their handles,
// which refer to it.
const QString FileTag = QStringLiteral("morrowby-memory-workbook");

QString valueText(const CellValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* d = std::get_if<double>(&v))
        return numberText(*d);
    return QString();
}

// Gives the argument text for the call log. Quotes keep the text "12" apart from the number 12,
// and an empty value becomes an empty string.
QString describe(const CellValue& v)
{
    if (std::holds_alternative<QString>(v))
        return QLatin1Char('"') + std::get<QString>(v) + QLatin1Char('"');
    return valueText(v);
}

// Parses an address or throws, for callers that cannot go on without a block. MemorySheet::cell()
// parses on its own because it answers a bad address with an empty cell.
CellBlock block(const QString& address)
{
    const auto b = parseCellAddress(address);
    if (!b)
        throw SpreadsheetError(QStringLiteral("儲存格位址無效：") + address);
    return *b;
}

// Sheet names are compared without regard to case, so "data" finds "Data" and the two cannot stand
// in one workbook through setName() or addWorksheet().
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Writes the form that fromJson() reads back; the key names in the two must stay in step. Defaults
// are left out: an empty value, colour index 0 and bold off have no key, and the reader falls back
// to the same values. A cell that was only formatted is still written, with its row and column.
QJsonObject toJson(const MemoryWorkbook& wb)
{
    QJsonArray sheets;
    for (const auto& s : wb.sheets) {
        QJsonArray cells;
        for (const auto& [at, c] : s.cells) {
            QJsonObject o{{u"row"_s, at.first}, {u"column"_s, at.second}};
            if (const auto* t = std::get_if<QString>(&c.value))
                o[u"text"_s] = *t;
            else if (const auto* d = std::get_if<double>(&c.value))
                o[u"number"_s] = *d;
            if (c.fontColorIndex)
                o[u"font"_s] = c.fontColorIndex;
            if (c.interiorColorIndex)
                o[u"fill"_s] = c.interiorColorIndex;
            if (c.bold)
                o[u"bold"_s] = true;
            cells.append(o);
        }
        QJsonObject widths;
        for (const auto& [col, w] : s.columnWidths)
            widths[col] = w;
        QJsonArray fitted;
        for (const auto& col : s.fittedColumns)
            fitted.append(col);
        QJsonArray charts;
        for (const auto& c : s.charts)
            charts.append(QJsonObject{{u"kind"_s, c.kind == ChartKind::Lines ? u"lines"_s : u"bars"_s},
                                      {u"data"_s, c.data},
                                      {u"rows"_s, c.seriesInRows},
                                      {u"place"_s, c.place},
                                      {u"title"_s, c.title}});
        sheets.append(QJsonObject{{u"name"_s, s.name},
                                  {u"cells"_s, cells},
                                  {u"widths"_s, widths},
                                  {u"fitted"_s, fitted},
                                  {u"charts"_s, charts}});
    }
    return QJsonObject{{u"format"_s, FileTag}, {u"active"_s, wb.activeSheet}, {u"sheets"_s, sheets}};
}

// Returns nothing when the bytes are not a JSON object with this format tag; broken JSON yields an
// empty object and fails the same test. Beyond that it is lenient: missing keys take defaults and
// a later cell at the same position replaces an earlier one.
std::optional<MemoryWorkbook> fromJson(const QByteArray& bytes)
{
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    if (root.value(u"format"_s).toString() != FileTag)
        return std::nullopt;
    MemoryWorkbook wb;
    // The number is taken as it stands, even if no such sheet exists. openWorkbook() brings it
    // into range.
    wb.activeSheet = root.value(u"active"_s).toInt(1);
    for (const auto& sv : root.value(u"sheets"_s).toArray()) {
        const QJsonObject so = sv.toObject();
        MemorySheet s;
        s.name = so.value(u"name"_s).toString();
        for (const auto& cv : so.value(u"cells"_s).toArray()) {
            const QJsonObject o = cv.toObject();
            MemoryCell c;
            // Text and number are told apart by which key is present; with neither, the value
            // stays empty.
            if (o.contains(u"text"_s))
                c.value = o.value(u"text"_s).toString();
            else if (o.contains(u"number"_s))
                c.value = o.value(u"number"_s).toDouble();
            c.fontColorIndex = o.value(u"font"_s).toInt();
            c.interiorColorIndex = o.value(u"fill"_s).toInt();
            c.bold = o.value(u"bold"_s).toBool();
            s.cells[{o.value(u"row"_s).toInt(), o.value(u"column"_s).toInt()}] = c;
        }
        const QJsonObject widths = so.value(u"widths"_s).toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            s.columnWidths[it.key()] = it.value().toDouble();
        for (const auto& col : so.value(u"fitted"_s).toArray())
            s.fittedColumns.insert(col.toString());
        for (const auto& cv : so.value(u"charts"_s).toArray()) {
            const QJsonObject o = cv.toObject();
            // Any kind other than "lines" is read as bars.
            s.charts.push_back(
                {o.value(u"kind"_s).toString() == QLatin1String("lines") ? ChartKind::Lines : ChartKind::Bars,
                 o.value(u"data"_s).toString(), o.value(u"rows"_s).toBool(), o.value(u"place"_s).toString(),
                 o.value(u"title"_s).toString()});
        }
        wb.sheets.push_back(std::move(s));
    }
    return wb;
}

// An open workbook: its sheets keep their identity while others are added,
// so a worksheet handle stays on its sheet.
struct OpenBook {
    fs::path path;
    std::vector<std::shared_ptr<MemorySheet>> sheets;
    // Weak, so that the book's list stays the sole lasting owner of its sheets and this mark
    // cannot keep one alive.
    std::weak_ptr<MemorySheet> active;

    // Gives the sheet's position counted from 1, or 0 when it is not in this book or the pointer
    // is null.
    int indexOf(const MemorySheet* s) const
    {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].get() == s)
                return int(i) + 1;
        return 0;
    }
};

class MemoryApplication;

// Acts on one block of cells of a sheet it does not own. Writes go through live(), which logs the
// call and proves that the sheet still exists, before any cell changes.
class MemoryRange final : public Range {
public:
    // The block is parsed from the member address_, so address_ has to be declared before block_.
    // A bad address throws here, before any call on the range is logged.
    MemoryRange(MemoryOffice& office, std::weak_ptr<MemorySheet> sheet, QString address)
        : office_(office), sheet_(std::move(sheet)), address_(std::move(address)), block_(block(address_))
    {
    }

    void setValue(const CellValue& value) override
    {
        CellValue v = value;
        // Writing empty text clears the cell, so it reads back as an empty value and not as text
        // of length zero. The log still shows the original argument, a pair of quotes.
        if (const auto* t = std::get_if<QString>(&v); t && t->isEmpty())
            v = std::monostate{};
        each(QStringLiteral("Range.Value"), describe(value), [&](MemoryCell& c) { c.value = v; });
    }
    // One call, as Range.Value with an array: "{a,b;c,d}".
    void setValues(const CellRows& rows) override
    {
        QStringList described;
        // The rows must match the block exactly: B2:C3 takes two rows of two values. The result is
        // only noted here, as the call has to be logged before a mismatch is reported.
        bool fits = int(rows.size()) == block_.lastRow - block_.firstRow + 1;
        for (const auto& row : rows) {
            QStringList cells;
            for (const auto& v : row)
                cells << describe(v);
            described << cells.join(u',');
            fits = fits && int(row.size()) == block_.lastColumn - block_.firstColumn + 1;
        }
        // A block fails where one of its cells would fail on its own.
        bool cellFails = false;
        // Each cell is tried as if it were written alone: for B2:C3 the value in the first row and
        // second column is asked about under the address C2. wouldFail() logs nothing, so these
        // trials leave no trace. Rows of the wrong size are skipped, since indexing them could run
        // past their end.
        if (const auto sheet = sheet_.lock())
            for (int r = block_.firstRow; r <= block_.lastRow && fits; ++r)
                for (int c = block_.firstColumn; c <= block_.lastColumn; ++c)
                    cellFails
                        = office_.wouldFail(
                              {QStringLiteral("Range.Value"),
                               describe(rows[std::size_t(r - block_.firstRow)][std::size_t(c - block_.firstColumn)]),
                               columnName(c) + QString::number(r), sheet->name})
                        || cellFails;
        // The failure is logged once, for the whole block, and record() throws because the call is
        // already marked as failed. The live() below is then not reached, so there is no second
        // entry and no cell is written.
        if (cellFails) {
            office_.record({QStringLiteral("Range.Value"), u'{' + described.join(u';') + u'}', address_,
                            sheet_.lock()->name, true});
        }
        auto s = live(QStringLiteral("Range.Value"), u'{' + described.join(u';') + u'}');
        // Thrown before the first write, so a block of the wrong size leaves the sheet as it was.
        if (!fits)
            throw SpreadsheetError(QStringLiteral("寫入 %1 的資料大小不符").arg(address_));
        for (int r = block_.firstRow; r <= block_.lastRow; ++r)
            for (int c = block_.firstColumn; c <= block_.lastColumn; ++c) {
                // Row and column numbers belong to the sheet, while the data is indexed from 0. In
                // a block starting at B2, cell C3 takes rows[1][1].
                CellValue v = rows[std::size_t(r - block_.firstRow)][std::size_t(c - block_.firstColumn)];
                if (const auto* t = std::get_if<QString>(&v); t && t->isEmpty())
                    v = std::monostate{};
                s->cells[{r, c}].value = v;
            }
    }
    CellValue value() const override
    {
        auto s = live(QStringLiteral("Range.Value.Read"), QString());
        // A block is read by its top left cell alone. The lookup uses find(), so reading an unused
        // cell does not create it.
        const auto it = s->cells.find({block_.firstRow, block_.firstColumn});
        return it == s->cells.end() ? CellValue{} : it->second.value;
    }
    void setFontColorIndex(int index) override
    {
        // Checked ahead of logging, so a refused index leaves no entry among the calls.
        checkIndex(index);
        each(QStringLiteral("Range.Font.ColorIndex"), QString::number(index),
             [&](MemoryCell& c) { c.fontColorIndex = index; });
    }
    void setInteriorColorIndex(int index) override
    {
        checkIndex(index);
        each(QStringLiteral("Range.Interior.ColorIndex"), QString::number(index),
             [&](MemoryCell& c) { c.interiorColorIndex = index; });
    }
    void setBold(bool bold) override
    {
        each(QStringLiteral("Range.Font.Bold"), bold ? QStringLiteral("true") : QStringLiteral("false"),
             [&](MemoryCell& c) { c.bold = bold; });
    }

private:
    static void checkIndex(int index)
    {
        // Index 0 is refused because a cell uses it for "no colour set", and toJson() leaves it
        // out of the file.
        if (index < 1 || index > 56)
            throw SpreadsheetError(QStringLiteral("顏色索引無效：%1").arg(index));
    }
    std::shared_ptr<MemorySheet> live(const QString& op, const QString& arg) const
    {
        auto s = sheet_.lock();
        // Logged before the sheet is tested, so an attempt on a closed sheet is recorded too, with
        // an empty sheet name. An arranged failure is thrown here and takes precedence over the
        // message about the closed sheet.
        office_.record({op, arg, address_, s ? s->name : QString()});
        if (!s)
            throw SpreadsheetError(QStringLiteral("工作表已關閉"));
        return s;
    }
    template <class F>
    void each(const QString& op, const QString& arg, F&& f)
    {
        auto s = live(op, arg);
        // Indexing creates cells that do not exist yet, so formatting an empty block adds one
        // entry per cell. The block is walked row by row, both ends included.
        for (int r = block_.firstRow; r <= block_.lastRow; ++r)
            for (int c = block_.firstColumn; c <= block_.lastColumn; ++c)
                f(s->cells[{r, c}]);
    }

    MemoryOffice& office_;
    std::weak_ptr<MemorySheet> sheet_;
    QString address_;
    CellBlock block_;
};

// A handle on one sheet of one open book. It keeps neither alive: after closeAll() or quit() its
// logged operations throw, while range() still returns a range whose own calls then fail.
class MemoryWorksheet final : public Worksheet {
public:
    MemoryWorksheet(MemoryOffice& office, std::weak_ptr<OpenBook> book, std::weak_ptr<MemorySheet> sheet)
        : office_(office), book_(std::move(book)), sheet_(std::move(sheet))
    {
    }
    QString name() const override
    {
        auto s = live(QStringLiteral("Worksheet.Name.Read"), QString());
        return s->name;
    }
    void setName(const QString& name) override
    {
        auto s = live(QStringLiteral("Worksheet.Name"), name);
        auto b = book_.lock();
        // A name has 1 to 31 characters. The rename is already logged at this point, so refused
        // names show up among the calls as well.
        if (name.isEmpty() || name.size() > 31)
            throw SpreadsheetError(QStringLiteral("工作表名稱無效：") + name);
        // The sheet itself is left out of the comparison, so changing only the case of its own
        // name is allowed.
        for (const auto& other : b->sheets)
            if (other != s && sameName(other->name, name))
                throw SpreadsheetError(QStringLiteral("已有同名的工作表：") + name);
        s->name = name;
    }
    void activate() override
    {
        auto s = live(QStringLiteral("Worksheet.Activate"), QString());
        // The lock cannot come back empty, since live() has just found the book open.
        book_.lock()->active = s;
    }
    std::unique_ptr<Range> range(const QString& address) override
    {
        return std::make_unique<MemoryRange>(office_, sheet_, address);
    }
    void setColumnWidth(const QString& column, double characters) override
    {
        auto s = live(QStringLiteral("Worksheet.ColumnWidth"), QString::number(characters));
        if (columnNumber(column) == 0)
            throw SpreadsheetError(QStringLiteral("欄名無效：") + column);
        // Stored in upper case, so "b" and "B" set the same column and the later width wins.
        s->columnWidths[column.toUpper()] = characters;
    }
    void fitColumnWidth(const QString& column) override
    {
        auto s = live(QStringLiteral("Worksheet.Columns.AutoFit"), column);
        if (columnNumber(column) == 0)
            throw SpreadsheetError(QStringLiteral("欄名無效：") + column);
        s->fittedColumns.insert(column.toUpper());
    }
    void putChart(const SheetChart& chart) override
    {
        auto s = live(QStringLiteral("Worksheet.ChartObjects.Add"), chart.data);
        // Both addresses are parsed before any chart is removed, so a bad one leaves the present
        // charts in place. The place is parsed only to be checked.
        const CellBlock data = block(chart.data);
        block(chart.place);
        // A new chart replaces those whose data overlaps its own: one for B2:D6 removes a chart
        // for A1:C5 but leaves one for F1:G5.
        std::erase_if(s->charts, [&](const SheetChart& c) {
            const auto old = parseCellAddress(c.data);
            return old && blocksOverlap(*old, data);
        });
        SheetChart added = chart;
        // The data address is stored as blockAddress() writes it, so chartRanges() answers in that
        // form whatever spelling the caller used.
        added.data = blockAddress(data);
        s->charts.push_back(added);
    }
    QStringList chartRanges() override
    {
        auto s = live(QStringLiteral("Worksheet.ChartObjects.Read"), QString());
        QStringList ranges;
        for (const auto& c : s->charts)
            ranges << c.data;
        return ranges;
    }
    std::vector<ChartContents> chartContents() override
    {
        auto s = live(QStringLiteral("Worksheet.ChartObjects.Read"), QString());
        std::vector<ChartContents> contents;
        for (const auto& c : s->charts)
            contents.push_back({c.title, {}}); // the series are the office's to name
        return contents;
    }

private:
    // The same order as in a range: log first, then test. The book is tested too, because callers
    // go on to lock it without a check. The pointer returned keeps the sheet alive for the length
    // of the call.
    std::shared_ptr<MemorySheet> live(const QString& op, const QString& arg) const
    {
        auto s = sheet_.lock();
        office_.record({op, arg, QString(), s ? s->name : QString()});
        if (!s || book_.expired())
            throw SpreadsheetError(QStringLiteral("工作表已關閉"));
        return s;
    }

    MemoryOffice& office_;
    std::weak_ptr<OpenBook> book_;
    std::weak_ptr<MemorySheet> sheet_;
};

// Holds the open books, of which the last one opened or added is the current one for sheet and
// range calls. An index, whether of a book or of a sheet, counts from 1.
class MemoryApplication final : public Application {
public:
    explicit MemoryApplication(MemoryOffice& office) : office_(office)
    {
        // started only grows, while running goes down again on quitting or destruction, so a count
        // above zero shows an application that was not ended.
        ++office_.started;
        ++office_.running;
    }
    ~MemoryApplication() override
    {
        // Skipped after a successful quit(), which has already lowered the count. If quit() threw
        // through an arranged failure, the count is lowered here.
        if (!quit_)
            --office_.running;
    }

    void setVisible(bool visible) override
    {
        call(QStringLiteral("Application.Visible"), visible ? u"true"_s : u"false"_s);
    }

    void openWorkbook(const fs::path& path) override
    {
        call(QStringLiteral("Workbooks.Open"), toQString(path));
        const auto wb = office_.readWorkbook(path);
        if (!wb)
            throw SpreadsheetError(QStringLiteral("無法開啟活頁簿：") + toQString(path));
        auto book = std::make_shared<OpenBook>();
        book->path = path;
        // Each sheet is copied into an object of its own, so edits do not touch the file and
        // handles are tied to this opening of the book.
        for (const auto& s : wb->sheets)
            book->sheets.push_back(std::make_shared<MemorySheet>(s));
        // A file without sheets still opens, with one blank sheet. This also has to come before
        // the clamp, whose upper bound must not be below 1.
        if (book->sheets.empty())
            book->sheets.push_back(std::make_shared<MemorySheet>(MemorySheet{QStringLiteral("Sheet1"), {}, {}}));
        // With three sheets, a stored 7 becomes 3 and a stored 0 becomes 1.
        const int active = std::clamp(wb->activeSheet, 1, int(book->sheets.size()));
        book->active = book->sheets[std::size_t(active - 1)];
        books_.push_back(std::move(book));
    }
    void newWorkbook(int sheets) override
    {
        call(QStringLiteral("Workbooks.Add"), QString::number(sheets));
        if (sheets < 1)
            throw SpreadsheetError(QStringLiteral("活頁簿至少要有一個工作表"));
        auto book = std::make_shared<OpenBook>();
        for (int i = 1; i <= sheets; ++i)
            book->sheets.push_back(
                std::make_shared<MemorySheet>(MemorySheet{QStringLiteral("Sheet%1").arg(i), {}, {}}));
        book->active = book->sheets.front();
        books_.push_back(std::move(book));
    }
    int workbookCount() const override { return int(books_.size()); }

    void saveWorkbookAs(int index, const fs::path& path) override
    {
        call(QStringLiteral("Workbooks.Item.SaveAs"), toQString(path), QString::number(index));
        if (index < 1 || index > int(books_.size()))
            throw SpreadsheetError(QStringLiteral("沒有第 %1 個活頁簿").arg(index));
        const auto& book = *books_[std::size_t(index - 1)];
        MemoryWorkbook wb;
        for (const auto& s : book.sheets)
            wb.sheets.push_back(*s);
        // If no active sheet is left, indexOf() gets a null pointer and gives 0, which is raised
        // to 1 so that the file names its first sheet.
        wb.activeSheet = std::max(1, book.indexOf(book.active.lock().get()));
        if (!fs::is_directory(path.parent_path()))
            throw SpreadsheetError(QStringLiteral("資料夾不存在：") + toQString(path.parent_path()));
        office_.putWorkbook(path, wb);
    }
    void closeAll() override
    {
        call(QStringLiteral("Workbooks.Close"), QString());
        // Dropping the books frees their sheets, which is what makes the outstanding handles
        // report a closed sheet. The application itself keeps running.
        books_.clear();
    }
    void quit() override
    {
        // A second quit() throws here, because call() refuses everything once quit_ is set. An
        // arranged failure also leaves at this line, with the books open and the application still
        // counted as running.
        call(QStringLiteral("Application.Quit"), QString());
        books_.clear();
        if (!quit_) {
            quit_ = true;
            --office_.running;
        }
    }

    int sheetCount() override
    {
        call(QStringLiteral("Sheets.Count"), QString());
        return int(book().sheets.size());
    }
    QString sheetName(int index) override
    {
        call(QStringLiteral("Sheets.Item.Name"), QString::number(index));
        return sheetAt(index)->name;
    }
    std::unique_ptr<Worksheet> worksheet(const QString& name) override
    {
        call(QStringLiteral("Worksheets.Item"), name);
        for (const auto& s : book().sheets)
            if (sameName(s->name, name))
                return handle(s);
        throw SpreadsheetError(QStringLiteral("沒有名為「%1」的工作表").arg(name));
    }
    std::unique_ptr<Worksheet> worksheet(int index) override
    {
        call(QStringLiteral("Worksheets.Item"), QString::number(index));
        return handle(sheetAt(index));
    }
    std::unique_ptr<Worksheet> activeSheet() override
    {
        call(QStringLiteral("ActiveSheet"), QString());
        return handle(active());
    }
    std::unique_ptr<Worksheet> addWorksheet() override
    {
        call(QStringLiteral("Worksheets.Add"), QString());
        auto& b = book();
        // Taken before the insertion, as the position of the active sheet decides where the new
        // one goes. active() throws when there is none, so the position is at least 1.
        const int at = b.indexOf(active().get());
        int n = int(b.sheets.size()) + 1;
        auto taken = [&](const QString& name) {
            return std::any_of(b.sheets.begin(), b.sheets.end(),
                               [&](const auto& s) { return sameName(s->name, name); });
        };
        // The first candidate is the sheet count plus one, and taken numbers are passed over. With
        // two sheets named Sheet1 and Sheet3, Sheet3 is tried first and Sheet4 is used.
        while (taken(QStringLiteral("Sheet%1").arg(n)))
            ++n;
        auto s = std::make_shared<MemorySheet>(MemorySheet{QStringLiteral("Sheet%1").arg(n), {}, {}});
        // The new sheet goes in front of the active one and becomes active itself. With Sheet1,
        // Sheet2, Sheet3 and the second active, the order becomes Sheet1, Sheet4, Sheet2, Sheet3.
        // Existing handles keep their sheets, as only shared pointers move.
        b.sheets.insert(b.sheets.begin() + (at - 1), s);
        b.active = s;
        return handle(s);
    }
    std::unique_ptr<Range> range(const QString& address) override
    {
        call(QStringLiteral("Application.Range"), address);
        // The range is bound to the sheet active at this moment; activating another one later does
        // not move it.
        return std::make_unique<MemoryRange>(office_, active(), address);
    }

private:
    void call(const QString& op, const QString& arg, const QString& address = QString())
    {
        QString sheet;
        // The log names the active sheet of the current book, or nothing when no book is open.
        // This is worked out before the call acts, so Worksheets.Add is logged under the sheet
        // that was active until then.
        if (!books_.empty())
            if (auto s = books_.back()->active.lock())
                sheet = s->name;
        // Calls made after quitting are logged as well, since the test for quit_ comes second.
        office_.record({op, arg, address, sheet});
        if (quit_)
            throw SpreadsheetError(QStringLiteral("試算表程式已結束"));
    }
    OpenBook& book()
    {
        if (books_.empty())
            throw SpreadsheetError(QStringLiteral("沒有開啟的活頁簿"));
        return *books_.back();
    }
    std::shared_ptr<MemorySheet> sheetAt(int index)
    {
        auto& b = book();
        if (index < 1 || index > int(b.sheets.size()))
            throw SpreadsheetError(QStringLiteral("沒有第 %1 個工作表").arg(index));
        return b.sheets[std::size_t(index - 1)];
    }
    std::shared_ptr<MemorySheet> active()
    {
        auto s = book().active.lock();
        if (!s)
            throw SpreadsheetError(QStringLiteral("沒有使用中的工作表"));
        return s;
    }
    std::unique_ptr<Worksheet> handle(std::shared_ptr<MemorySheet> s)
    {
        // The sheet is paired with the last book, so callers must pass a sheet taken from book().
        return std::make_unique<MemoryWorksheet>(office_, books_.back(), s);
    }

    MemoryOffice& office_;
    std::vector<std::shared_ptr<OpenBook>> books_;
    bool quit_ = false;
};

} // namespace

MemoryCell MemorySheet::cell(const QString& address) const
{
    const auto b = parseCellAddress(address);
    if (!b)
        return {};
    // For a block the top left cell is returned. An unused cell and an unreadable address both
    // give a default cell, so the two cannot be told apart here.
    const auto it = cells.find({b->firstRow, b->firstColumn});
    return it == cells.end() ? MemoryCell{} : it->second;
}

QString MemorySheet::text(const QString& address) const
{
    return valueText(value(address));
}

MemoryWorkbook MemoryWorkbook::withSheets(int n, const QString& prefix)
{
    MemoryWorkbook wb;
    // With n = 2 and the prefix "Week" the sheets are Week1 and Week2; with n = 0 the workbook has
    // none.
    for (int i = 1; i <= n; ++i)
        wb.sheets.push_back(MemorySheet{prefix + QString::number(i), {}, {}});
    return wb;
}

QStringList MemoryWorkbook::sheetNames() const
{
    QStringList names;
    for (const auto& s : sheets)
        names << s.name;
    return names;
}

const MemorySheet* MemoryWorkbook::sheet(const QString& name) const
{
    // This lookup is exact in case, unlike the application's worksheet(). The pointer leads into
    // the sheets vector, so it ends with the workbook or with a change that moves its elements.
    for (const auto& s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

void MemoryOffice::putWorkbook(const fs::path& path, const MemoryWorkbook& workbook) const
{
    if (auto failure = writeFileAtomically(path, QJsonDocument(toJson(workbook)).toJson()))
        throw SpreadsheetError(failure->message);
}

std::optional<MemoryWorkbook> MemoryOffice::readWorkbook(const fs::path& path) const
{
    auto bytes = readWholeFile(path);
    // An unreadable file and one of another format give the same empty result, which
    // openWorkbook() turns into an error.
    if (!bytes)
        return std::nullopt;
    return fromJson(*bytes);
}

ApplicationFactory MemoryOffice::factory()
{
    // The function captures this office, so it must not be called after the office is gone. The
    // start is logged before startFails is looked at, so a failed start is recorded though it does
    // not raise started.
    return [this]() -> std::unique_ptr<Application> {
        record({QStringLiteral("start"), QString(), QString(), QString()});
        if (startFails)
            throw SpreadsheetError(QStringLiteral("找不到試算表程式"));
        return std::make_unique<MemoryApplication>(*this);
    };
}

std::vector<SpreadsheetCall> MemoryOffice::callsOf(const QString& op) const
{
    std::vector<SpreadsheetCall> out;
    // Copies the matching calls in the order they were made, failed ones included.
    for (const auto& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

bool MemoryOffice::wouldFail(const SpreadsheetCall& call) const
{
    // An operation listed in failing fails whatever its arguments. The failWhen function, if one
    // is set, can choose by argument, address or sheet, and is not asked when the list has already
    // decided.
    return failing.count(call.op) > 0 || (failWhen && failWhen(call));
}

void MemoryOffice::record(SpreadsheetCall call)
{
    // A mark set by the caller is kept, which is how setValues() passes on the failure of a single
    // cell. The call is stored before the throw, so the log shows it with its failed mark.
    call.failed = call.failed || wouldFail(call);
    calls.push_back(call);
    if (call.failed)
        throw SpreadsheetError(QStringLiteral("模擬的失敗：") + call.op);
}

} // namespace morrowby
