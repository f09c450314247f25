/*
 * Holds one colour attachment's format, blend equation and channel mask, with defaults that
 * overwrite the target.
 */
#pragma once
// Metal stand-in: how a pipeline writes one colour attachment.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_BlendFactor.h"
#include "StandIn/Metal/MTL_BlendOperation.h"
#include "StandIn/Metal/MTL_ColorWriteMask.h"
#include "StandIn/Metal/MTL_PixelFormat.h"

namespace MTL
{
struct RenderPipelineColorAttachmentDescriptor
{
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    // The defaults give source x 1 + destination x 0, which is the source itself, so turning
    // blendingEnabled on without changing the factors still writes the plain source colour.
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    unsigned writeMask = ColorWriteMaskAll;
};
}  // namespace MTL
