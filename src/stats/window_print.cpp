// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/window_print.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <algorithm>

namespace morrowby {

Failure printOnDefaultPrinter(const QString& pdfOutput, const PrintNames& names,
                              const std::function<Failure(QPrinter&)>& print)
{
    if (!pdfOutput.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput);
        return print(printer);
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Error{QStringLiteral("找不到預設的印表機，%1沒有列印。\n請先在系統中設定預設的印表機，再按「%2」。")
                         .arg(names.what, names.button)};
    QPrinter printer(info, QPrinter::HighResolution);
    return print(printer);
}

Failure printWindowImage(QWidget& window, QPrinter& printer, const PrintNames& names)
{
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer))
        return Error{QStringLiteral("無法開始列印到「%1」，%2沒有列印。\n請檢查印表機是否可用，再按「%3」。")
                         .arg(where, names.what, names.button)};
    // Qt renders a widget straight onto a printer as a bitmap; recorded
    // first, its texts stay texts on paper and in a PDF file.
    QPicture image;
    {
        QPainter recorder(&image);
        window.render(&recorder, QPoint(), QRegion(),
                      QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
    }
    // A picture plays at its size on screen (scaled to the printer's
    // resolution by itself); it is made smaller where the page is smaller.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double size = printer.logicalDpiX() / double(std::max(1, image.logicalDpiX()));
    const double fit = std::min({1.0, page.width() / (size * std::max(1, window.width())),
                                 page.height() / (size * std::max(1, window.height()))});
    painter.scale(fit, fit);
    painter.drawPicture(0, 0, image);
    if (!painter.end())
        return Error{QStringLiteral("列印到「%1」沒有完成。\n請檢查印表機後，再按「%2」。").arg(where, names.button)};
    return std::nullopt;
}

} // namespace morrowby
