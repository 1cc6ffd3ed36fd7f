// SPDX-License-Identifier: MIT
// The keys on a focused button, as the design has them: one rule for every backend that reads the keys itself.
#pragma once

#include <cstddef>
#include <optional>

// The keys the rule knows: Next is Right or Down, Previous is Left or Up.
enum class TButtonKey { Tab, Next, Previous, Enter, Escape };

struct TKeyModifiers {
    bool Shift = false, Control = false, Alt = false;
};

// What the key does on the button at `at` in a tab chain of `count` buttons (at < count).
struct TKeyAnswer {
    bool Press = false;                // the button is pressed (raises its OnClick)
    std::optional<std::size_t> Focus;  // the focus goes to this button of the chain
};

// Tab and Shift+Tab, and the arrows, walk the chain round (past the last to the first, before the first to the
// last); Enter presses the button unless Shift, Ctrl or Alt is held; Escape does nothing.
TKeyAnswer AnswerButtonKey(TButtonKey key, TKeyModifiers held, std::size_t at, std::size_t count);
