// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headers that nearly every test program includes, compiled once for all
// of them (each test file still includes what it uses).
#include <gtest/gtest.h>

#include <QtCore>
#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
