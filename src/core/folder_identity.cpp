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
    if (auto bytes = readPlainFile(path, 256)) {
        const QString kept = QString::fromLatin1(bytes->trimmed());
        if (looksLikeIdentity(kept))
            return kept;
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (writeFileAtomically(path, made.toLatin1() + '\n'))
        return {};
    return made;
}

} // namespace morrowby
