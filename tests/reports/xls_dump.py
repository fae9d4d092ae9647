#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints an Excel 97 workbook as JSON: the sheets in order with their names,
which one is selected, column widths, and every non-empty or formatted cell
with its value (or its error code: 42 is #N/A), font colour index, fill colour index and weight. Colour
indexes are given as a spreadsheet's ColorIndex (1 black, 2 white, ...)."""
import json
import sys

import xlrd


def colour_index(biff):
    # BIFF palette entries 8 .. 63 are ColorIndex 1 .. 56; others are automatic.
    return biff - 7 if 8 <= biff <= 63 else 0


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = {"sheets": []}
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                entry = {
                    "font": colour_index(font.colour_index),
                    "fill": colour_index(xf.background.pattern_colour_index) if xf.background.fill_pattern else 0,
                    "bold": font.weight >= 700,
                }
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    entry["text"] = cell.value
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    entry["number"] = cell.value
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    entry["error"] = cell.value
                elif cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                elif cell.ctype == xlrd.XL_CELL_BLANK and not entry["fill"] and not entry["bold"]:
                    continue
                name = xlrd.colname(c) + str(r + 1)
                cells[name] = entry
        widths = {xlrd.colname(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()}
        out["sheets"].append({"name": sheet.name, "selected": bool(sheet.sheet_selected),
                              "cells": cells, "widths": widths})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
