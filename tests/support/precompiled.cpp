// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The library that owns the test programs' precompiled header holds nothing
// else.
