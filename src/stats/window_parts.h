#pragma once
// Small pieces that the statistics windows build alike.
#include "ui/painted_background.h"
#include "reports/export_sources.h"

#include <QAction>
#include <QString>
#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class QWidget;

namespace morrowby {

QLabel* borderedLabel(QWidget* parent, const QString& name, const QString& text = {});

// A button with a picture above its caption.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, int pixmap);

// The hidden progress bar `pb`.
QProgressBar* progressStrip(QWidget* parent);
// The busy sign of the statistics windows: 1 to 100, twice, then hidden.
void runProgressTwice(QProgressBar* pb);

// The "匯入Excle" popup: mnuExcel with its three entries.
struct ExcelMenu {
    QMenu* mnuExcel = nullptr;
    QAction* mnuNewSheet = nullptr;
    QAction* mnuOldSheet = nullptr;
    QAction* mnuNewBook = nullptr;
};
ExcelMenu buildExcelMenu(QWidget* parent);

// The three entries run the window's export hooks on the window itself; a
// hook that is empty does nothing.
template <class View>
void connectExportEntries(const ExcelMenu& menu, QWidget* window, ExportEntries<View>& entries, View& view)
{
    using Entry = std::function<void(View&)> ExportEntries<View>::*;
    auto run = [&entries, &view](Entry entry) {
        return [&entries, &view, entry] {
            if (entries.*entry)
                (entries.*entry)(view);
        };
    };
    QObject::connect(menu.mnuNewSheet, &QAction::triggered, window, run(&ExportEntries<View>::mnuNewSheet));
    QObject::connect(menu.mnuOldSheet, &QAction::triggered, window, run(&ExportEntries<View>::mnuOldSheet));
    QObject::connect(menu.mnuNewBook, &QAction::triggered, window, run(&ExportEntries<View>::mnuNewBook));
}

// 600 horizontal lines drawn upwards from y = 600 to y = 1 in the 800 x 600
// scale; the colour of each is a formula of a counter c that starts at 0 on
// the bottom line.
Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf);

} // namespace morrowby
