#pragma once
// Tolva_RUVO_StateBlockManager: the renderer's viewport states in 32 x 32
// slots (slot 0: the default state, a unit viewport and scissor, from
// Initialise to Shutdown) and the preset depth-stencil and raster states.
//
// Usage:
//     uint32_t u = Tolva_RUVO_StateBlockManager::CreateViewportState(xState);
//     ... Tolva_RUVO_StateBlockManager::GetViewportState(u) ...
//     Tolva_RUVO_StateBlockManager::DestroyResource(eType, u);
//
// Threads: callers hold the renderer mutex.
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_RasterState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

class Tolva_RUVO_StateBlockManager
{
public:
    static constexpr uint32_t kuPartitions = 32;
    static constexpr uint32_t kuSlotsPerPartition = 32;
    static constexpr uint32_t kuMaxViewportStates = kuPartitions * kuSlotsPerPartition;
    static constexpr uint32_t kuInvalid = 0xFFFFFFFFu;
    static constexpr uint32_t kuPresetDepthStencilStates = 16;
    static constexpr uint32_t kuPresetRasterStates = 4;

    static void Initialise();
    static void Shutdown();
    // The new state's slot; kuInvalid before Initialise, and (with a console
    // line) when all 1,024 are live.
    static uint32_t CreateViewportState(Tolva_RUVO_ViewportState const& xState);
    // Index 0 and indices not live are ignored.
    static void DestroyResource(uint32_t eType, uint32_t uIndex);
    // Null for an index that is not live.
    static Tolva_RUVO_ViewportState const* GetViewportState(uint32_t uIndex);
    static uint32_t GetHighWater();

    static Tolva_RUVO_DepthStencilState s_axDepthStencilStates[kuPresetDepthStencilStates];
    static Tolva_RUVO_RasterState s_axRasterStates[kuPresetRasterStates];
};
