// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/instance_lock.h"

#include "core/native_file.h"

namespace morrowby {

namespace {

// What stands at the lock's name that is no lock file: said with what to remove.
QString oddLock(const fs::path& path)
{
    NativeStatus st;
    if (nativeStatus(path, st))
        return {};
    const QString name = toQString(path);
    switch (st.kind) {
    case FileKind::Folder:
        return QStringLiteral(
                   "鎖定檔的位置 %1 是一個資料夾，不是 Morrowby 的鎖定檔。請確認裡面沒有要用的檔案後刪除這個資料夾。")
            .arg(name);
    case FileKind::Link:
        return QStringLiteral(
                   "鎖定檔 %1 是一個連結（捷徑），不是 Morrowby 的鎖定檔。請刪除這個連結（它指向的檔案不受影響）。")
            .arg(name);
    case FileKind::Other:
        return QStringLiteral("鎖定檔的位置 %1 不是一般的檔案（是裝置或管道）。請刪除它。").arg(name);
    default:
        return {};
    }
}

} // namespace

InstanceLock lockProgramFolder(const ProgramFolder& folder)
{
    InstanceLock result;
    const fs::path path = folder.root / toPath(InstanceLockName);
    if (const QString odd = oddLock(path); !odd.isEmpty()) {
        result.problem = odd;
        return result;
    }
    auto lock = std::make_unique<QLockFile>(toQString(path));
    // Never stale by age: only when the process that wrote it is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        result.lock = std::move(lock);
        return result;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        result.problem = QStringLiteral("無法建立鎖定檔 %1（程式資料夾可能是唯讀的）。"
                                        "請確認程式資料夾 %2 可以寫入；若那裡有同名的東西，請刪除它。")
                             .arg(toQString(path), toQString(folder.root));
        return result;
    }
    qint64 pid = 0;
    QString host, application;
    // The holder is named when the lock file says who it is.
    const QString holder = lock->getLockInfo(&pid, &host, &application)
        ? QStringLiteral("：電腦 %1 上的程序 %2")
              .arg(host.isEmpty() ? QStringLiteral("（不明）") : host, QString::number(pid))
        : QString();
    result.refusal = QStringLiteral("另一個 Morrowby 正在使用這個程式資料夾（%1）%2。\n"
                                    "同時開兩個會互相蓋掉對方的次數，所以這一個不會啟動；請改用已經開著的 Morrowby。")
                         .arg(toQString(folder.root), holder);
    return result;
}

QString unlockedStartQuestion(const InstanceLock& held)
{
    return held.problem
        + QStringLiteral("\n\n沒有鎖定檔時，Morrowby 無法發現同一個程式資料夾上的另一個 Morrowby，"
                         "兩個同時使用會互相蓋掉對方的次數。\n按「確定」不上鎖照常啟動，按「取消」結束程式。");
}

} // namespace morrowby
