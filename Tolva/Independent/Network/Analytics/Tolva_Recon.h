#pragma once
// Tolva_Recon: the analytics front. Only the entry points, the vocabulary
// that other systems already use and the report's field writers exist so
// far; the front itself (batches, the session layer, the transport) is still
// to be built here. Until then a report is counted and its filler run on a
// report with nowhere to write (each field counts as failed), and nothing is
// queued.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

struct Tolva_Recon_Event
{
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT_UNLOCKED{"ACHIEVEMENT_UNLOCKED"};
};
struct Tolva_Recon_Param
{
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT{"ACHIEVEMENT"};
    static constexpr Tolva_Recon_Identifier xPLAYER_POS{"PLAYER_POS"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_AMBIENT_OCCLUSION{"OPTION_GRAPHICS_AMBIENT_OCCLUSION"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_ANISOTROPIC_FILTERING{"OPTION_GRAPHICS_ANISOTROPIC_FILTERING"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_ANTI_ALIASING{"OPTION_GRAPHICS_ANTI_ALIASING"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DETAIL{"OPTION_GRAPHICS_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DRAW_DISTANCE{"OPTION_GRAPHICS_DRAW_DISTANCE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE{"OPTION_GRAPHICS_DX12_ASYNC_COMPUTE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_GAMMA{"OPTION_GRAPHICS_GAMMA"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_MOTION_BLUR{"OPTION_GRAPHICS_MOTION_BLUR"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_OBSCURANCE_FIELDS{"OPTION_GRAPHICS_OBSCURANCE_FIELDS"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_REFLECTION_DETAIL{"OPTION_GRAPHICS_REFLECTION_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RENDER_SCALE{"OPTION_GRAPHICS_RENDER_SCALE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RESOLUTION_HEIGHT{"OPTION_GRAPHICS_RESOLUTION_HEIGHT"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RESOLUTION_WIDTH{"OPTION_GRAPHICS_RESOLUTION_WIDTH"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_SHADOW_DETAIL{"OPTION_GRAPHICS_SHADOW_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_TESSELLATION{"OPTION_GRAPHICS_TESSELLATION"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_TEXTURE_DETAIL{"OPTION_GRAPHICS_TEXTURE_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_USE_VSYNC{"OPTION_GRAPHICS_USE_VSYNC"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_WINDOWED{"OPTION_GRAPHICS_WINDOWED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_STEREO3D{"OPTION_GRAPHICS_STEREO3D"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_STEREO3D_STRENGTH{"OPTION_GRAPHICS_STEREO3D_STRENGTH"};
};
// Values carry their name without the group prefix (GRAPHICS_, PLATFORM_,
// WINDOWED_STATE_, ...): the value is the hash of what is left.
struct Tolva_Recon_Value
{
    static constexpr Tolva_Recon_Identifier xUNKNOWN{"UNKNOWN"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IOS{"IOS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IPADOS{"IPADOS"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_OFF{"OFF"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_LOW{"LOW"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_MEDIUM{"MEDIUM"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_HIGH{"HIGH"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_ULTRA{"ULTRA"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_CUSTOM{"CUSTOM"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_FULLSCREEN{"FULLSCREEN"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_WINDOW{"WINDOW"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW{"FULLSCREEN_BORDERLESS_WINDOW"};
};

class Tolva_Recon
{
public:
    // Life cycle, run by the online link manager (the front is still to come).
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
    static void AddConsoleCmdsAndVars() {}

    // Prepares the analytics transport for the end of the process.
    static void PreShutdown() {}

    // Queues a report of the event in the category; xFiller(Tolva_Recon_Report&)
    // adds its fields. True when the event is in the buffer.
    template <class F>
    static bool Report(Tolva_Recon_Identifier const&, unsigned, F xFiller)
    {
        ++s_uStubReportCount;
        Tolva_Recon_Report xReport;
        xFiller(xReport);
        return false;
    }

    static inline unsigned s_uStubReportCount = 0;
};
