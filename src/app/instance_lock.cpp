// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/instance_lock.h"

namespace morrowby {

InstanceLock lockProgramFolder(const ProgramFolder& folder)
{
    InstanceLock result;
    auto lock = std::make_unique<QLockFile>(toQString(folder.root / toPath(InstanceLockName)));
    // Never stale by age: only when the process that wrote it is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        result.lock = std::move(lock);
        return result;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return result;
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

} // namespace morrowby
