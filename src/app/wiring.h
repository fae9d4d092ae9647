#pragma once
namespace morrowby {

class frmMain;

// Gives the tally window's toolbar the windows of the other subsystems.
void wireWindows(frmMain& main);

} // namespace morrowby
