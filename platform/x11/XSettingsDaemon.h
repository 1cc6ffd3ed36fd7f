// SPDX-License-Identifier: MIT
// The desktop's settings daemon (XSETTINGS), asked through the toolkit's X connection.
#pragma once

#include "XSettings.h"

#include <optional>

// The running settings daemon's settings, on the toolkit's screen; none where the window does not go to an X server,
// no daemon runs, or its property is unreadable (XSettings.h).
std::optional<TXSettings> RunningXSettings();
