// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The captions of the ten ranks of the ranking windows.
#include <QString>

namespace morrowby {

// The rank captions "第一名" ... "第十名" of rows 0 .. 9.
QString rankCaption(int k);

} // namespace morrowby
