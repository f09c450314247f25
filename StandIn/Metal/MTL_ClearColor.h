#pragma once
// Metal stand-in: the colour a render pass clears an attachment to.
//
// Threads: any thread.

namespace MTL
{
struct ClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};
}  // namespace MTL
