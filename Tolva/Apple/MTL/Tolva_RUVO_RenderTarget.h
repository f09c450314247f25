#pragma once
// Tolva_RUVO_RenderTarget: up to eight colour slots sharing one
// depth-stencil view. Each slot is an image with a render-target and a
// shader-resource view per mip (the mip-0 render-target view is the slot's
// entry in the target set-up), a shader-resource view of all its mips and,
// for shader-written targets, an unordered-access view. A memoryless slot
// has only its render-target view (no image, nothing to read).
//
// CreateTarget may be called again on a slot: each new view replaces the
// old one, whose image goes when its last view does (set-ups copied from the
// target keep theirs alive). Mip sizes are the halving chain of the slot's
// size, a side never below 1, at most 15 mips.
//
// Threads: views are made under the renderer mutex; the target itself is
// changed only by its owner.
#include <cstdint>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

struct Tolva_RUVO_Resource_TargetDSV;
struct Tolva_RUVO_Resource_TargetRTV;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_Resource_TargetUAV;
struct Tolva_RUVO_SurfaceCreateInfo;
class Tolva_RUVO_DepthStencilTarget;

class Tolva_RUVO_RenderTarget
{
public:
    static constexpr uint32_t kuSlots = 8;
    static constexpr uint32_t kuMaxMips = 15;

    Tolva_RUVO_RenderTarget();
    ~Tolva_RUVO_RenderTarget();
    Tolva_RUVO_RenderTarget(Tolva_RUVO_RenderTarget const&) = delete;
    Tolva_RUVO_RenderTarget& operator=(Tolva_RUVO_RenderTarget const&) = delete;

    // True when the slot's image and shader view were made (a memoryless
    // slot: true). A slot past 8 or a description over 15 mips: false.
    bool CreateTarget(uint32_t uSlot, Tolva_RUVO_SurfaceCreateInfo const& xInfo, char const* szName);
    // Only while the target has no depth-stencil view (else false, nothing changes).
    bool AssignDepthStencil(std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> const& pxView, Tolva_RUVO_Format xFormat);
    bool AssignDepthStencil(Tolva_RUVO_DepthStencilTarget const& xTarget);
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> GetColourTexture(uint32_t uSlot) const;
    // Labels slot 0's mip-0 device texture "<name>_rtv_srv_0_0".
    void SetName(char const* szName);
    void DestroyTargets();

    Tolva_RUVO_TargetSetup const& GetTargetSetup() const { return m_xSetup; }
    std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> GetRTV(uint32_t uSlot, uint32_t uMip) const;
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> GetMipSRV(uint32_t uSlot, uint32_t uMip) const;
    std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> GetUAV(uint32_t uSlot) const;
    Tolva_RUVO_Format GetFormat(uint32_t uSlot) const { return uSlot < kuSlots ? m_axFormats[uSlot] : Tolva_RUVO_Format{}; }
    Tolva_RUVO_Format GetDepthFormat() const { return m_xDepthFormat; }
    // 0 past the chain's 15 entries.
    uint32_t GetMipWidth(uint32_t uMip) const { return uMip < kuMaxMips ? m_auMipWidths[uMip] : 0; }
    uint32_t GetMipHeight(uint32_t uMip) const { return uMip < kuMaxMips ? m_auMipHeights[uMip] : 0; }
    uint32_t GetMipCount() const { return m_uMipCount; }
    bool FollowsDynamicResolution() const { return m_bDynamicResolution; }

private:
    Tolva_RUVO_TargetSetup m_xSetup;
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_apxSRV[kuSlots];
    std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> m_apxUAV[kuSlots];
    std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> m_aapxRTV[kuSlots][kuMaxMips];
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_aapxMipSRV[kuSlots][kuMaxMips];
    Tolva_RUVO_Format m_axFormats[kuSlots];
    Tolva_RUVO_Format m_xDepthFormat;
    uint32_t m_auMipWidths[kuMaxMips] = {};
    uint32_t m_auMipHeights[kuMaxMips] = {};
    uint32_t m_uMipCount = 0;
    bool m_bDynamicResolution = false;
};
