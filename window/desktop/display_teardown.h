#pragma once

// Ends the process with exitCode at once where the display plugin's own teardown can hang (Qt's
// Wayland plugin); elsewhere it returns, and the program ends as usual. For when the message loop
// is over: nothing that teardown does is left for anyone to see.
void EndBeforeDisplayTeardown(int exitCode);
