#pragma once

// Layout rules shared by the screens: page margins that centre content, the wide-layout width and the
// columns of a card grid.
namespace layout {

// Windows at least this wide get the side bar; screens use it to choose grids over lists.
constexpr double wideWidth = 980;
// The space between the columns of a card grid.
constexpr double gridGap = 12;

struct Padding
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const Padding &) const = default;
};

// The padding that keeps a page's content at most `maxWidth` wide and centred in `available`.
Padding pagePad(const Padding &base, double available, double maxWidth);

// How many columns of tiles at least `minTile` wide fit in `available`: 1 to 4.
int gridColumns(double available, double minTile);
// The width of each tile when `columns` share `available`.
double tileWidth(double available, int columns);

// The filled share (0 to 1) of a result bar for a percentage.
double barFill(double percent);

// Where a scrolling view must stand (its new top, in content units) so that a stretch from `top` to
// `bottom` of its content is seen whole with `margin` around it, moving as little as possible and never
// past either end of the content. A stretch taller than the view shows its top.
double revealTop(double viewTop, double viewHeight, double contentHeight, double top, double bottom, double margin);

} // namespace layout
