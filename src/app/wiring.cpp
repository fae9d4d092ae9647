// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/wiring.h"

#include "maintenance/frmWife.h"
#include "stats/frm10Score.h"
#include "stats/frmFormat.h"
#include "stats/frmScore.h"
#include "tally/frmMain.h"

#include <QPointer>

namespace morrowby {

namespace {

// What the statistics windows keep for the whole run, owned by the tally
// window: the one ranking window (made at its first opening, only hidden by
// "返回") and the report's row labels.
class StatisticsState : public QObject {
public:
    explicit StatisticsState(frmMain& main) : QObject(&main) {}

    QPointer<frm10Score> ranking;
    ReportTexts FmtText;
};

} // namespace

void wireWindows(frmMain& main)
{
    auto* state = new StatisticsState(main);
    frmMain* owner = &main;

    // "今日排行": a new window each time.
    main.openers.topTen = [owner] {
        frmScore window(owner->context(), owner);
        window.exec();
    };
    // "累積排行": the same window for the whole run.
    main.openers.ranking = [owner, state] {
        if (!state->ranking)
            state->ranking = new frm10Score(owner->context(), owner);
        state->ranking->exec();
    };
    // "格式設定": a new window each time, over the row labels of the run.
    main.openers.format = [owner, state] {
        frmFormat window(owner->context(), state->FmtText, owner);
        window.exec();
    };
    // "老婆專用": the toolbox, after the day has been saved.
    installToolbox(main);
}

} // namespace morrowby
