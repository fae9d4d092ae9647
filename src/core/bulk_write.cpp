// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/bulk_write.h"

#include "core/file_error_text.h"
#include "core/plain_file.h"

namespace morrowby {

namespace {

// Up to this many files are flushed one by one; more take one flush of their
// file system (which also carries what other programs wrote there).
constexpr std::size_t FlushOneByOne = 16;

const QString CannotWrite = QStringLiteral("無法寫入檔案");

fs::path stagedPath(const fs::path& target)
{
    return target.parent_path() / ("." + target.filename().native() + StagedSuffix);
}

// The message of a failure at `path`: the file written, and the file it
// will stand for when that is another (`target`).
QString writeErrorText(const QString& what, const fs::path& path, const fs::path& target, int code)
{
    if (target.empty() || target == path)
        return fileErrorText(what, path, code);
    return QStringLiteral("%1 %2（%3 的新內容）：%4。")
        .arg(what, toQString(path), toQString(target), fileErrorReason(code));
}

// A new file at `path` with the mode of the file it will stand for (or the
// default mode), written whole and closed; removed again on a failure, whose
// message names the file written and its `target`. The code of a failed
// creation is left in `created` (EEXIST: something stands there).
Failure writeNewFile(const fs::path& path, const fs::path& target, QByteArrayView bytes, unsigned keepMode,
                     NativeError* created = nullptr)
{
    NativeFile file;
    const NativeError opened = file.createExclusive(path, keepMode);
    if (created)
        *created = opened;
    if (opened)
        return Error{writeErrorText(QStringLiteral("無法建立檔案"), path, target, opened.code)};
    NativeError e = file.write(bytes);
    if (const NativeError closed = file.close(); !e)
        e = closed;
    if (e) {
        removeFile(path);
        return Error{writeErrorText(CannotWrite, path, target, e.code)};
    }
    return std::nullopt;
}

} // namespace

bool isStagedFileName(const std::string& name)
{
    const std::string suffix = StagedSuffix;
    return name.size() > suffix.size() + 1 && name.front() == '.'
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

FlushSet::~FlushSet() = default;

void FlushSet::note(const fs::path& file)
{
    files_.push_back(file);
    const fs::path folder = file.parent_path();
    if (!folders_.insert(folder).second)
        return;
    NativeStatus st;
    if (nativeStatus(folder, st, Links::Follow)) {
        everyDevice_ = false;
        return;
    }
    for (const Device& d : devices_)
        if (d.id == st.device)
            return;
    // Opened before the files are written, so that its flush reports any
    // failure to write them back.
    NativeFile handle;
    if (!handle.openFolder(folder))
        devices_.push_back({st.device, std::move(handle)});
    else
        everyDevice_ = false;
}

Failure FlushSet::flushData()
{
    if (files_.size() > FlushOneByOne && everyDevice_) {
        bool supported = true;
        for (Device& d : devices_) {
            const NativeError e = d.folder.flushFileSystem();
            if (!e)
                continue;
            if (e.code == ENOSYS) {
                supported = false;
                break;
            }
            return Error{
                QStringLiteral("無法把檔案寫到磁碟上（%1）：%2。").arg(toQString(*folders_.begin()), e.text())};
        }
        if (supported) {
            files_.clear();
            return std::nullopt;
        }
    }
    for (const fs::path& file : files_) {
        NativeFile handle;
        NativeError e = handle.openForReading(file);
        if (!e)
            e = handle.flushData();
        if (e)
            return Error{fileErrorText(QStringLiteral("無法把檔案寫到磁碟上"), file, e.code)};
    }
    files_.clear();
    return std::nullopt;
}

Failure FlushSet::flushFolders()
{
    for (const fs::path& folder : folders_)
        if (const NativeError e = flushFolder(folder))
            return Error{fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder, e.code)};
    return std::nullopt;
}

BulkReplace::~BulkReplace()
{
    if (!kept_)
        discard();
}

Failure BulkReplace::add(const fs::path& target, QByteArrayView bytes)
{
    unsigned mode = 0;
    if (auto refused = checkReplaceable(target, &mode))
        return refused;
    const fs::path staged = stagedPath(target);
    flush_.note(staged);
    NativeError created;
    Failure failed = writeNewFile(staged, target, bytes, mode, &created);
    if (failed && created.code == EEXIST) {
        removeFile(staged); // left by a run that was killed before its renames
        failed = writeNewFile(staged, target, bytes, mode);
    }
    if (failed)
        return failed;
    staged_.push_back({target, staged});
    return std::nullopt;
}

Failure BulkReplace::commit(const std::function<void(int)>& step, bool keepOnFailure,
                            const std::function<Failure(int)>& before)
{
    for (; committed_ < int(staged_.size()); ++committed_) {
        const Staged& s = staged_[committed_];
        Failure refused = before ? before(committed_) : std::nullopt;
        const NativeError e = refused ? NativeError{} : replaceFile(s.staged, s.target);
        if (refused || e) {
            // The message is made before the list of new files changes.
            Error failed
                = refused ? *refused : Error{fileErrorText(QStringLiteral("無法以新的內容取代檔案"), s.target, e.code)};
            if (keepOnFailure)
                kept_ = true;
            else
                discard();
            return failed;
        }
        if (step)
            step(committed_ + 1);
    }
    return flush_.flushFolders();
}

void BulkReplace::discard()
{
    for (std::size_t i = std::size_t(committed_); i < staged_.size(); ++i)
        removeFile(staged_[i].staged);
    staged_.resize(std::size_t(committed_));
}

fs::path bulkFolderBuilding(const fs::path& folder)
{
    return folder.parent_path() / ("." + folder.filename().native() + ".new");
}

BulkFolder::BulkFolder(fs::path folder) : folder_(std::move(folder)), building_(bulkFolderBuilding(folder_))
{
}

BulkFolder::~BulkFolder()
{
    if (!done_) {
        std::error_code ec;
        fs::remove_all(building_, ec);
    }
}

Failure BulkFolder::begin()
{
    std::error_code ec;
    fs::remove_all(building_, ec); // left by a run that was killed while it wrote
    if (!fs::create_directory(building_, ec) || ec)
        return Error{fileErrorText(QStringLiteral("無法建立資料夾"), building_, ec ? ec.value() : EEXIST)};
    return std::nullopt;
}

Failure BulkFolder::add(const fs::path& name, QByteArrayView bytes)
{
    const fs::path target = building_ / name;
    flush_.note(target);
    return writeNewFile(target, {}, bytes, 0);
}

Failure BulkFolder::addCopy(const fs::path& name, const fs::path& source)
{
    NativeFile in;
    if (auto failed = openRegularFile(in, source, Links::Refuse))
        return failed;
    const fs::path target = building_ / name;
    flush_.note(target);
    NativeFile out;
    if (const NativeError e = out.createExclusive(target))
        return Error{fileErrorText(QStringLiteral("無法建立檔案"), target, e.code)};
    std::vector<char> buffer(65536);
    NativeError err;
    bool readFailed = false;
    while (true) {
        qint64 n = 0;
        if ((err = in.read(buffer.data(), qint64(buffer.size()), n))) {
            readFailed = true;
            break;
        }
        if (n == 0)
            break;
        if ((err = out.write(QByteArrayView(buffer.data(), qsizetype(n)))))
            break;
    }
    if (const NativeError closed = out.close(); !err)
        err = closed;
    if (err)
        return Error{readFailed ? fileErrorText(QStringLiteral("無法讀取檔案"), source, err.code)
                                : fileErrorText(CannotWrite, target, err.code)};
    return std::nullopt;
}

Failure BulkFolder::complete()
{
    if (auto failed = flush_.flushData())
        return failed;
    if (auto failed = flush_.flushFolders())
        return failed;
    // A folder of the final name is never replaced: the rename fails on it.
    std::error_code ec;
    if (fs::exists(folder_, ec))
        return Error{fileErrorText(QStringLiteral("無法建立資料夾"), folder_, EEXIST)};
    if (const NativeError e = replaceFile(building_, folder_))
        return Error{fileErrorText(QStringLiteral("無法建立資料夾"), folder_, e.code)};
    done_ = true;
    if (const NativeError e = flushFolder(folder_.parent_path()))
        return Error{fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder_.parent_path(), e.code)};
    return std::nullopt;
}

} // namespace morrowby
