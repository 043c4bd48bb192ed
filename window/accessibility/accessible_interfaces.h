#pragma once

// Hands screen readers the program's own interfaces for its controls: the edit field's and the
// spoken notice's. Call once the application exists and before any form is made: the first event
// that tells assistive tools of a change makes a control's interface, and Qt keeps the one it made
// first.
void InstallAccessibleInterfaces();
