/*
 * Builds the callbacks that give a newly created ranking or report window its three export
 * entries. Each callback makes the entries from one shared setting and wraps them, so that a wait
 * cursor is up while an entry runs. The context is used by address, so it must outlive the hooks
 * and the windows they served.
 */
#include "export_hooks.h"

#include "ui/busy_cursor.h"
#include "reports/lo_spreadsheet.h"
#include "reports/ranking_export.h"
#include "reports/report_export.h"
#include "stats/frm10Score.h"
#include "stats/frmFormat.h"

#include <memory>

namespace morrowby {

namespace {

// Each entry runs under the busy cursor and keeps the prompts it talks through.
template <class View>
ExportEntries<View> busy(ExportEntries<View> entries, std::shared_ptr<CursorFreePrompts> prompts)
{
    const auto wrap = [prompts](std::function<void(View&)> run) {
        return [prompts, run](View& view) {
            // Scoped to the call, so the cursor override ends when run returns or throws.
            OverrideCursor wait(Qt::WaitCursor);
            run(view);
        };
    };
    return {wrap(entries.mnuNewSheet), wrap(entries.mnuOldSheet), wrap(entries.mnuNewBook)};
}

} // namespace

StatisticsHooks exportHooks(AppContext& context, ApplicationFactory startOffice)
{
    if (!startOffice)
        startOffice = libreOfficeFactory();
    // The setting below receives only *prompts, so the hooks and wrapped entries carry the shared
    // pointer to keep it alive.
    auto prompts = std::make_shared<CursorFreePrompts>(context.prompts);
    const ExportSetting setting{context.folder, *prompts, startOffice};
    AppContext* ctx = &context;

    StatisticsHooks hooks;
    hooks.rankingCreated = [prompts, setting](frm10Score& window) {
        window.exports = busy(rankingExports(setting), prompts);
    };
    hooks.formatCreated = [prompts, setting, ctx](frmFormat& window) {
        window.exports = busy(reportExports(setting, [ctx] { return ctx->table.QuesCount; }), prompts);
    };
    return hooks;
}

} // namespace morrowby
