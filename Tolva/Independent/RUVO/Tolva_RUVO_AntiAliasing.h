#pragma once
// Tolva_RUVO_AntiAliasing: one full-screen anti-aliasing pass over the
// tone-mapped image, run by tone mapping every frame while the quality is
// not 0. Quality 1 to 4 picks its pipeline; the graphics options hand
// changes over through SetAAQuality.
//
// Threads: main thread only.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_RUVO_AntiAliasing
{
public:
    static constexpr uint32_t kuRenderOrder = 50;
    static constexpr uint32_t kuGPUProfileIndex = 35;
    static constexpr uint32_t kuConstantSlot = 8;
    static constexpr uint32_t kuPipelines = 5;
    // Quality q uses entry q - 1; the fifth is never picked.
    static constexpr uint32_t kauPipelineHashes[kuPipelines] = {
        Tolva_GetHashID("FXAA_Quality1"), Tolva_GetHashID("FXAA_Quality2"), Tolva_GetHashID("FXAA_Quality3"),
        Tolva_GetHashID("FXAA_Quality4"), Tolva_GetHashID("FXAA_Quality5")};

    // Takes the quality from the graphics options, makes the "FXAA" list and
    // looks the pipelines up.
    static void Initialise();
    static void Shutdown();
    // 0 to 4; any other value becomes 2.
    static void SetAAQuality(int32_t iQuality) { s_iFXAAQuality = iQuality >= 0 && iQuality <= 4 ? iQuality : 2; }
    static int32_t GetAAQuality() { return s_iFXAAQuality; }
    // Toggles the post-processing pair and draws the tone-mapped image into
    // the other one; nothing at quality 0.
    static void Render();

    static void Test_Reset() { s_iFXAAQuality = 2; }

private:
    static inline int32_t s_iFXAAQuality = 2;
};
