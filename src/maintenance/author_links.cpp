#include "author_links.h"

#include <QDesktopServices>

namespace morrowby {

UrlOpener desktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

} // namespace morrowby
