#pragma once

#include <QColor>

#include <algorithm>

// A grey level as a colour: level nLevel of nMax, from the colour of none
// (0) to the colour of full ink (nMax), each channel rounded.
inline QColor LevelShade(const QColor& none, const QColor& full, unsigned nLevel, unsigned nMax)
{
    const int level = static_cast<int>(std::min(nLevel, nMax));
    const int max = std::max(static_cast<int>(nMax), 1);
    const auto mix = [&](int from, int to) {
        return from + ((to - from) * level + (to >= from ? max : -max) / 2) / max;
    };
    return QColor(mix(none.red(), full.red()), mix(none.green(), full.green()), mix(none.blue(), full.blue()));
}
