// The radar's line in the world report.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The NPC list is counted apart from the per-kind lists and then added to them, so the NPC and
// vehicle figures are parts of the first number. With 3 NPCs, 2 vehicles and 4 other dots the line
// starts "9 dots (3 NPCs, 2 vehicles)".
void ZT_Actor_Radar::PrintSecond()
{
    ZT_Actor_Radar const* const pxRadar = s_pxRadar;
    if (!pxRadar)
    {
        Tolva_CommandConsole::Printf("Radar: none");
        return;
    }
    unsigned int const uNPCs = static_cast<unsigned int>(pxRadar->GetNPCDots().GetCount());
    unsigned int uDots = uNPCs;
    for (unsigned int u = 0; u < KIND_COUNT; ++u)
        uDots += static_cast<unsigned int>(pxRadar->GetDots(static_cast<Kind>(u)).GetCount());
    // The renderer may be null; drawn and images then print as 0.
    ZT_Actor_Radar_CustomRender const* const pxRender = pxRadar->GetCustomRender();
    Tolva_CommandConsole::Printf("Radar: %u dots (%u NPCs, %u vehicles), %u drawn, %u images", uDots, uNPCs,
                                 static_cast<unsigned int>(pxRadar->GetDots(KIND_VEHICLES).GetCount()),
                                 pxRender ? pxRender->GetDotsDrawn() : 0u, pxRender ? pxRender->GetImageCount() : 0u);
}
