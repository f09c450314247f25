#pragma once
// CoreGraphics stand-in: the geometry types that views and screens use.
//
// Threads: plain values; any thread.
namespace CG
{
struct Point
{
    double x = 0.0;
    double y = 0.0;
};
struct Size
{
    double width = 0.0;
    double height = 0.0;
};
struct Rect
{
    Point origin;
    Size size;
};
}  // namespace CG
