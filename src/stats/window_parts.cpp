#include "window_parts.h"

#include "ui/busy_cursor.h"
#include "ui/ui_units.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <type_traits>

namespace morrowby {

QLabel* borderedLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    return l;
}

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, int pixmap)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(QApplication::style()->standardIcon(QStyle::StandardPixmap(pixmap)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFont(mingFont(9));
    return b;
}

QProgressBar* progressStrip(QWidget* parent)
{
    auto* pb = new QProgressBar(parent);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    pb->hide();
    return pb;
}

void runProgressTwice(QProgressBar* pb)
{
    pb->show();
    pb->raise();
    for (int round = 0; round < 2; ++round)
        for (int v = 1; v <= 100; ++v) {
            pb->setValue(v);
            pb->repaint();
        }
    pb->hide();
}

ExcelMenu buildExcelMenu(QWidget* parent)
{
    ExcelMenu m;
    m.mnuExcel = new QMenu(QStringLiteral("Excel"), parent);
    m.mnuExcel->setObjectName(QStringLiteral("mnuExcel"));
    m.mnuNewSheet = m.mnuExcel->addAction(QStringLiteral("(&A)使用新的工作表"));
    m.mnuNewSheet->setObjectName(QStringLiteral("mnuNewSheet"));
    m.mnuOldSheet = m.mnuExcel->addAction(QStringLiteral("(&S)使用上一次的工作表"));
    m.mnuOldSheet->setObjectName(QStringLiteral("mnuOldSheet"));
    m.mnuNewBook = m.mnuExcel->addAction(QStringLiteral("(&Q)匯出報表.新增至新的活頁簿"));
    m.mnuNewBook->setObjectName(QStringLiteral("mnuNewBook"));
    return m;
}

static_assert(std::is_same_v<decltype(AppContext::office), ApplicationFactory>,
              "the context's office is the exports' application factory");

void runExport(AppContext& context, const std::function<void(const ExportSetting&)>& run)
{
    OverrideCursor wait(Qt::WaitCursor);
    CursorFreePrompts prompts(context.prompts);
    run(ExportSetting{context.folder, prompts, context.office});
}

Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf)
{
    // A counter c from 0 for y = 600 up to 1: the bottom line is drawn first.
    Gradient g;
    for (int y = 600, c = 0; y >= 1; --y, ++c)
        g.steps.push_back({double(y), colourOf(c)});
    return g;
}

} // namespace morrowby
