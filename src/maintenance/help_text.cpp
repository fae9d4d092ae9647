#include "help_text.h"

#include "core/atomic_file.h"

#include <QStringDecoder>

namespace morrowby {

Result<QString> readHelpText(const fs::path& path)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return Error{bytes.error()};
    QString whole;
    if (bytes->startsWith("\xEF\xBB\xBF")) {
        whole = QString::fromUtf8(bytes->sliced(3));
    } else {
        QStringDecoder cp950("windows-950", QStringConverter::Flag::Stateless);
        if (!cp950.isValid())
            return Error{QStringLiteral("系統不支援 Big5（code page 950）編碼，無法讀取說明檔。")};
        whole = cp950.decode(*bytes);
    }
    // Lines end in CR LF, a lone CR or LF, or the end of the file.
    QString text;
    qsizetype start = 0;
    const qsizetype n = whole.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && whole[i] != u'\r' && whole[i] != u'\n')
            ++i;
        text += QStringLiteral("\r\n");
        text += QStringView(whole).sliced(start, i - start);
        if (i < n && whole[i] == u'\r')
            ++i;
        if (i < n && whole[i] == u'\n')
            ++i;
        start = i;
    }
    return text;
}

QString missingHelpText(const QString& reason)
{
    return QStringLiteral("說明檔 %1 無法讀取，請確認它在程式資料夾裡。\r\n\r\n%2").arg(HelpFileName, reason);
}

} // namespace morrowby
