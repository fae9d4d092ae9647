// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <memory>
#include <vector>

namespace morrowby {

namespace {

QStringList libraryFolders()
{
    const QString exe = QCoreApplication::applicationDirPath();
    QStringList folders{exe, QDir::cleanPath(exe + QStringLiteral("/../lib/morrowby"))};
#ifdef MORROWBY_BUILD_LIBRARY_DIR
    // Tests, tools and benchmarks run from other folders of the build tree.
    folders << QStringLiteral(MORROWBY_BUILD_LIBRARY_DIR);
#endif
    return folders;
}

} // namespace

void* programLibraryEntry(const QString& baseName, const char* symbol, QString* error)
{
    const QString fileName = QStringLiteral("lib%1.so").arg(baseName);
    for (const QString& folder : libraryFolders()) {
        const QString path = folder + u'/' + fileName;
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded (objects it made may live until the end of the
        // run) and kept reachable to the end.
        static auto* opened = new std::vector<std::unique_ptr<QLibrary>>;
        auto library = std::make_unique<QLibrary>(path);
        if (void* entry = reinterpret_cast<void*>(library->resolve(symbol))) {
            opened->push_back(std::move(library));
            return entry;
        }
        if (error)
            *error = library->errorString();
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("找不到 %1（程式的元件應在執行檔旁或 ../lib/morrowby）").arg(fileName);
    return nullptr;
}

} // namespace morrowby
