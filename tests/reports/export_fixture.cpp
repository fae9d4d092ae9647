// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_fixture.h"

#include "reports/cell_address.h"

#include <gtest/gtest.h>

namespace morrowby::test {

// Counts .xls files for the fake views, checks what a sheet entry leaves behind when its workbook
// is absent, and builds in-memory sheets from address and text pairs.
int xlsFilesIn(const fs::path& folder)
{
    int n = 0;
    // With the error code, a folder that cannot be opened gives an empty walk and so a count of 0.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".xls")
            ++n;
    return n;
}

void ExportSession::expectMissingWorkbookTold(const QString& name) const
{
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString message = prompts.messages()[0];
    EXPECT_TRUE(message.contains(toQString(dir.report(name))) && message.contains("新增至新的活頁簿"))
        << message.toStdString();
    EXPECT_EQ(office.started, 0);
    EXPECT_FALSE(fs::exists(dir.report(name)));
}

MemorySheet sheetWith(const QString& name, const std::vector<std::pair<QString, QString>>& cells)
{
    MemorySheet s{name, {}, {}};
    for (const auto& [address, text] : cells) {
        // Each address must parse; of a range only the first cell takes the text.
        const auto b = parseCellAddress(address);
        s.cells[{b->firstRow, b->firstColumn}].value = text;
    }
    return s;
}

} // namespace morrowby::test
