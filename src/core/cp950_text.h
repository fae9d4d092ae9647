#pragma once
// The text files of the program folder (day files, the help text): code page
// 950 (Big5), or UTF-8 when they begin with a byte-order mark; lines end in
// CR LF.
#include "core/result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace morrowby {

enum class Undecodable {
    Refuse,  // bytes that do not decode make the whole text an error
    Replace, // they come out as replacement characters
};

// The text of a whole file; `fileName` names it in the messages.
Result<QString> decodeCp950Text(QByteArrayView bytes, const QString& fileName, Undecodable undecodable);

// The lines of a text, each ended by CR LF, a lone CR or LF, or the end of
// the text; a final line end adds no empty line. At most `limit` lines
// (every one when negative).
std::vector<QStringView> splitTextLines(QStringView text, int limit = -1);

} // namespace morrowby
