// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/rank_captions.h"

namespace morrowby {

// Looks up a fixed caption by zero-based row, so 0 gives "第一名"; a row outside 0 to 9 gives a null
// string.
QString rankCaption(int k)
{
    static const char16_t* const captions[] = {u"第一名", u"第二名", u"第三名", u"第四名", u"第五名",
                                               u"第六名", u"第七名", u"第八名", u"第九名", u"第十名"};
    return k >= 0 && k < 10 ? QString::fromUtf16(captions[k]) : QString();
}

} // namespace morrowby
