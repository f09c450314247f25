/*
 * Keeps a copy of the descriptor a pipeline was made from, either render or tile, so that it can
 * be read back later. The constructor chosen decides the kind for good.
 */
#pragma once
// Metal stand-in: a render or tile pipeline state.
//
// Threads: any thread.
#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_RenderPipelineDescriptor.h"
#include "StandIn/Metal/MTL_TileRenderPipelineDescriptor.h"

namespace MTL
{
class RenderPipelineState : public NS::Object
{
public:
    RenderPipelineState() : NS::Object("MTLRenderPipelineState") {}
    explicit RenderPipelineState(RenderPipelineDescriptor const& xDesc) : NS::Object("MTLRenderPipelineState"), m_xDesc(xDesc) {}
    explicit RenderPipelineState(TileRenderPipelineDescriptor const& xTile)
        : NS::Object("MTLRenderPipelineState"), m_xTile(xTile), m_bTile(true)
    {
    }
    // Ask StandIn_IsTile first: the descriptor of the other kind is still there, but holds only
    // its defaults.
    RenderPipelineDescriptor const& StandIn_Descriptor() const { return m_xDesc; }
    TileRenderPipelineDescriptor const& StandIn_TileDescriptor() const { return m_xTile; }
    bool StandIn_IsTile() const { return m_bTile; }

private:
    RenderPipelineDescriptor m_xDesc;
    TileRenderPipelineDescriptor m_xTile;
    bool m_bTile = false;
};
}  // namespace MTL
