#pragma once
// Tolva_RUVO_TargetSetup: the colour and depth-stencil targets of a render
// pass. Only what opening a pass reads exists so far: per view its image's
// textures (one per dynamic-resolution scale), whether it follows the scale
// and whether it is memoryless, and its viewport state per scale.
//
// Threads: not locked; one thread at a time per set-up.
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

namespace MTL
{
class Texture;
}
namespace mtl
{
class Texture;
}


struct Tolva_RUVO_TargetView
{
    std::vector<MTL::Texture*> m_apxTextures;  // by scale index; not owned
    bool m_bFollowsDynamicResolution = false;
    bool m_bMemoryless = false;
    std::vector<Tolva_RUVO_ViewportState> m_axViewports;  // by scale index

    MTL::Texture* GetTexture(uint32_t uScale) const
    {
        if (m_apxTextures.empty())
            return nullptr;
        return m_bFollowsDynamicResolution && uScale < m_apxTextures.size() ? m_apxTextures[uScale] : m_apxTextures[0];
    }
    // The textures of a device texture's scale entries (all of them for a
    // view that follows dynamic resolution, else entry 0); none for null.
    void UseTextureEntries(mtl::Texture const* pxTexture);

    Tolva_RUVO_ViewportState const* GetViewport(uint32_t uScale) const
    {
        if (m_axViewports.empty())
            return nullptr;
        return m_bFollowsDynamicResolution && uScale < m_axViewports.size() ? &m_axViewports[uScale] : &m_axViewports[0];
    }
};

struct Tolva_RUVO_TargetSetup
{
    // An empty colour entry ends the colour list.
    std::shared_ptr<Tolva_RUVO_TargetView> m_apxColour[8];
    std::shared_ptr<Tolva_RUVO_TargetView> m_pxDepthStencil;
};
