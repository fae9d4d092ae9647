#include "export_fixture.h"

#include "reports/cell_address.h"

namespace morrowby::test {

int xlsFilesIn(const fs::path& folder)
{
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".xls")
            ++n;
    return n;
}

MemorySheet sheetWith(const QString& name, const std::vector<std::pair<QString, QString>>& cells)
{
    MemorySheet s{name, {}, {}};
    for (const auto& [address, text] : cells) {
        const auto b = parseCellAddress(address);
        s.cells[{b->firstRow, b->firstColumn}].value = text;
    }
    return s;
}

} // namespace morrowby::test
