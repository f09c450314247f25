#pragma once
// Metal stand-in: a pixel format's block of texels.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_PixelFormat.h"

namespace MTL
{
// A format's block: texels across and down and bytes. Plain formats are
// 1 x 1 blocks of their pixel's bytes; BC formats 4 x 4 blocks of 8 or 16
// bytes; ASTC formats 16-byte blocks of their size. 0 bytes: unknown.
struct PixelFormatBlock
{
    unsigned bytes = 0;
    unsigned width = 1;
    unsigned height = 1;
};
PixelFormatBlock BlockOf(PixelFormat eFormat);
}  // namespace MTL
