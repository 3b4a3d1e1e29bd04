#pragma once

// The settings' enumerations travel as the numbers 0 to N-1 that the form's
// radio buttons, the command line and the glyph data file header use.
template <class Enum>
constexpr int ToInt(Enum value)
{
    return static_cast<int>(value);
}

// False, leaving value as it was, for a number outside 0 to nCount-1.
template <int nCount, class Enum>
constexpr bool FromInt(int n, Enum& value)
{
    if (n < 0 || n >= nCount)
        return false;
    value = static_cast<Enum>(n);
    return true;
}
