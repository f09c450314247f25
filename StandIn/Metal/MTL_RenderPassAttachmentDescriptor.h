#pragma once
// Metal stand-in: one attachment of a render pass.
//
// Threads: any thread.
#include "StandIn/Metal/MTL_ClearColor.h"
#include "StandIn/Metal/MTL_LoadAction.h"
#include "StandIn/Metal/MTL_StoreAction.h"

namespace MTL
{
class Texture;

struct RenderPassAttachmentDescriptor
{
    Texture* texture = nullptr;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::DontCare;
    ClearColor clearColor;
    double clearDepth = 1.0;
    unsigned clearStencil = 0;
};
}  // namespace MTL
