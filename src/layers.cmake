# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/ from the bottom up, and each one's rank: a folder may
# include and link only folders of a lower rank. stats and maintenance stand
# side by side and reach each other only through app. Read by the link check
# (CMakeLists.txt) and the include check (layer_includes.cmake).
set(layers core ui reports tally stats maintenance app)
set(rank_core 0)
set(rank_ui 1)
set(rank_reports 2)
set(rank_tally 3)
set(rank_stats 4)
set(rank_maintenance 4)
set(rank_app 5)
