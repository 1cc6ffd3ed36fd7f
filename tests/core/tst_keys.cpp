// SPDX-License-Identifier: MIT
// The keys on a focused button: which press, which move of the focus round the tab chain.
#include "Keys.h"

#include "Check.h"

#include <optional>

// Each row is one call to AnswerButtonKey, and both halves of the answer are checked, so a row for
// a press also shows that the focus is left alone, and a row for a move that nothing is pressed.
CHECK_CASE(keysOnAButton)
{
    // Unset is a different answer from the button's own index: Tab in a chain of one expects 0,
    // Enter expects no index.
    constexpr std::optional<std::size_t> stays;
    struct Row {
        const char* Name;
        TButtonKey Key;
        // In the order Shift, Ctrl, Alt, as the rows below fill it.
        TKeyModifiers Held;
        // At counts from 0 and stays below Count.
        std::size_t At, Count;
        bool Press;
        std::optional<std::size_t> Focus;
    };
    // Moves wrap round: forward from 2 of 3 gives (2 + 1) % 3 = 0, back from 0 of 3 gives (0 + 3 -
    // 1) % 3 = 2.
    const Row rows[] = {
        {"Tab to the next", TButtonKey::Tab, {}, 0, 2, false, 1},
        {"Tab past the last to the first", TButtonKey::Tab, {}, 1, 2, false, 0},
        {"Shift+Tab to the previous", TButtonKey::Tab, {true, false, false}, 1, 2, false, 0},
        {"Shift+Tab before the first to the last", TButtonKey::Tab, {true, false, false}, 0, 2, false, 1},
        {"Right or Down past the last", TButtonKey::Next, {}, 2, 3, false, 0},
        {"Left or Up before the first", TButtonKey::Previous, {}, 0, 3, false, 2},
        {"an arrow with Shift still moves", TButtonKey::Next, {true, false, false}, 0, 2, false, 1},
        {"a chain of one keeps the focus where it is", TButtonKey::Tab, {}, 0, 1, false, 0},
        {"Enter presses", TButtonKey::Enter, {}, 0, 2, true, stays},
        {"Shift+Enter does nothing", TButtonKey::Enter, {true, false, false}, 0, 2, false, stays},
        {"Ctrl+Enter does nothing", TButtonKey::Enter, {false, true, false}, 0, 2, false, stays},
        {"Alt+Enter does nothing", TButtonKey::Enter, {false, false, true}, 0, 2, false, stays},
        {"Escape does nothing", TButtonKey::Escape, {}, 1, 2, false, stays},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        const TKeyAnswer answer = AnswerButtonKey(row.Key, row.Held, row.At, row.Count);
        CHECK_EQ(answer.Press, row.Press);
        // Two optionals are equal when both are unset or both hold the same index, so an answer of
        // 0 fails a row that expects stays.
        CHECK(answer.Focus == row.Focus);
    }
}

CHECK_MAIN()
