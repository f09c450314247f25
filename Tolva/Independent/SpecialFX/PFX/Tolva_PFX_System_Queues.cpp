/*
 * Collects the particle sources to draw and hands them to the render passes, through one queue per
 * render type and two mesh queues, deferred and forward. Mesh sources are filed by a global skin
 * index, which BuildSkinIndexLookup assigns to the skins of all mesh templates and passes on to
 * both mesh queues. That numbering must exist before mesh sources are added, so Update rebuilds it
 * whenever it has been marked invalid. All state sits in one function-local static without a lock.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <utility>
#include <vector>

namespace
{
struct Tolva_PFX_QueuesState
{
    // Indexed by render type, 0 to 4. GetRenderQueue and the loops in FlushAllEffects and Render
    // rely on there being five.
    Tolva_PFX_RenderQueue axQueues[5] = {Tolva_PFX_RenderQueue(2048), Tolva_PFX_RenderQueue(1024), Tolva_PFX_RenderQueue(128),
                                         Tolva_PFX_RenderQueue(128), Tolva_PFX_RenderQueue(128)};
    Tolva_PFX_RenderMeshQueue xDeferred{1024};
    Tolva_PFX_RenderMeshQueue xForward{128};
    // Set back to 0 by the deferred mesh pass only; see RenderMesh.
    uint32_t uCurrentRenderMeshVertexOffset = 0;
    Tolva_PFX_MeshQueueHooks xHooks;
    // Skin hash to global skin index, in the order the skins were numbered.
    std::vector<std::pair<uint32_t, uint32_t>> xSkinLookup;
};

Tolva_PFX_QueuesState& PFXQueues()
{
    static Tolva_PFX_QueuesState ls_xState;
    return ls_xState;
}

// Gives equal hashes the same index and new ones the next free number. For the hashes A, B, A the
// answers are 0, 1, 0, and ruNext ends at 2, the number of distinct skins.
uint32_t PFXQueues_LookUpSkin(uint32_t uHash, uint32_t& ruNext)
{
    auto& rxLookup = PFXQueues().xSkinLookup;
    for (auto const& rxEntry : rxLookup)
        if (rxEntry.first == uHash)
            return rxEntry.second;
    rxLookup.emplace_back(uHash, ruNext);
    return ruNext++;
}
} // namespace

// A type outside 0 to 4 falls back to queue 0; type 7, for example, gets the same queue as type 0.
Tolva_PFX_RenderQueue& Tolva_PFX_System::GetRenderQueue(uint32_t uRenderType) { return PFXQueues().axQueues[uRenderType < 5 ? uRenderType : 0]; }

Tolva_PFX_RenderMeshQueue& Tolva_PFX_System::GetRenderMeshQueue(bool bForward)
{
    return bForward ? PFXQueues().xForward : PFXQueues().xDeferred;
}

void Tolva_PFX_System::AddSourceToRenderQueue(uint32_t uRenderType, Tolva_PFX_Source* pxSource, uint32_t uSourceIndex)
{
    GetRenderQueue(uRenderType).AddToQueue(pxSource, uSourceIndex, true);
}

bool Tolva_PFX_System::AddSourceToRenderQueue(uint32_t uGlobalSkin, Tolva_PFX_Particle_Source const* pxSource, uint16_t usFirst,
                                              uint16_t usCount, bool bForward)
{
    return GetRenderMeshQueue(bForward).AddToQueue(uGlobalSkin, pxSource, usFirst, usCount);
}

uint32_t Tolva_PFX_System::GetCurrentRenderMeshVertexOffset() { return PFXQueues().uCurrentRenderMeshVertexOffset; }

void Tolva_PFX_System::SetMeshQueueHooks(Tolva_PFX_MeshQueueHooks const& rxHooks) { PFXQueues().xHooks = rxHooks; }

// The full clear, used when all effects go. Marking the lookup invalid makes the next Update
// number the skins again and set up both mesh queues anew.
void Tolva_PFX_System::ClearRenderQueues()
{
    Tolva_PFX_QueuesState& rx = PFXQueues();
    for (Tolva_PFX_RenderQueue& rxQueue : rx.axQueues)
        rxQueue.Clear();
    rx.xDeferred.Reset();
    rx.xForward.Reset();
    rx.uCurrentRenderMeshVertexOffset = 0;
    s_bSkinIndexLookupValid = false;
}

// The per-frame clear: it drops the queued sources but leaves the skin numbering valid, so nothing
// has to be rebuilt.
void Tolva_PFX_System::ClearQueuedSources()
{
    Tolva_PFX_QueuesState& rx = PFXQueues();
    for (Tolva_PFX_RenderQueue& rxQueue : rx.axQueues)
        rxQueue.Clear();
    rx.xDeferred.ClearEntries();
    rx.xForward.ClearEntries();
}

// The deferred pass starts the offset at 0 and the forward pass takes it as it stands, so the
// deferred pass has to come first in a frame.
void Tolva_PFX_System::RenderMesh(bool bForward)
{
    Tolva_PFX_QueuesState& rx = PFXQueues();
    if (!bForward)
        rx.uCurrentRenderMeshVertexOffset = 0;
    GetRenderMeshQueue(bForward).Render(rx.uCurrentRenderMeshVertexOffset, rx.xHooks);
}

void Tolva_PFX_System::BuildSkinIndexLookup()
{
    Tolva_PFX_QueuesState& rx = PFXQueues();
    rx.xSkinLookup.clear();
    uint32_t uNext = 0;
    Tolva_PFX_ParticleTemplateStorage::GetResourceSet().ForEach([&uNext](Tolva_PFX_Particle_Template& rxTemplate) {
        // Templates without the mesh flag take no part in the numbering. Skins with a zero hash
        // are passed over too and keep the index they had.
        if (!(rxTemplate.m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagMeshes))
            return;
        for (Tolva_PFX_ParticleSkin& rxSkin : rxTemplate.m_xSkins)
            if (rxSkin.m_uSkinHash != 0)
                rxSkin.m_uGlobalSkinIndex = PFXQueues_LookUpSkin(rxSkin.m_uSkinHash, uNext);
    });
    // The queues learn the number of skins before templates are assigned by skin index below.
    rx.xDeferred.SetNumberOfSkins(uNext);
    rx.xForward.SetNumberOfSkins(uNext);
    for (auto const& rxEntry : rx.xSkinLookup)
    {
        uint32_t const uTemplate = Tolva_Instance_System::GetDynamicTemplateForSkin(rxEntry.first);
        // The signed test rejects values with the top bit set: 0xFFFFFFFF becomes -1 and is
        // skipped, while template 0 is accepted.
        if (static_cast<int32_t>(uTemplate) >= 0)
        {
            rx.xDeferred.SetInstanceTemplateForSkin(rxEntry.second, uTemplate);
            rx.xForward.SetInstanceTemplateForSkin(rxEntry.second, uTemplate);
        }
    }
    s_bSkinIndexLookupValid = true;
}
