// The mesh particle queues' device side: each queued run becomes dynamic
// instances (rotation and scale from the render maths, the particle's
// position) from its first slot, and each skin one dynamic draw.
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <algorithm>

namespace
{
using RI = Tolva_RUVO_Instance;

// The dynamic instances are static state of Tolva_RUVO_Instance, so these hooks leave their
// context pointer unused.
void ApplePFXMesh_Begin(void*) { RI::BeginDynamicUpdate(); }
void ApplePFXMesh_End(void*) { RI::EndDynamicUpdate(); }
void ApplePFXMesh_BeginRender(void*) { RI::BeginRenderDynamic(); }
void ApplePFXMesh_EndRender(void*) { RI::EndRenderDynamic(); }

void ApplePFXMesh_Render(void*, int32_t iTemplate, uint32_t uFirst, uint32_t uCount)
{
    RI::RenderDynamic(static_cast<uint32_t>(iTemplate), uFirst, uCount);
}

// Writes one queued run of particles to the instance slots reserved for it, working out each
// particle's transform on the way.
void ApplePFXMesh_Update(void*, Tolva_PFX_RenderMeshQueue_Entry const& rxEntry)
{
    Tolva_PFX_Particle_Source const* pxSource = rxEntry.m_pxSource;
    Tolva_PFX_Particle_Template const* pxTemplate = pxSource ? pxSource->GetParticleTemplate() : nullptr;
    Tolva_PFX_Particle const* pxParticles = pxSource ? pxSource->GetParticles() : nullptr;
    // A run that passes the source's present count is dropped whole, not shortened, so no particle
    // beyond the count is read. Its instance slots are then not written by this call.
    if (!pxTemplate || !pxParticles || rxEntry.m_usFirstParticle + rxEntry.m_usNumParticles > pxSource->GetCount())
        return;
    // A source without an effect uses a default-constructed matrix as the orientation.
    Tolva_Matrix_3x3 const xEffectOrientation = pxSource->GetEffect() ? pxSource->GetEffect()->GetOrientation() : Tolva_Matrix_3x3();
    // The effect's harmonics with the sun; a white constant term for an
    // effect without lighting.
    float afLighting[3][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    if (Tolva_PFX_Effect const* pxEffect = pxSource->GetEffect(); pxEffect && pxEffect->HasLighting())
    {
        Tolva_SphericalHarmonics_Order2_RGB const xSH = pxEffect->GetLightingSH(true);
        // The coefficients lie channel by channel, four to a channel: channel 2 reads entries 8 to
        // 11.
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 4; ++k)
                afLighting[c][k] = xSH.afCoefficients[4 * c + k];
    }
    // The run is converted in batches of up to 32 so that the array can stay on the stack. A run
    // of 70 is written as 32, 32 and 6.
    RI::DynamicParticle axOut[32];
    uint32_t uDone = 0;
    while (uDone < rxEntry.m_usNumParticles)
    {
        uint32_t const uBatch = std::min<uint32_t>(rxEntry.m_usNumParticles - uDone, 32u);
        for (uint32_t u = 0; u < uBatch; ++u)
        {
            Tolva_PFX_Particle const& rx = pxParticles[rxEntry.m_usFirstParticle + uDone + u];
            Tolva_Matrix_3x3 xTransform;
            Tolva_PFX_Effect::CalculateMeshTransform(rx, *pxTemplate, xEffectOrientation, xTransform);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    axOut[u].m_afRotation[r][c] = xTransform(r, c);
            axOut[u].m_afPosition[0] = rx.m_xPosition.x;
            axOut[u].m_afPosition[1] = rx.m_xPosition.y;
            axOut[u].m_afPosition[2] = rx.m_xPosition.z;
        }
        // The slot offset is the same uDone that picks the particles, so particle n of the run
        // lands in slot n of its range: the third batch of 70 starts 64 slots in. The whole run
        // shares one set of lighting.
        RI::WriteDynamicInstances(rxEntry.m_usFirstInstance + uDone, axOut, uBatch, afLighting);
        uDone += uBatch;
    }
}
} // namespace

// Installed by the particle system's device start-up.
// Called by the platform's particle start-up.
void Tolva_Apple_PFX_InstallMeshQueueHooks();
// Platform_Initialise calls this on each start-up, and setting the same functions again is the
// intended result.
void Tolva_Apple_PFX_InstallMeshQueueHooks()
{
    Tolva_PFX_MeshQueueHooks xHooks;
    xHooks.m_pfnBeginInstanceUpdate = ApplePFXMesh_Begin;
    xHooks.m_pfnUpdateInstances = ApplePFXMesh_Update;
    xHooks.m_pfnEndInstanceUpdate = ApplePFXMesh_End;
    xHooks.m_pfnBeginRenderDynamic = ApplePFXMesh_BeginRender;
    xHooks.m_pfnEndRenderDynamic = ApplePFXMesh_EndRender;
    xHooks.m_pfnRenderDynamic = ApplePFXMesh_Render;
    // The hooks are handed over together once all six are filled in.
    Tolva_PFX_System::SetMeshQueueHooks(xHooks);
}
