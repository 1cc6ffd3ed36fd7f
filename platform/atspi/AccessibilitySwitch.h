// SPDX-License-Identifier: MIT
// The desktop's accessibility switch, followed while the program runs. Private to the Qt backend.
#pragma once

// From the first turn of the event loop on, watches the switch (org.a11y.Status IsEnabled on the session bus) and,
// when it turns on, puts the program on the accessibility bus if the toolkit has not: Qt 6.4 reads the switch once,
// at start, so a screen reader started after the program would never find it. Costs nothing while the switch stays
// off but one match rule on the session bus.
void WatchAccessibilitySwitch();
