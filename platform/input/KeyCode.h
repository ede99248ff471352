/*
 * Numbers the keys: those with an ASCII code use it, the others start at 273, and one constant
 * bounds them all.
 */
#pragma once

namespace kelvane {

// Keys the game reads. Escape also stands for the Android back key.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1 = 49, Alpha2 = 50, Alpha3 = 51, Alpha4 = 52,
    Alpha5 = 53, Alpha6 = 54, Alpha7 = 55, Alpha8 = 56, Alpha9 = 57,
    // Letters take their lower-case codes: 'a' (97) casts straight to A, while 'A' (65) matches no
    // key.
    A = 97, B = 98, C = 99, D = 100, E = 101, F = 102, G = 103, H = 104, I = 105, J = 106, K = 107, L = 108,
    M = 109, N = 110, O = 111, P = 112, Q = 113, R = 114, S = 115, T = 116, U = 117, V = 118, W = 119,
    X = 120, Y = 121, Z = 122,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282, F2 = 283, F3 = 284, F4 = 285, F5 = 286, F6 = 287, F7 = 288, F8 = 289, F9 = 290, F10 = 291,
    F11 = 292, F12 = 293,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

// An exclusive bound on the values, not a tally of keys: LeftAlt, the highest, is 308, so it fits
// an array of this size.
inline constexpr int KEY_CODE_COUNT = 320;

} // namespace kelvane
