// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QSet>

namespace morrowby {

namespace {

// Options that QGuiApplication and QApplication take themselves.
const QSet<QString> QtOptionsWithValue{QStringLiteral("platform"),
                                       QStringLiteral("platformpluginpath"),
                                       QStringLiteral("platformtheme"),
                                       QStringLiteral("plugin"),
                                       QStringLiteral("qwindowgeometry"),
                                       QStringLiteral("qwindowicon"),
                                       QStringLiteral("qwindowtitle"),
                                       QStringLiteral("display"),
                                       QStringLiteral("geometry"),
                                       QStringLiteral("style"),
                                       QStringLiteral("stylesheet"),
                                       QStringLiteral("session"),
                                       QStringLiteral("name"),
                                       QStringLiteral("title"),
                                       QStringLiteral("visual"),
                                       QStringLiteral("qmljsdebugger")};
// Qt options that stand alone. They are kept apart from the set above because the parser must not
// swallow the argument after them.
const QSet<QString> QtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                            QStringLiteral("dograb"), QStringLiteral("sync")};

} // namespace

// Walks the arguments once, left to right, and stops at the first error. Fields filled before that
// point keep their values, so error has to be looked at before the others.
CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
        const QString& arg = arguments.at(i);
        QString name = arg;
        QString value;
        bool hasValue = false;
        // Only the double-dash form is split at the equals sign. A single-dash argument such as
        // -style=fusion stays whole, matches no known name and ends as an unknown option.
        if (name.startsWith(QLatin1String("--")) && name.contains(u'=')) {
            // Everything after the first equals sign belongs to the value, so
            // --program-folder=/a=b gives /a=b.
            value = name.section(u'=', 1);
            name = name.section(u'=', 0, 0);
            hasValue = true;
        }
        // Leaves the option's value in value, whether it was joined by an equals sign or is the
        // next argument. On failure it sets line.error, which also ends the loop.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("選項 %1 後面少了一個值").arg(name);
                return false;
            }
            // Moving i forward keeps the value from being read as an argument of its own. Whatever
            // comes next is taken, even if it starts with a dash: --program-folder --help names a
            // folder called --help.
            value = arguments.at(++i);
            return true;
        };
        // Qt names match with one dash or two, so -platform and --platform both become platform.
        const QString bare = name.startsWith(QLatin1String("--")) ? name.mid(2) : name.mid(1);
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            line.help = true;
        } else if (name == QLatin1String("--version")) {
            line.version = true;
        } else if (name == QLatin1String("--program-folder")) {
            if (takeValue()) {
                // Catches both --program-folder= and an empty next argument, since an empty
                // programFolder would otherwise mean the usual choice.
                if (value.isEmpty())
                    line.error = QStringLiteral("--program-folder 需要一個資料夾");
                line.programFolder = value;
            }
        } else if (name == QLatin1String("--accept-notice")) {
            line.acceptNotice = true;
        } else if (name == QLatin1String("--quit-after-first-window")) {
            line.quitAfterFirstWindow = true;
        } else if (name.startsWith(u'-') && !hasValue && QtOptionsWithValue.contains(bare)) {
            // The value is only stepped over here. The result can be ignored because a missing
            // value has already set line.error.
            takeValue();
        } else if (name.startsWith(u'-') && !hasValue && QtFlags.contains(bare)) {
        } else if (name.startsWith(u'-')) {
            // Qt options written with a joined value, such as --platform=xcb, also end here, as
            // the two branches above require !hasValue.
            line.error = QStringLiteral("不認得的選項：%1").arg(arg);
        } else {
            line.error = QStringLiteral("多餘的參數：%1（Morrowby 不開啟檔案）").arg(arg);
        }
    }
    return line;
}

QString helpText()
{
    return QStringLiteral("用法：morrowby [選項]\n"
                          "Morrowby 問題統計：記錄服務台每封來信所問的問題。\n"
                          "\n"
                          "選項：\n"
                          "  --program-folder 資料夾   使用這個程式資料夾（也可用環境變數 MORROWBY_PROGRAM_FOLDER）\n"
                          "  --help                    顯示這段說明\n"
                          "  --version                 顯示版本\n"
                          "測試與效能量測用：\n"
                          "  --accept-notice           不顯示開始的說明，直接當作按了「確定」\n"
                          "  --quit-after-first-window 第一個視窗顯示後，在標準輸出寫出它的名稱並結束\n"
                          "\n"
                          "程式資料夾：執行檔的資料夾裡有 Report/sample.tx_ 時就用它；否則用\n"
                          "$XDG_DATA_HOME/Morrowby（通常是 ~/.local/share/Morrowby），第一次啟動時\n"
                          "由安裝的檔案建立，之後不再覆寫。\n");
}

QString versionText()
{
    // The literals are joined at compile time, so MORROWBY_VERSION must be defined as a string
    // literal.
    return QStringLiteral("Morrowby " MORROWBY_VERSION "\n");
}

} // namespace morrowby
