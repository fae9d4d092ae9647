#include "instance_lock.h"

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
    if (!lock->getLockInfo(&pid, &host, &application)) {
        result.refusal = QStringLiteral("另一個 Morrowby 正在使用這個程式資料夾（%1）。\n同時開兩個會互相蓋掉對方的次數，"
                                        "所以這一個不會啟動；請改用已經開著的 Morrowby。")
                             .arg(toQString(folder.root));
        return result;
    }
    result.refusal = QStringLiteral("另一個 Morrowby 正在使用這個程式資料夾（%1）：電腦 %2 上的程序 %3。\n"
                                    "同時開兩個會互相蓋掉對方的次數，所以這一個不會啟動；請改用已經開著的 Morrowby。")
                         .arg(toQString(folder.root), host.isEmpty() ? QStringLiteral("（不明）") : host)
                         .arg(pid);
    return result;
}

} // namespace morrowby
