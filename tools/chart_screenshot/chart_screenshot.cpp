// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes the picture of the chart window in docs/: the multi-day ranking of a
// few sample days, shown by the real windows and grabbed from the screen.
// Run under a display (xvfb-run -a build/tools/chart_screenshot docs/chart-window.png).
#include "stats/frm10Score.h"
#include "stats/frmChart.h"
#include "core/day_file.h"
#include "ui/file_list_box.h"
#include "ui/ui_units.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

using namespace morrowby;

namespace {

// Stands in for the dialogs so that the run needs nobody at the keyboard: messages go to stderr,
// both questions get a yes, and a text request gets back the value it proposed.
class Quiet final : public Prompts {
public:
    void message(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool okCancel(const QString&) override { return true; }
    bool yesNo(const QString&) override { return true; }
    QString input(const QString&, const QString&, const QString& proposed) override { return proposed; }
    void beep() override {}
};

const char* const Questions[] = {
    "如何設定 Outlook 收發信件？", "忘記密碼該如何重設？", "信箱容量已滿怎麼辦？", "寄出的信被退回的原因",
    "如何設定自動回覆？",          "手機如何收信？",       "垃圾信過濾的設定方式", "附件太大無法寄出",
    "如何變更顯示名稱？",          "帳號被鎖住如何解除？", "網頁信箱無法登入",     "如何匯出通訊錄？",
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart_screenshot <picture.png>\n");
        return 2;
    }
    // Deleted with its contents when main returns. It is declared before the context and the
    // window, so it outlives both.
    QTemporaryDir dir;
    const ProgramFolder folder{toPath(dir.path())};
    for (const char* sub : {"Report", "Output", "Score", "Score1", "Temp"})
        fs::create_directories(folder.root / sub);
    const int n = int(std::size(Questions));
    const QStringList days{"12-14-2026.sco", "12-15-2026.sco", "12-16-2026.sco", "12-17-2026.sco", "12-18-2026.sco"};
    for (int d = 0; d < days.size(); ++d) {
        DayRecords records;
        // Counts are made up but repeatable. The first four questions get 9, 7, 5 and 3 extra, so
        // they tend to rank high: q = 1 on d = 2 gives (7 + 10) % 13 + 7 = 11.
        for (int q = 0; q < n; ++q)
            records.push_back({QString::number(q + 1), true, QString::fromUtf8(Questions[q]),
                               double((q * 7 + d * 5) % 13 + (q < 4 ? 9 - 2 * q : 0))});
        if (auto failure = writeDayFile(folder.reportFile(days[d]), records)) {
            std::fprintf(stderr, "%s\n", qPrintable(failure->message));
            return 1;
        }
    }

    Quiet prompts;
    // Today is pinned to the last sample day, so the result does not depend on when the tool runs.
    AppContext context(folder, prompts, [] { return QDate(2026, 12, 18); });
    context.table.QuesCount = n;
    frm10Score window(context);
    window.show();
    // The order matters: select the day files, add them, calculate, then open the chart, which
    // line by line feeds the next step.
    window.fleFile()->selectAll();
    window.mnuAdd()->trigger();
    window.cmdCul()->click();
    window.cmdChart()->click();
    auto* chart = qobject_cast<frmChart*>(window.chartWindow());
    if (!chart)
        return 1;
    chart->resize(820, 520);
    // The delay lets the event loop started below lay out and paint the chart first. Capturing by
    // reference works because main stays inside exec() until the lambda calls exit, whose code
    // becomes the process result.
    QTimer::singleShot(800, [&] {
        const bool saved = chart->grab().save(QString::fromLocal8Bit(argv[1]));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
