// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/folder_identity.h"

#include "core/atomic_file.h"
#include "core/plain_file.h"

#include <QRegularExpression>
#include <QUuid>

namespace morrowby {

namespace {

bool looksLikeIdentity(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f-]{8,64}$"));
    return form.match(text).hasMatch();
}

} // namespace

QString folderIdentity(const ProgramFolder& folder)
{
    const fs::path path = folder.file(FolderIdentityFileName);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        // Whatever stands there is left alone: replaced, it would turn this
        // folder's own journal into another folder's.
        auto bytes = readPlainFile(path, 256);
        const QString kept = bytes ? QString::fromLatin1(bytes->trimmed()) : QString();
        return looksLikeIdentity(kept) ? kept : QString();
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (writeFileAtomically(path, made.toLatin1() + '\n'))
        return {};
    return made;
}

} // namespace morrowby
