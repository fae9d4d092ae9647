#include "wiring.h"

#include "tally/frmMain.h"

namespace morrowby {

void wireWindows(frmMain& main)
{
    (void)main;
}

} // namespace morrowby
