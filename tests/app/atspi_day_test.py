#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as a screen reader meets it: read through the
accessibility bus (AT-SPI, as Orca reads it) and driven by real key presses
only (xdotool), on a display of its own and a private D-Bus session:

  bash scripts/on-display.sh dbus-run-session -- python3 atspi_day_test.py MORROWBY

A whole day without a mouse: the start-up notice, 載入 → 今日資料, counts
on two pages, 儲存, 今日排行, 累積排行 with its chart, the editor through
老婆專用, the saved day loaded again through 往日資料, and 結束; on the way, the names a screen reader speaks. Each step waits
for the accessible tree to show its result, so a slow machine only takes
longer; every wait has a deadline and says what it last saw."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    sys.exit(f"python3-pyatspi is missing ({missing}); scripts/install-deps.sh installs it")

DEADLINE = float(os.environ.get("MORROWBY_ATSPI_DEADLINE", "30"))
QUESTIONS = 25
PASSWORD = "如何變更登入密碼?"


class Failed(Exception):
    pass


def question_text(n):
    return PASSWORD if n == 3 else f"問題 {n}"


def make_program_folder():
    root = tempfile.mkdtemp(prefix="morrowby-atspi-")
    for sub in ("Report", "Output", "Score", "Score1", "Temp"):
        os.mkdir(os.path.join(root, sub))
    lines = "".join(f'"{n}","{question_text(n)}",0\r\n' for n in range(1, QUESTIONS + 1))
    with open(os.path.join(root, "Report", "sample.tx_"), "wb") as f:
        f.write(lines.encode("cp950"))
    return root


def wait(what, probe, deadline=DEADLINE):
    """Polls probe() until it returns something true; its last result, or
    the exception it raised, goes into the failure. A window that is not
    there yet (None), or a tree that changes under the walk, is tried again."""
    end = time.monotonic() + deadline
    last = None
    while True:
        try:
            last = probe()
            if last:
                return last
        except (Failed, GLib.Error, AttributeError, LookupError) as e:
            last = e
        if time.monotonic() > end:
            raise Failed(f"{what}: not within {deadline:.0f} s (last seen: {last!r})")
        time.sleep(0.05)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


class Tree:
    """The accessible objects of one running program."""

    def __init__(self, pid):
        self.pid = pid

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.pid:
                # Every read goes to the program: names change as rows page.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    def windows(self):
        app = self.application()
        return [] if app is None else [w for w in app if w is not None]

    def window(self, title):
        """The shown window whose name matches `title` (a pattern)."""
        for w in self.windows():
            if re.fullmatch(title, w.name or "") and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        return None

    @staticmethod
    def descendants(root):
        out = []
        stack = [root]
        while stack:
            node = stack.pop()
            out.append(node)
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            stack.extend(c for c in reversed(children) if c is not None)
        return out[1:]

    @staticmethod
    def named(root, role, pattern):
        return [
            a
            for a in Tree.descendants(root)
            if a.getRoleName() == role and re.fullmatch(pattern, a.name or "")
        ]

    @staticmethod
    def focused(root):
        """The control with the keyboard focus. A list's current entry says
        it is focused whether or not its list has the focus: entries are
        left out, the list itself is found."""
        for a in Tree.descendants(root):
            if a.getRoleName() != "list item" and a.getState().contains(pyatspi.STATE_FOCUSED):
                return a
        return None


def text_of(accessible):
    t = accessible.queryText()
    return t.getText(0, t.characterCount)


def xdotool_window(title):
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True
    ).stdout.split()
    return found[-1] if found else None


def popup_shown():
    """A popup menu is up. Qt leaves popups out of the application's
    accessible windows (a screen reader follows them by their focus
    events), so the X server is asked: a popup is a window of the program
    without a title of its own."""
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--class", "morrowby"], capture_output=True, text=True
    ).stdout.split()
    for xid in found:
        name = subprocess.run(["xdotool", "getwindowname", xid], capture_output=True, text=True).stdout.strip()
        if name == "morrowby":
            return True
    return False


def activate(tree, title):
    """Waits for the window and gives it the keyboard (there is no window
    manager to do so)."""
    def active():
        w = tree.window(title)
        if w is None:
            return None
        if w.getState().contains(pyatspi.STATE_ACTIVE):
            return w
        xid = xdotool_window(f"^{title}$")
        if xid:
            subprocess.run(["xdotool", "windowfocus", "--sync", xid], capture_output=True)
        return None

    return wait(f"the window {title} active", active)


def tab_to(tree, title, name):
    """Presses Tab until the control named `name` has the focus. After each
    press it waits for the focus to move, so that a slow program is never
    sent a second Tab past the control it is looking for."""
    seen = []

    def where():
        focused = Tree.focused(tree.window(title))
        if focused is None:
            return None
        return (focused.name, focused.getRoleName(), focused.getIndexInParent())

    def probe():
        now = where()
        if now is not None and now[0] == name:
            return True
        seen.append(None if now is None else now[0])
        key("Tab")
        wait(f"the focus leaving {now}", lambda: where() != now)
        raise Failed(f"the focus went through {seen[-12:]}")

    wait(f"Tab reaching {name}", probe)


def expect_all_named(window):
    """Every control shown that the keyboard reaches says what it is."""
    unnamed = [
        f"{a.getRoleName()} {a.getIndexInParent()} of {a.parent.getRoleName()}"
        for a in Tree.descendants(window)
        if a.getRoleName() != "list item"
        and a.getState().contains(pyatspi.STATE_FOCUSABLE)
        and a.getState().contains(pyatspi.STATE_SHOWING)
        and not a.name
    ]
    expect(not unnamed, f"{window.name}: controls without a name: {unnamed}")


def expect(condition, message):
    if not condition:
        raise Failed(message)


def row_controls(window):
    """The ten rows' "+", "-" and count box, top to bottom, by their names."""
    adds = Tree.named(window, "push button", r"第 \d+ (題|列) 加一：.*")
    dels = Tree.named(window, "push button", r"第 \d+ (題|列) 減一：.*")
    counts = Tree.named(window, "text", r"第 \d+ (題 次數|列 次數：這一列沒有問題)")
    expect(len(adds) == len(dels) == len(counts) == 10, f"rows found: {len(adds)}, {len(dels)}, {len(counts)}")
    return list(zip(adds, dels, counts))


def first_row_is(tree, main_title, number):
    name = f"第 {number} 題 加一：{question_text(number)}"
    wait(f"row 1 naming question {number}", lambda: row_controls(tree.window(main_title))[0][0].name == name)


def count_of(tree, main_title, number):
    for _, _, box in row_controls(tree.window(main_title)):
        if box.name == f"第 {number} 題 次數":
            return text_of(box)
    return None


def run_day(exe, folder):
    app = subprocess.Popen(
        [exe, "--program-folder", folder],
        env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
    )
    try:
        tree = Tree(app.pid)
        # The start-up notice: OK is its default button.
        activate(tree, "Morrowby")
        key("Return")
        main_title = r"Morrowby [0-9]{2}-[0-9]{2}-[0-9]{4}"
        main = activate(tree, main_title)

        # Before a load every row says it has no question.
        expect_all_named(main)
        rows = row_controls(main)
        expect(rows[0][0].name == "第 1 列 加一：這一列沒有問題", f"row 1 before a load: {rows[0][0].name}")

        # 載入 → (&T)今日資料: no day file yet, so the template at 0.
        key("ctrl+o")
        wait("the load menu", popup_shown)
        key("t")
        first_row_is(tree, main_title, 1)
        add, dele, box = row_controls(tree.window(main_title))[2]
        expect(add.name == f"第 3 題 加一：{PASSWORD}", add.name)
        expect(dele.name == f"第 3 題 減一：{PASSWORD}", dele.name)
        expect(box.name == "第 3 題 次數", box.name)
        expect(text_of(box) == "0", f"question 3 after the load: {text_of(box)!r}")

        # Counting: the row keys, and Tab to a row's "+" then Space.
        key("ctrl+3", "ctrl+3", "ctrl+shift+3", "ctrl+3")
        wait("question 3 counted twice", lambda: count_of(tree, main_title, 3) == "2")
        tab_to(tree, main_title, f"第 1 題 加一：{question_text(1)}")
        key("space")
        wait("question 1 counted once", lambda: count_of(tree, main_title, 1) == "1")

        # 下十筆資料: the names follow the page.
        key("Next")
        first_row_is(tree, main_title, 11)
        key("ctrl+1", "ctrl+1", "ctrl+1")
        wait("question 11 counted three times", lambda: count_of(tree, main_title, 11) == "3")
        key("Prior")
        first_row_is(tree, main_title, 1)

        # 儲存: today's day file with the counts.
        key("ctrl+s")
        # The day is named by the date of the save, which may be past midnight.
        report = os.path.join(folder, "Report")

        def saved():
            days = [n for n in os.listdir(report) if n.endswith(".sco")]
            if len(days) != 1:
                return None
            with open(os.path.join(report, days[0]), "rb") as f:
                text = f.read().decode("cp950")
            return (days[0], text) if text.endswith("\r\n") and text.count("\r\n") == QUESTIONS else None

        day_name, text = wait("the day file", saved)
        counts = {int(m.group(1)): m.group(2) for m in re.finditer(r'^"(\d+)",".*",(\d*)\r$', text, re.M)}
        expect(counts[1] == "1" and counts[3] == "2" and counts[11] == "3", f"saved counts: {counts}")
        expect(all(counts[n] == "0" for n in counts if n not in (1, 3, 11)), f"saved counts: {counts}")
        wait(
            "the save's status",
            lambda: Tree.named(tree.window(main_title), "label", r"儲存完畢! 問題總數:25 檔名:.*"),
        )

        # 今日排行: the ranks as a screen reader hears them.
        key("ctrl+t")
        top = activate(tree, "十大問題排行")
        ranks = [("第一名", "問題 11", "3"), ("第二名", PASSWORD, "2"), ("第三名", "問題 1", "1")]
        for rank, question, count in ranks:
            labels = Tree.named(top, "label", f"{rank} 問題：(.*)")
            boxes = Tree.named(top, "text", f"{rank} 次數")
            expect(len(labels) == 1 and labels[0].name == f"{rank} 問題：{question}", f"{rank}: {labels}")
            expect(len(boxes) == 1 and text_of(boxes[0]) == count, f"{rank} 次數: {boxes}")
        expect(len(Tree.named(top, "text", r"第.名 次數")) == 10, "ten ranked count boxes")
        expect_all_named(top)
        # The tally window's keys stay out of its dialogs: Ctrl+Q and
        # PageDown go to the top ten, which has no use for them, before Esc
        # closes it; the keys arrive in order, so once it is closed they
        # have been handled.
        key("ctrl+q", "Next", "Escape")
        wait("the top ten closed", lambda: tree.window("十大問題排行") is None)
        expect(app.poll() is None, "Ctrl+Q in the top ten ended the program")
        first_row_is(tree, main_title, 1)

        # 累積排行: list the saved day with keys and rank it; its chart.
        activate(tree, main_title)
        key("ctrl+r")
        ranking = activate(tree, "十日十大排行")
        days = wait("the day list", lambda: Tree.named(ranking, "list", "日期清單"))
        expect(len(Tree.named(ranking, "list", "統計清單")) == 1, "the chosen list is named")
        expect_all_named(ranking)

        tab_to(tree, "十日十大排行", "日期清單")
        key("Home", "space", "Menu")
        wait("the day list's menu", popup_shown)
        key("a")
        def chosen_lines():
            chosen = Tree.named(tree.window("十日十大排行"), "list", "統計清單")[0]
            lines = [chosen.getChildAtIndex(i).name for i in range(chosen.childCount)]
            if lines != ["準備計算以下的檔案   共有: 1 筆", day_name]:
                raise Failed(f"the chosen list: {lines}")
            return True

        wait("the day in the chosen list", chosen_lines)
        expect(days[0].childCount >= 1, "the day list lists the saved day")
        tab_to(tree, "十日十大排行", "開始計算")
        key("space")
        wait(
            "the ranking computed",
            lambda: Tree.named(tree.window("十日十大排行"), "label", "第一名 問題：問題 11"),
        )
        tab_to(tree, "十日十大排行", "圖表")
        key("space")
        chart = activate(tree, "十日十大排行 圖表")

        def described():
            for a in Tree.descendants(chart):
                if (a.description or "").startswith("橫條依名次由上而下："):
                    return a.description
            return None

        description = wait("the chart's description", described)
        expect_all_named(chart)
        expect(
            description.startswith(f"橫條依名次由上而下：第一名 問題 11：3 次；第二名 {PASSWORD}：2 次；第三名 問題 1：1 次"),
            description,
        )
        key("Escape")
        wait("the chart closed", lambda: tree.window("十日十大排行 圖表") is None)
        activate(tree, "十日十大排行")
        key("Escape")
        wait("the ranking closed", lambda: tree.window("十日十大排行") is None)

        # 老婆專用 saves and opens the toolbox; its 修改資料 the editor, whose
        # check boxes name their questions.
        activate(tree, main_title)
        key("ctrl+b")
        activate(tree, "老婆專用工具箱")
        expect_all_named(tree.window("老婆專用工具箱"))
        tab_to(tree, "老婆專用工具箱", "修改資料")
        key("space")
        editor = activate(tree, "修改資料")
        checks = [c.name for c in Tree.named(editor, "check box", ".*")]
        expect(len(checks) == 10, f"the editor's check boxes: {checks}")
        expect(checks[2] == f"第 3 題：{PASSWORD}", f"the editor's third check box: {checks[2]}")
        expect_all_named(editor)
        tab_to(tree, "修改資料", "返回主程式")
        key("space")
        wait("the editor closed", lambda: tree.window("修改資料") is None)

        # 載入 → (&R)往日資料: the saved day chosen in the chooser by keys;
        # the rows name and show what the file holds.
        activate(tree, main_title)
        key("ctrl+o")
        wait("the load menu", popup_shown)
        key("r")
        chooser = activate(tree, "選擇載入日期")
        expect_all_named(chooser)
        tab_to(tree, "選擇載入日期", "日期清單")
        key("Down", "Return")
        wait(
            "the past day loaded",
            lambda: Tree.named(tree.window(main_title), "label", f"載入完畢!  題數:25 檔案:{re.escape(day_name)}"),
        )
        first_row_is(tree, main_title, 1)
        expect(count_of(tree, main_title, 3) == "2", f"question 3 as loaded: {count_of(tree, main_title, 3)!r}")

        # 結束: the program ends at once.
        activate(tree, main_title)
        key("ctrl+q")
        try:
            status = app.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failed("Ctrl+Q did not end the program")
        expect(status == 0, f"the program ended with {status}")
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} MORROWBY")
    folder = make_program_folder()
    started = time.monotonic()
    try:
        run_day(sys.argv[1], folder)
    except Failed as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"a keyboard-only day read through AT-SPI: passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
