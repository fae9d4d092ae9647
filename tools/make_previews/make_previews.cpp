// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the previews of the two report layouts that frmFormat shows:
// preV00.jpg (format one: dates across, questions down, a totals row) and
// preV01.jpg (format two: questions across, dates down, a totals column).
// Usage: make_previews <folder>; run it on the offscreen platform.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstdio>

namespace {

// The sizes are tight. Six value columns end at 28 + 64 + 6 * 44 = 356 of 360 pixels, and twelve
// rows end at 16 + 12 * 18 = 232 of 240, so another column or row would run off the picture.
constexpr int Width = 360, Height = 240;
constexpr int HeadWidth = 28, HeadHeight = 16; // spreadsheet column letters and row numbers
constexpr int FirstColumn = 64, Column = 44, Row = 18;

const QColor Grid(200, 200, 200), Header(230, 230, 230), Title(0, 102, 204), Totals(255, 255, 204);

// The captions leave out the corner cell, but they do include the totals caption, as the last
// entry of rows or of columns depending on totalsRow.
struct Sheet {
    QStringList columns; // captions across the top row
    QStringList rows;    // captions down the first column
    bool totalsRow;      // the last row holds totals (else the last column)
};

// Gives a repeatable sample count from 0 to 12. Because it depends on the position alone, totals
// can be recomputed from it without storing the cells: row 1, column 1 is 15 % 13 = 2.
int valueAt(int r, int c)
{
    return (r * 7 + c * 5 + 3) % 13;
}

// Paints in layers: backgrounds, then grid lines, then text. Filling later would cover the lines
// and captions.
QImage drawSheet(const Sheet& sheet)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("AR PL UMing TW"));
    font.setPixelSize(11);
    p.setFont(font);

    // The spreadsheet's own column letters and row numbers.
    p.fillRect(0, 0, Width, HeadHeight, Header);
    p.fillRect(0, 0, HeadWidth, Height, Header);
    p.setPen(Qt::darkGray);
    // Letters run to the picture's edge, past the table if need be; what falls outside is clipped.
    for (int c = 0, x = HeadWidth; x < Width; ++c) {
        const int w = c == 0 ? FirstColumn : Column;
        p.drawText(QRect(x, 0, w, HeadHeight), Qt::AlignCenter, QString(QChar(u'A' + c)));
        x += w;
    }
    for (int r = 0; HeadHeight + r * Row < Height; ++r)
        p.drawText(QRect(0, HeadHeight + r * Row, HeadWidth, Row), Qt::AlignCenter, QString::number(r + 1));

    // One more than the captions, for the title row and the caption column. From here on, index 0
    // means a caption and data starts at 1.
    const int columns = int(sheet.columns.size()) + 1;
    const int rows = int(sheet.rows.size()) + 1;
    // Maps a table position to pixels, with the wider first column handled apart. Cell (2, 3)
    // starts at x = 28 + 64 + 2 * 44 = 180 and y = 16 + 2 * 18 = 52.
    auto cell = [&](int r, int c) {
        const int x = HeadWidth + (c == 0 ? 0 : FirstColumn + (c - 1) * Column);
        return QRect(x, HeadHeight + r * Row, c == 0 ? FirstColumn : Column, Row);
    };
    // Title row and totals.
    for (int c = 0; c < columns; ++c)
        p.fillRect(cell(0, c), Title);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < columns; ++c) {
            const bool total = sheet.totalsRow ? r == rows - 1 : c == columns - 1;
            if (total)
                p.fillRect(cell(r, c), Totals);
        }
    p.setPen(Grid);
    // Runs to rows inclusive, since n rows need n + 1 lines to close the bottom edge.
    for (int r = 0; r <= rows; ++r)
        p.drawLine(HeadWidth, HeadHeight + r * Row, cell(0, columns - 1).right(), HeadHeight + r * Row);
    for (int c = 0; c <= columns; ++c) {
        // No cell starts after the last column, so the closing line uses that column's right edge.
        // QRect::right() is left + width - 1, which keeps the line inside the column.
        const int x = c < columns ? cell(0, c).left() : cell(0, columns - 1).right();
        p.drawLine(x, HeadHeight, x, HeadHeight + rows * Row);
    }

    p.setPen(Qt::white);
    for (int c = 1; c < columns; ++c)
        p.drawText(cell(0, c), Qt::AlignCenter, sheet.columns[c - 1]);
    p.setPen(Qt::black);
    for (int r = 1; r < rows; ++r) {
        p.drawText(cell(r, 0).adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, sheet.rows[r - 1]);
        for (int c = 1; c < columns; ++c) {
            const bool totalRow = sheet.totalsRow && r == rows - 1;
            const bool totalColumn = !sheet.totalsRow && c == columns - 1;
            int v = valueAt(r, c);
            if (totalRow || totalColumn) {
                v = 0;
                // Sums the data cells and stops before the totals cell itself. In format one,
                // column 1 adds 2 + 9 + 3 + 10 + 4 + 11 + 5 + 12 + 6 + 0 = 62.
                for (int i = 1; i < (totalRow ? rows - 1 : columns - 1); ++i)
                    v += totalRow ? valueAt(i, c) : valueAt(r, i);
            }
            p.drawText(cell(r, c).adjusted(0, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, QString::number(v));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text on a QImage needs the font system, which exists only once this object does.
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QStringList dates{QStringLiteral("10-11"), QStringLiteral("10-12"), QStringLiteral("10-13"),
                            QStringLiteral("10-14"), QStringLiteral("10-15"), QStringLiteral("10-16")};
    QStringList questions;
    for (int n = 1; n <= 10; ++n)
        questions << QStringLiteral("問題 %1").arg(n);

    const Sheet formatOne{dates, questions + QStringList{QStringLiteral("合計")}, true};
    const Sheet formatTwo{questions.mid(0, 5) + QStringList{QStringLiteral("合計")},
                          dates
                              + QStringList{QStringLiteral("10-17"), QStringLiteral("10-18"), QStringLiteral("10-19"),
                                            QStringLiteral("10-20")},
                          false};
    // The sheets are held by reference, so formatOne and formatTwo must outlive this array.
    const struct {
        const char* name;
        const Sheet& sheet;
    } previews[] = {{"preV00.jpg", formatOne}, {"preV01.jpg", formatTwo}};
    for (const auto& preview : previews) {
        const QString path = out.filePath(QString::fromLatin1(preview.name));
        // The first failure ends the run with status 1; a preview already written stays in place.
        if (!drawSheet(preview.sheet).save(path, "JPG", 80)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
