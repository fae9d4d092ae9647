// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The heap's growth while the first window is made. Each time the C
// library's heap grows it changes the process's address space, and while it
// does no other thread can touch a new page. At start the window thread loads
// Qt's platform plugin while another reads the font configuration, and in
// glibc's steps of 128 KiB their sixty-odd growths held the window thread up
// for about a millisecond. In steps of 2 MiB they grow a few times; pages
// are still only taken when used. Elsewhere than on glibc nothing changes.

namespace morrowby {

class StartUpHeap {
public:
    StartUpHeap();
    ~StartUpHeap() { end(); }
    StartUpHeap(const StartUpHeap&) = delete;
    StartUpHeap& operator=(const StartUpHeap&) = delete;

    // Back to the library's own steps, once the threads of the start are done.
    void end();

private:
    bool ended_ = false;
};

} // namespace morrowby
