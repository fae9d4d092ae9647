#pragma once
// Small pieces that the statistics windows build alike.
#include "ui/painted_background.h"
#include "ui/app_context.h"
#include "reports/export_steps.h"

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

// Runs one export of a statistics window under the busy cursor, with the
// run's office and prompts that give the arrow back while a box is up.
void runExport(AppContext& context, const std::function<void(const ExportSetting&)>& run);

// 600 horizontal lines drawn upwards from y = 600 to y = 1 in the 800 x 600
// scale; the colour of each is a formula of a counter c that starts at 0 on
// the bottom line.
Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf);

} // namespace morrowby
