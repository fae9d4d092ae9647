// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_folder_choice.h"

#include "core/question_table.h"

#include <QDir>
#include <vector>

namespace morrowby {

namespace {

// The template's place relative to a program folder.
const fs::path TemplateFile = ProgramFolder{}.reportFile(TemplateFileName);

// A relative name is resolved against the working directory and its dots are folded away:
// "../data" given in /srv/app becomes /srv/data. Later changes of the working directory then do
// not move the chosen folder.
fs::path absoluteFolder(const QString& text)
{
    return toPath(QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(text)));
}

// The system's message comes in the local 8-bit encoding, so it is decoded as such before it joins
// the interface text.
QString explain(const std::error_code& ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

// Copies under the name `to` plus ".part" and renames at the end, so that `to` appears only once
// its bytes are all there. An interrupted copy leaves at most a ".part" file, which the next
// attempt removes first.
Failure copyWhole(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::path part = to;
    // Appends to the file name itself (a.txt becomes a.txt.part); `/=` would name a file inside
    // it. Staying in the same folder keeps the rename within one file system.
    part += ".part";
    fs::remove(part, ec);
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(part, ec);
        return Error{QStringLiteral("無法複製 %1 到 %2：%3").arg(toQString(from), toQString(to), explain(ec))};
    }
    fs::rename(part, to, ec);
    if (ec) {
        // The cleanup gets an error code of its own, so that the message still explains why the
        // rename failed.
        std::error_code ignored;
        fs::remove(part, ignored);
        return Error{QStringLiteral("無法建立 %1：%2").arg(toQString(to), explain(ec))};
    }
    return {};
}

} // namespace

// An empty folder is refused first: joined to the template's relative path it would test the
// working directory instead. An error while looking counts as no.
bool isProgramFolder(const fs::path& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / TemplateFile, ec);
}

fs::path executableFolder(const QString& reported)
{
#ifdef __linux__
    std::error_code ec;
    // The link is read straight into a path, without a detour through QString, which keeps bytes
    // that are not UTF-8.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute())
        return exe.parent_path();
#endif
    return toPath(reported);
}

fs::path installedFilesOf(const fs::path& executableFolder)
{
    // Normalised by text alone, with no look at the disk: /opt/app/bin gives
    // /opt/app/share/morrowby.
    const fs::path shared = (executableFolder / ".." / "share" / "morrowby").lexically_normal();
    return isProgramFolder(shared) ? shared : fs::path();
}

// The first source that applies wins: command line, environment, the executable's folder, then the
// user's data folder. Nothing is created here; prepareProgramFolder acts on the result.
ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& in)
{
    ProgramFolderChoice choice;
    // Set before the early returns, so that a folder named by the operator can be assembled from
    // the installed files too.
    choice.installedFiles = installedFilesOf(in.executableFolder);
    if (!in.commandLine.isEmpty()) {
        choice.folder = absoluteFolder(in.commandLine);
        choice.source = ProgramFolderChoice::Source::CommandLine;
        return choice;
    }
    if (!in.environment.isEmpty()) {
        choice.folder = absoluteFolder(in.environment);
        choice.source = ProgramFolderChoice::Source::Environment;
        return choice;
    }
    choice.folder = in.executableFolder;
    choice.source = ProgramFolderChoice::Source::Executable;
    // The executable's folder stays the choice when it already holds the template, and also when
    // there is nothing to assemble another folder from.
    if (isProgramFolder(in.executableFolder) || choice.installedFiles.empty())
        return choice;
    // A data home that is not absolute is to be ignored.
    fs::path dataHome;
    if (!in.dataHome.isEmpty() && QDir::isAbsolutePath(in.dataHome))
        dataHome = toPath(QDir::cleanPath(in.dataHome));
    else if (!in.home.isEmpty() && QDir::isAbsolutePath(in.home))
        dataHome = toPath(QDir::cleanPath(in.home)) / ".local" / "share";
    // With neither variable usable the choice remains the executable's folder, as set above.
    if (dataHome.empty())
        return choice;
    choice.folder = dataHome / "Morrowby";
    choice.source = ProgramFolderChoice::Source::UserData;
    return choice;
}

// The template doubles as the mark of completion: it is tested first and copied last, so a folder
// without it is gone through again and only what is missing is added.
Failure assembleProgramFolder(const fs::path& installed, const fs::path& folder)
{
    if (isProgramFolder(folder))
        return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return Error{QStringLiteral("無法建立程式資料夾 %1：%2").arg(toQString(folder), explain(ec))};
    const ProgramFolder made{folder};
    for (const fs::path& sub : {made.report(), made.output(), made.score(), made.score1(), made.temp()}) {
        fs::create_directories(sub, ec);
        if (ec)
            return Error{QStringLiteral("無法建立資料夾 %1：%2").arg(toQString(sub), explain(ec))};
    }
    std::vector<fs::path> files;
    // The iterator yields a directory before its contents, so the parent of each collected file
    // has been dealt with before the copying starts.
    for (auto it = fs::recursive_directory_iterator(installed, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(installed);
        if (it->is_directory(ec))
            fs::create_directories(folder / relative, ec);
        else if (it->is_regular_file(ec) && relative != TemplateFile)
            files.push_back(relative);
    }
    if (ec)
        return Error{QStringLiteral("無法讀取安裝的檔案 %1：%2").arg(toQString(installed), explain(ec))};
    // Must stay the last entry: once the template exists, the check at the top skips all remaining
    // work on later starts.
    files.push_back(TemplateFile);
    for (const fs::path& relative : files) {
        // Files from an earlier, unfinished run, or put there by the user, are kept as they are.
        if (fs::exists(folder / relative, ec))
            continue;
        if (Failure f = copyWhole(installed / relative, folder / relative))
            return f;
    }
    return {};
}

// With installed files at hand a missing folder is created and filled. Without them the folder
// only has to exist; the template is not asked for here.
Failure prepareProgramFolder(const ProgramFolderChoice& choice)
{
    if (!choice.installedFiles.empty())
        return assembleProgramFolder(choice.installedFiles, choice.folder);
    std::error_code ec;
    if (!fs::is_directory(choice.folder, ec))
        return Error{QStringLiteral("程式資料夾 %1 不存在").arg(toQString(choice.folder))};
    return {};
}

QString describeProgramFolder(const ProgramFolderChoice& choice)
{
    QString from;
    switch (choice.source) {
    case ProgramFolderChoice::Source::CommandLine:
        from = QStringLiteral("由 --program-folder 指定");
        break;
    case ProgramFolderChoice::Source::Environment:
        from = QStringLiteral("由 MORROWBY_PROGRAM_FOLDER 指定");
        break;
    case ProgramFolderChoice::Source::Executable:
        from = QStringLiteral("執行檔所在的資料夾");
        break;
    case ProgramFolderChoice::Source::UserData:
        from = QStringLiteral("使用者自己的資料夾");
        break;
    }
    // Both texts go into one arg() call, which fills the places in a single pass, so a "%2" within
    // a folder name is left alone.
    return QStringLiteral("程式資料夾：%1（%2）").arg(QDir::toNativeSeparators(toQString(choice.folder)), from);
}

} // namespace morrowby
