// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/desk_list.h"

#include "core/atomic_file.h"
#include "core/free_path.h"
#include "core/plain_file.h"

#include <QDateTime>
#include <QStringDecoder>

namespace morrowby {

namespace {

// A desk list is a few lines; anything far larger is not one.
constexpr qint64 DeskListByteLimit = 1 << 20;

// By the text of the paths only: a desk's folder may be on a drive that
// hangs, and the list is read on the window thread. The team reading tells
// one folder under two names (team_days.h).
bool samePlace(const fs::path& a, const fs::path& b)
{
    // Works on the text alone, so "/d/a/../b" equals "/d/b", but a link to the same folder counts
    // as another place.
    return a.lexically_normal() == b.lexically_normal();
}

} // namespace

// Gives the first problem found, or nothing. `others` must not contain the desk itself, or its own
// name would count as taken. Two desks with the same folder pass here; only the program's own
// folder is refused.
Failure deskProblem(const Desk& desk, const std::vector<Desk>& others, const ProgramFolder& folder)
{
    if (desk.name.isEmpty())
        return Error{QStringLiteral("其他台的名稱不可以空白。")};
    // A TAB or a line break in the name would split its line in desks.txt. `simplified` turns such
    // white space into plain spaces for the message.
    for (QChar c : desk.name)
        if (c.category() == QChar::Other_Control)
            return Error{QStringLiteral("其他台的名稱「%1」含有控制字元。").arg(desk.name.simplified())};
    if (desk.name == LocalSourceName || desk.name == AllSourcesName)
        return Error{QStringLiteral("「%1」是資料來源的固定名稱，請為其他台取別的名稱。").arg(desk.name)};
    for (const Desk& other : others)
        if (other.name == desk.name)
            return Error{QStringLiteral("已經有一台叫做「%1」。").arg(desk.name)};
    if (desk.folder.empty())
        return Error{QStringLiteral("「%1」沒有資料夾。").arg(desk.name)};
    if (samePlace(desk.folder, folder.root))
        return Error{QStringLiteral("「%1」的資料夾 %2 就是本機的程式資料夾，不能再算一次。")
                         .arg(desk.name, toQString(desk.folder))};
    return std::nullopt;
}

DeskList parseDeskList(QByteArrayView bytes, const fs::path& programFolder)
{
    DeskList list;
    // Stateless makes a character cut off at the end of the bytes an error, where a decoder with
    // state would wait for the rest.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    const QString text = utf8(body);
    if (utf8.hasError()) {
        list.problems << QStringLiteral("desks.txt 不是 UTF-8 文字，沒有讀取其他台。請用 UTF-8 儲存這個檔案。");
        return list;
    }
    const ProgramFolder folder{programFolder};
    // Empty parts are kept, so `i + 1` is the line number a person sees in an editor.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a "#" in the first column makes a comment. A line that starts with a space and then
        // "#" is read as a desk.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // The first TAB ends the name. Later ones stay in the path, apart from those trimmed off
        // its ends.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) {
            list.problems << QStringLiteral("desks.txt 第 %1 行沒有 TAB 分隔名稱和資料夾，這一行沒有讀取。").arg(i + 1);
            continue;
        }
        Desk desk{line.left(tab).trimmed(), {}};
        const QString path = line.mid(tab + 1).trimmed();
        // A relative folder counts from the program folder: "../b" under "/srv/a" becomes
        // "/srv/a/../b". An empty one stays empty so that `deskProblem` reports it, as joining it
        // would give the program folder itself.
        if (!path.isEmpty())
            desk.folder = toPath(path).is_absolute() ? toPath(path) : programFolder / toPath(path);
        // Checked against the desks accepted so far, so of two lines with one name the first is
        // kept and the second reported.
        if (auto problem = deskProblem(desk, list.desks, folder)) {
            list.problems << QStringLiteral("desks.txt 第 %1 行：%2").arg(i + 1).arg(problem->message);
            continue;
        }
        list.desks.push_back(std::move(desk));
    }
    return list;
}

// Does not follow a link when asking whether the file exists, so a link that leads nowhere goes on
// to the read instead of passing for a missing file.
DeskFile readDeskFile(const ProgramFolder& folder)
{
    const fs::path path = folder.file(DeskListFileName);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return {};
    auto bytes = readPlainFile(path, DeskListByteLimit);
    if (!bytes)
        return {true, {}, bytes.error()};
    return {true, *bytes, {}};
}

// A missing file is an empty list without a problem, while one that cannot be read is an empty
// list with its message.
DeskList readDeskList(const ProgramFolder& folder)
{
    const DeskFile file = readDeskFile(folder);
    if (!file.unreadable.isEmpty()) {
        DeskList list;
        list.problems << file.unreadable;
        return list;
    }
    return file.exists ? parseDeskList(file.bytes, folder.root) : DeskList{};
}

// The same desks in the same order give the same bytes. `replaceDeskList` relies on this to
// recognise a file that this program wrote.
QByteArray deskListBytes(const std::vector<Desk>& desks)
{
    QString text
        = QStringLiteral("# Morrowby 的其他台：每行一台，名稱、TAB、那一台的程式資料夾（放 Report 的資料夾）。\n");
    for (const Desk& desk : desks)
        text += desk.name + u'\t' + toQString(desk.folder) + u'\n';
    return text.toUtf8();
}

// Each desk is checked against those before it, which finds every repeated name without comparing
// a desk with itself. Nothing is written until all have passed.
Failure writeDeskList(const ProgramFolder& folder, const std::vector<Desk>& desks)
{
    for (std::size_t i = 0; i < desks.size(); ++i) {
        const std::vector<Desk> before(desks.begin(), desks.begin() + std::ptrdiff_t(i));
        if (auto problem = deskProblem(desks[i], before, folder))
            return problem;
        // A name holds no control character (deskProblem); a path may not
        // hold what ends its field or its line.
        const QString path = toQString(desks[i].folder);
        if (path.contains(u'\t') || path.contains(u'\n') || path.contains(u'\r'))
            return Error{QStringLiteral("「%1」的資料夾含有 TAB 或換行，無法寫進 desks.txt。").arg(desks[i].name)};
    }
    return writeFileAtomically(folder.file(DeskListFileName), deskListBytes(desks));
}

// Reads the file again and goes on only if it still equals `before`, the state the caller read
// earlier. The result is a note for the user, empty when no copy was needed. A file is copied to
// Temp first when parsing it and writing it again would not give the same bytes, as with an extra
// comment or CR LF line ends.
Result<QString> replaceDeskList(const ProgramFolder& folder, const std::vector<Desk>& desks, const DeskFile& before)
{
    const DeskFile now = readDeskFile(folder);
    if (!now.unreadable.isEmpty())
        return Error{QStringLiteral("desks.txt 無法讀取，其他台的設定沒有改：\n%1").arg(now.unreadable)};
    if (now != before)
        return Error{QStringLiteral("desks.txt 在「其他台設定」開啟之後被別的程式改過了，其他台的設定沒有改。"
                                    "請按「取消」，再開一次「其他台設定」。")};
    QString note;
    // What this program writes carries every desk; anything else may hold
    // what a person wrote by hand.
    if (now.exists && now.bytes != deskListBytes(parseDeskList(now.bytes, folder.root).desks)) {
        const QString stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss");
        const fs::path kept = freePath(folder.temp() / toPath(QStringLiteral("desks-%1.txt").arg(stamp)));
        // The copy must succeed before the list is replaced, or the only text of the old file
        // would be lost.
        if (auto failed = writeFileAtomically(kept, now.bytes))
            return Error{QStringLiteral("無法把原來的 desks.txt 另存到 Temp 資料夾，其他台的設定沒有改：\n%1")
                             .arg(failed->message)};
        note = QStringLiteral("原來的 desks.txt 有這個視窗沒有列出的內容（註解、沒有讀取的行或別的編碼），"
                              "已另存為 %1。")
                   .arg(toQString(kept));
    }
    if (auto failed = writeDeskList(folder, desks))
        return Error{QStringLiteral("無法寫入 desks.txt，其他台的設定沒有改：\n%1").arg(failed->message)};
    return note;
}

} // namespace morrowby
