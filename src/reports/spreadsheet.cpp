#include "spreadsheet.h"

namespace morrowby {

SpreadsheetError::SpreadsheetError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

} // namespace morrowby
