#include "install_statistics.h"

#include "stats/frm10Score.h"
#include "stats/frmFormat.h"
#include "stats/frmScore.h"
#include "tally/frmMain.h"

#include <QPointer>

namespace morrowby {

namespace {

// What the statistics windows keep for the whole run, owned by the tally
// window: the one ranking window and the report's row labels.
class StatisticsState : public QObject {
public:
    StatisticsState(frmMain& main, StatisticsHooks hooks) : QObject(&main), hooks(std::move(hooks)) {}

    StatisticsHooks hooks;
    QPointer<frm10Score> ranking;
    ReportTexts FmtText;
};

} // namespace

void installStatistics(frmMain& main, StatisticsHooks hooks)
{
    auto* state = new StatisticsState(main, std::move(hooks));
    frmMain* owner = &main;

    main.openers.topTen = [owner] {
        frmScore window(owner->context(), owner);
        window.exec();
    };
    main.openers.ranking = [owner, state] {
        if (!state->ranking) {
            state->ranking = new frm10Score(owner->context(), owner);
            if (state->hooks.rankingCreated)
                state->hooks.rankingCreated(*state->ranking);
        }
        state->ranking->exec();
    };
    main.openers.format = [owner, state] {
        frmFormat window(owner->context(), state->FmtText, owner);
        if (state->hooks.formatCreated)
            state->hooks.formatCreated(window);
        window.exec();
    };
}

} // namespace morrowby
