#pragma once
// Tolva_RUVO_BackBufferTarget: one image seen through an sRGB and a linear
// view (set-up A draws sRGB, set-up B linear), used for the post-processing
// ping-pong pair; both set-ups may share a depth target's view.
//
// Threads: views are made under the renderer mutex; the target itself is
// changed only by its owner.
#include <cstdint>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

struct Tolva_RUVO_Resource_TargetSRV;
class Tolva_RUVO_DepthStencilTarget;

class Tolva_RUVO_BackBufferTarget
{
public:
    Tolva_RUVO_BackBufferTarget();
    ~Tolva_RUVO_BackBufferTarget();
    Tolva_RUVO_BackBufferTarget(Tolva_RUVO_BackBufferTarget const&) = delete;
    Tolva_RUVO_BackBufferTarget& operator=(Tolva_RUVO_BackBufferTarget const&) = delete;

    // Drops any views first; false (with every view dropped) when a view
    // cannot be made. bFollowsScales: the views follow dynamic resolution.
    bool Initialise(uint32_t uWidth, uint32_t uHeight, TOLVA_RUVO_CHANNELFORMAT eChannel,
                    Tolva_RUVO_DepthStencilTarget* pxDepth, bool bFollowsScales);
    void Shutdown();

    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetSRGBSRV() const { return m_pxSRGBSRV; }
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetLinearSRV() const { return m_pxLinearSRV; }
    Tolva_RUVO_TargetSetup const& GetTargetSetupA() const { return m_xSetupA; }
    Tolva_RUVO_TargetSetup const& GetTargetSetupB() const { return m_xSetupB; }
    // 8 colour formats, then the depth format.
    Tolva_RUVO_Format const* GetFormatsA() const { return m_axFormatsA; }
    Tolva_RUVO_Format const* GetFormatsB() const { return m_axFormatsB; }

private:
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_pxSRGBSRV;
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_pxLinearSRV;
    Tolva_RUVO_TargetSetup m_xSetupA;
    Tolva_RUVO_TargetSetup m_xSetupB;
    Tolva_RUVO_Format m_axFormatsA[9];
    Tolva_RUVO_Format m_axFormatsB[9];
};
