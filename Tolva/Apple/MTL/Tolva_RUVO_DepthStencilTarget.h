#pragma once
// Tolva_RUVO_DepthStencilTarget: one depth-stencil image with its
// depth-stencil view (also the view of its target set-up, which has no
// colour views) and a readable shader-resource view.
//
// Threads: views are made under the renderer mutex; the target itself is
// changed only by its owner.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

struct Tolva_RUVO_Resource_TargetDSV;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_SurfaceCreateInfo;

class Tolva_RUVO_DepthStencilTarget
{
public:
    Tolva_RUVO_DepthStencilTarget();
    ~Tolva_RUVO_DepthStencilTarget();
    Tolva_RUVO_DepthStencilTarget(Tolva_RUVO_DepthStencilTarget const&) = delete;
    Tolva_RUVO_DepthStencilTarget& operator=(Tolva_RUVO_DepthStencilTarget const&) = delete;

    // Drops the current views first; false when the image cannot be made.
    bool CreateDepthStencil(Tolva_RUVO_SurfaceCreateInfo& xInfo, char const* szName);
    void DestroyTargets();
    // Labels the device texture "<name>_dsv_srv".
    void SetName(char const* szName);

    Tolva_RUVO_TargetSetup const& GetTargetSetup() const { return m_xSetup; }
    std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> const& GetDSV() const { return m_pxDSV; }
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetSRV() const { return m_pxSRV; }
    Tolva_RUVO_Format GetFormat() const { return m_xFormat; }

private:
    Tolva_RUVO_TargetSetup m_xSetup;
    std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> m_pxDSV;
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_pxSRV;
    Tolva_RUVO_Format m_xFormat;
};
