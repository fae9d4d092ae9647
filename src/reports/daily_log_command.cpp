/*
 * Runs the daily log export on the application's table and folder while a wait cursor shows. The
 * export gets wrapped prompts, which put an arrow over the wait cursor for as long as a dialog is
 * open. Both cursors lie on Qt's stack of override cursors, so every guard object must remove
 * exactly the one it added.
 */
#include "daily_log_command.h"

#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

#include <QApplication>
#include <QCursor>

namespace morrowby {

namespace {

// The busy cursor is lifted while a message waits for the operator.
class CursorFreePrompts final : public Prompts {
public:
    explicit CursorFreePrompts(Prompts& inner) : inner_(inner) {}
    void message(const QString& text) override
    {
        Lift lift;
        inner_.message(text);
    }
    bool okCancel(const QString& text) override
    {
        Lift lift;
        return inner_.okCancel(text);
    }
    bool yesNo(const QString& text) override
    {
        Lift lift;
        return inner_.yesNo(text);
    }
    QString input(const QString& prompt, const QString& title, const QString& proposed) override
    {
        Lift lift;
        return inner_.input(prompt, title, proposed);
    }
    void beep() override { inner_.beep(); }

private:
    // The destructor runs after the inner call has produced its answer, and also when that call
    // throws, so the wait cursor comes back either way.
    struct Lift {
        Lift() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Lift() { QApplication::restoreOverrideCursor(); }
    };
    Prompts& inner_;
};

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void runDailyLog(AppContext& context, ApplicationFactory startOffice)
{
    // A caller may bring its own factory; an empty one means LibreOffice.
    if (!startOffice)
        startOffice = libreOfficeFactory();
    BusyCursor busy;
    CursorFreePrompts prompts(context.prompts);
    exportDailyLog(context.table, context.folder, context.todayText(), prompts, startOffice);
}

} // namespace morrowby
