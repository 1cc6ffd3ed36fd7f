// SPDX-License-Identifier: MIT
#include "Keys.h"

// `at` must be below `count`, so `count` is never zero in the remainders. Adding `count` before
// subtracting keeps the unsigned value from wrapping: of 3 buttons, the one before 0 is (0 + 3 -
// 1) % 3 = 2.
TKeyAnswer AnswerButtonKey(TButtonKey key, TKeyModifiers held, std::size_t at, std::size_t count)
{
    const auto next = [&] { return (at + 1) % count; };
    const auto previous = [&] { return (at + count - 1) % count; };
    switch (key) {
    case TButtonKey::Tab:
        return {false, held.Shift ? previous() : next()};
    case TButtonKey::Next:
        return {false, next()};
    case TButtonKey::Previous:
        return {false, previous()};
    case TButtonKey::Enter:
        return {!held.Shift && !held.Control && !held.Alt, std::nullopt};
    case TButtonKey::Escape:
        break;
    }
    return {};
}
