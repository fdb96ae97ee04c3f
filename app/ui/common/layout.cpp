/*
 * Works out page and grid measures from plain numbers, keeping no state between calls.
 */
#include "ui/common/layout.h"

#include <algorithm>
#include <cmath>

namespace layout {

Padding pagePad(const Padding &base, double available, double maxWidth)
{
    // With 1200 available, 16 on each side and a maximum of 800, extra is 184, so each side
    // becomes 200.
    const double extra = (available - base.left - base.right - maxWidth) / 2;
    if (!(extra > 0))
        return base;
    return {base.left + extra, base.top, base.right + extra, base.bottom};
}

int gridColumns(double available, double minTile)
{
    if (!(minTile + gridGap > 0))
        return 1;
    // Each tile but the last is followed by a gap, so one gap is added to the width: 640 with
    // tiles of 200 gives 652 / 212, so 3.
    const double fit = std::floor((available + gridGap) / (minTile + gridGap));
    return static_cast<int>(std::clamp(std::isfinite(fit) ? fit : 1.0, 1.0, 4.0));
}

double tileWidth(double available, int columns)
{
    columns = std::max(columns, 1);
    return (available - gridGap * (columns - 1)) / columns;
}

double barFill(double percent)
{
    if (!std::isfinite(percent))
        return 0;
    return std::clamp(percent / 100, 0.0, 1.0);
}

double revealTop(double viewTop, double viewHeight, double contentHeight, double top, double bottom, double margin)
{
    double wanted = viewTop;
    if (bottom + margin > viewTop + viewHeight)
        wanted = bottom + margin - viewHeight;
    // Tested second so that the top wins when both ends cannot fit.
    if (top - margin < wanted)
        wanted = top - margin;
    return std::clamp(wanted, 0.0, std::max(0.0, contentHeight - viewHeight));
}

} // namespace layout
