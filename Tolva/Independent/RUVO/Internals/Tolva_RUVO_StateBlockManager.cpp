/*
 * Hands out viewport states by slot index from one function-local table, and fills the two preset
 * arrays. Initialise must come first: it puts the default state into the table and sets the flag
 * that CreateViewportState tests. After that, states are created, looked up and destroyed by
 * index, while the default's slot is given back by Shutdown alone. The presets are plain static
 * arrays, rewritten by each Initialise and left as they are by Shutdown.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_VectorPartitioned.h"

Tolva_RUVO_DepthStencilState Tolva_RUVO_StateBlockManager::s_axDepthStencilStates[kuPresetDepthStencilStates];
Tolva_RUVO_RasterState Tolva_RUVO_StateBlockManager::s_axRasterStates[kuPresetRasterStates];

namespace Tolva_RUVO_StateBlockManager_Local
{
namespace
{
using Slots = Tolva_RUVO_VectorPartitioned<Tolva_RUVO_ViewportState, Tolva_RUVO_StateBlockManager::kuPartitions,
                                           Tolva_RUVO_StateBlockManager::kuSlotsPerPartition>;
Slots& GetSlots()
{
    // Built on the first call, so the table is ready whichever static initialiser or method asks
    // for it first.
    static Slots s_xSlots;
    return s_xSlots;
}

// Between Initialise and Shutdown: slot 0 holds the default state.
bool g_bInitialised = false;

// Filler that CreateViewportState allocates a slot with before it copies the caller's state over
// it: a state as constructed, with viewport element 5 set to 1.
Tolva_RUVO_ViewportState ResetState()
{
    Tolva_RUVO_ViewportState xState;
    xState.m_afViewport[5] = 1.0f;
    return xState;
}
} // namespace
}  // namespace Tolva_RUVO_StateBlockManager_Local

void Tolva_RUVO_StateBlockManager::Initialise()
{
    using namespace Tolva_RUVO_StateBlockManager_Local;
    Tolva_RUVO_ViewportState xDefault;
    xDefault.m_afViewport[2] = xDefault.m_afViewport[3] = xDefault.m_afViewport[5] = 1.0f;
    xDefault.m_auScissor[2] = xDefault.m_auScissor[3] = 1;
    // Has to be the first allocation, because the rest of the class takes index 0 to be the
    // default state.
    GetSlots().AllocateSlot(xDefault);
    g_bInitialised = true;

    // Presets: depth test and write in each compare function (8 .. 15 also
    // with stencil); raster: solid with no, front and back culling, and wireframe.
    for (uint32_t i = 0; i < kuPresetDepthStencilStates; ++i)
    {
        Tolva_RUVO_DepthStencilState& rxState = s_axDepthStencilStates[i];
        // Starting from a fresh state clears whatever was changed in the public array since an
        // earlier Initialise.
        rxState = Tolva_RUVO_DepthStencilState();
        rxState.m_uDepthTestEnable = 1;
        rxState.m_uDepthWriteEnable = 1;
        // The low three bits choose the compare function and i >= 8 turns stencil on: preset 11
        // has compare function 3 with stencil, preset 3 the same without it.
        rxState.m_uDepthCompareFunction = static_cast<uint8_t>(i & 7);
        rxState.m_uStencilEnable = i >= 8;
        rxState.m_uFrontStencilCompare = rxState.m_uBackStencilCompare = 7;
    }
    for (uint32_t i = 0; i < kuPresetRasterStates; ++i)
    {
        s_axRasterStates[i] = Tolva_RUVO_RasterState();
        // Presets 0, 1 and 2 use their index as cull mode; preset 3 goes back to cull mode 0 and
        // differs from preset 0 in its fill mode.
        s_axRasterStates[i].m_uCullMode = static_cast<uint8_t>(i < 3 ? i : 0);
        s_axRasterStates[i].m_uFillMode = i == 3;
    }
}

void Tolva_RUVO_StateBlockManager::Shutdown()
{
    // Frees slot 0 directly, since DestroyResource ignores that index. Other live states are not
    // freed here.
    Tolva_RUVO_StateBlockManager_Local::GetSlots().FreeSlot(0);
    Tolva_RUVO_StateBlockManager_Local::g_bInitialised = false;
}

uint32_t Tolva_RUVO_StateBlockManager::CreateViewportState(Tolva_RUVO_ViewportState const& xState)
{
    using namespace Tolva_RUVO_StateBlockManager_Local;
    // Before Initialise a state would take the default's slot 0.
    if (!g_bInitialised)
        return kuInvalid;
    uint32_t const uIndex = GetSlots().AllocateSlot(ResetState());
    if (uIndex == Slots::kuInvalid)
    {
        Tolva_CommandConsole::Printf("Renderer: all %u viewport states are in use; state refused", kuMaxViewportStates);
        return kuInvalid;
    }
    *GetSlots().Get(uIndex) = xState;
    return uIndex;
}

// The resource type is not looked at: the index is taken as a viewport state's whatever type is
// passed.
void Tolva_RUVO_StateBlockManager::DestroyResource(uint32_t, uint32_t uIndex)
{
    if (uIndex != 0)
        Tolva_RUVO_StateBlockManager_Local::GetSlots().FreeSlot(uIndex);
}

// The pointer leads to the table's own state, so it must not be kept past DestroyResource for that
// index: the slot can then be given to another state.
Tolva_RUVO_ViewportState const* Tolva_RUVO_StateBlockManager::GetViewportState(uint32_t uIndex)
{
    return Tolva_RUVO_StateBlockManager_Local::GetSlots().Get(uIndex);
}

uint32_t Tolva_RUVO_StateBlockManager::GetHighWater()
{
    return Tolva_RUVO_StateBlockManager_Local::GetSlots().GetHighWater();
}
