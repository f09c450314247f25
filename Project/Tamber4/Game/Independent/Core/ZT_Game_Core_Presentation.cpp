// The game core's presentation answers: subtitles, ragdoll culling and the
// animation material modifier's hooks.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"

#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Subtitles_Manager.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"

void ZT_Game_Core::UpdateSubtitles() { ZT_Audio_Subtitles_Manager::Update(); }

int ZT_Game_Core::CullObsoleteRagdolls(bool bDestroyNow)
{
    // The local player's actor is never the one chosen; the wrappers'
    // own ranking decides between the others. The loop ends when nothing
    // more can be chosen, so a stuck choice never spins.
    int iRetired = 0;
    while (Tolva_Ragdoll_Wrapper::GetNumberOfWrappers() - Tolva_Ragdoll_Wrapper::GetNumberOfFadingRagdolls() >
           kiMaxRagdollsKeptOnPuppetChange)
    {
        if (!Tolva_Ragdoll_Wrapper::RemoveMostObsoleteRagdoll(bDestroyNow, false, GetPlayerActorGuid()))
            break;
        ++iRetired;
        if (iRetired >= Tolva_Ragdoll_Wrapper::kiMaxWrappers)
            break;
    }
    return iRetired;
}

bool ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(Tolva_Animation const* pxAnimation, unsigned int uFlags,
                                                           Tolva_RGBA& rxColour)
{
    if (s_pfnGhostImageAlbedoModifier && s_pfnGhostImageAlbedoModifier(pxAnimation, uFlags, rxColour))
        return true;
    return s_pfnItemAlbedoModifier && s_pfnItemAlbedoModifier(pxAnimation, uFlags, rxColour);
}

bool ZT_Game_Core::MaterialResponseSelfIlluminationModifier_Callback(Tolva_Animation const* pxAnimation,
                                                                     unsigned int uFlags, float& rfIntensity,
                                                                     Tolva_RGBA& rxColour)
{
    return s_pfnItemSelfIlluminationModifier && s_pfnItemSelfIlluminationModifier(pxAnimation, uFlags, rfIntensity, rxColour);
}
