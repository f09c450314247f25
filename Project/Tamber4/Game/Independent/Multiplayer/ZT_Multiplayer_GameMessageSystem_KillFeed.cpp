// The kill feed's blueprint settings and icons, the kills handed over as
// damage results and attack scores, and the chat box's line-height
// templates.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local
{
namespace
{
constexpr unsigned int kuHUDBlueprintType = 0x000194F7u;
constexpr unsigned int kuHUDTuningBlueprint = 0x259D3E44u;
constexpr unsigned int kuParamKillBoxTime = 0x99C07B87u, kuParamSpamBoxTime = 0x9B8B8032u;
constexpr unsigned int kuItemBlueprintType = 0x818AD146u, kuItemBaseBlueprint = 0xAB2F7F06u;
constexpr unsigned int kuParamItemCategory = 0x982F5D50u, kuParamKillFeedIcon = 0xD6AA2122u;
constexpr unsigned int kuIconHeadshot = 0x83042DC6u, kuIconRival = 0x211ADD2Fu, kuIconVictim = 0x09003D43u,
                       kuIconMelee = 0xA2AC1D67u;
// Both overloads below count these shot locations as a headshot: 10 and 11 match, 9 and 12 do not.
constexpr int kiHeadLocation = 10, kiEyeLocation = 11;
constexpr unsigned int kuMeleeAttack = 1;
// Chat templates: in game (end-game state, otherwise) and in the front end
// (co-operative play, otherwise).
constexpr unsigned int kuTemplateEndGame = 0x187354A1u, kuTemplateInGame = 0xD9920E06u;
constexpr unsigned int kuTemplateFrontEndCoop = 0x0BE5317Bu, kuTemplateFrontEnd = 0xEC500DFBu;

ZT_Multiplayer_Neighbours& KillFeedWorld() { return ZT_Multiplayer_Neighbours::Get(); }

// The caller checks first that the item type exists. The codes AddKillFeedIcon returns are dropped
// here, as the call is made to register the icon with the font system.
void RegisterItemKillFeedIcons()
{
    unsigned int const uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(kuItemBlueprintType);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxItem = Tolva_Blueprint_System::GetBlueprintByIndex(kuItemBlueprintType, u);
        if (!pxItem || !pxItem->IsChildOf(kuItemBlueprintType, kuItemBaseBlueprint, false))
            continue;
        int const iCategory = pxItem->GetParameterAsInt(kuParamItemCategory, 0);
        unsigned int const uIcon = pxItem->GetParameterAsHash(kuParamKillFeedIcon, 0);
        // A blueprint lacking either parameter reads 0 and fails one of these tests, so it is
        // skipped. Categories 2 and 16 pass, 1 and 17 do not.
        if (iCategory >= 2 && iCategory <= 16 && uIcon != 0)
            ZT_Font_System::AddKillFeedIcon(uIcon);
    }
}
} // namespace
} // namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local

void ZT_Multiplayer_GameMessageSystem::InitialiseFromBlueprints()
{
    using namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local;
    if (Tolva_Blueprint_System::TypeExists(kuHUDBlueprintType))
        if (Tolva_Blueprint const* const pxHUD = Tolva_Blueprint_System::GetBlueprintByHashID(kuHUDBlueprintType, kuHUDTuningBlueprint))
        {
            // The current value is passed as the fallback, so on a first run a blueprint without
            // these parameters leaves the kill feed at 8 seconds and the chat box at 10.
            s_fKILLBOX_MSG_TIME_INGAME = pxHUD->GetParameterAsFloat(kuParamKillBoxTime, s_fKILLBOX_MSG_TIME_INGAME);
            s_fSPAMBOX_MSG_TIME_INGAME = pxHUD->GetParameterAsFloat(kuParamSpamBoxTime, s_fSPAMBOX_MSG_TIME_INGAME);
        }
    if (Tolva_Blueprint_System::TypeExists(kuItemBlueprintType))
        RegisterItemKillFeedIcons();
    // These sit outside the type checks, so the four icons are registered even when there are no
    // item blueprints. Until this has run, the getters return kwcNoIcon.
    s_wcHeadshotCode = ZT_Font_System::AddKillFeedIcon(kuIconHeadshot);
    s_wcRivalCode = ZT_Font_System::AddKillFeedIcon(kuIconRival);
    s_wcVictimCode = ZT_Font_System::AddKillFeedIcon(kuIconVictim);
    s_wcMeleeCode = ZT_Font_System::AddKillFeedIcon(kuIconMelee);
}

void ZT_Multiplayer_GameMessageSystem::OnActorKilled(ZT_EntityDamage_ApplyToEntity const& rxResult)
{
    using namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = KillFeedWorld();
    unsigned int uVictim = ZT_EntityDamage::kuNoGuid;
    // A victim that belongs to no player gets no kill-feed line.
    if (!rxWorld.GetPlayerOfEntity(rxResult.m_uVictimGuid, uVictim))
        return;
    unsigned int uKiller = ZT_EntityDamage::kuNoGuid;
    // The source is looked up only when the instigator has no player. When both fail, the guid is
    // set back to none, so nothing a failed lookup may have written is taken for a killer.
    if (!rxWorld.GetPlayerOfEntity(rxResult.m_uInstigatorGuid, uKiller) && !rxWorld.GetPlayerOfEntity(rxResult.m_uSourceGuid, uKiller))
        uKiller = ZT_EntityDamage::kuNoGuid;
    int const iLocation = rxResult.GetShotLocation();
    OnActorKilled(uVictim, uKiller, rxResult.m_uItemHash, rxResult.m_fScoringDistance,
                  rxResult.GetAttackType() == static_cast<int>(kuMeleeAttack), iLocation == kiHeadLocation || iLocation == kiEyeLocation);
}

void ZT_Multiplayer_GameMessageSystem::OnActorKilled(ZT_Message_ApplyAttackScore const& rxMessage)
{
    using namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local;
    unsigned int uVictim = ZT_EntityDamage::kuNoGuid;
    // Only the victim is looked up from an entity. The killer, m_uPlayerInfo, is handed on below
    // as it stands.
    if (!KillFeedWorld().GetPlayerOfEntity(rxMessage.m_uNotableVictim, uVictim))
        return;
    bool bHeadshot = false;
    // The flag stays set once one hit matches: locations 3, 10 and 5 give a headshot. An empty
    // list leaves it false.
    for (auto const& rxHit : rxMessage.m_axHitLocations)
        bHeadshot = bHeadshot || rxHit.first == kiHeadLocation || rxHit.first == kiEyeLocation;
    // The attack type shares the flag word with other bits, so it is masked out and shifted down
    // before it can be compared with kuMeleeAttack.
    unsigned int const uAttackType = (rxMessage.m_usFlags & ZT_AttackFlags::kuAttackTypeMask) >> ZT_AttackFlags::kuAttackTypeShift;
    OnActorKilled(uVictim, rxMessage.m_uPlayerInfo, rxMessage.m_uDamagingItem, rxMessage.m_fDistance, uAttackType == kuMeleeAttack,
                  bHeadshot);
}

unsigned int ZT_Multiplayer_GameMessageSystem::GetChatEntryTemplate(unsigned int uIndex)
{
    using namespace ZT_Multiplayer_GameMessageSystem_KillFeed_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = KillFeedWorld();
    unsigned int uWidget = 0;
    switch (rxWorld.GetChatCoreState())
    {
    case ZT_Multiplayer_Neighbours::CHAT_CORE_IN_GAME:
        uWidget = rxWorld.IsEndGameState() ? kuTemplateEndGame : kuTemplateInGame;
        break;
    case ZT_Multiplayer_Neighbours::CHAT_CORE_FRONT_END:
        uWidget = rxWorld.IsCoop() ? kuTemplateFrontEndCoop : kuTemplateFrontEnd;
        break;
    default:
        return 0;
    }
    SpamMessageEntry const* const pxEntry = GetSpamMessageEntry(uIndex);
    // The heights are one line feed, two line feeds and the entry's text. They start at zero, and
    // since 0 >= 0 would pick template 2, a failed measurement has to return before the
    // comparisons.
    float afHeights[3] = {};
    if (!pxEntry || !rxWorld.MeasureChatTemplate(uWidget, pxEntry->awcText, afHeights))
        return 0;
    // The taller limit is tested first, because text as high as two line feeds also passes the
    // test for one. With heights of 20 and 40, text of 45 gives 2, text of 20 gives 1 and text of
    // 15 gives 0.
    if (afHeights[2] >= afHeights[1])
        return 2;
    return afHeights[2] >= afHeights[0] ? 1u : 0u;
}
