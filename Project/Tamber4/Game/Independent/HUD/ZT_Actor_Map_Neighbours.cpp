/*
 * Answers the maps' questions by passing each one on to the system that holds the fact, such as
 * the settings, the difficulty, the local player, the tag list or the HUD handler. Callers go
 * through Get(), which picks the installed object or the built-in one, and the virtual calls then
 * let a derived object replace single answers. The installed pointer is the one piece of state
 * kept here; nothing is cached, so an answer follows its system from call to call. Where a player,
 * actor, handler or tracker may be absent, the method tests for it and gives null, false or a
 * fixed number.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"

#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace ZT_Actor_Map_Neighbours_Local
{
namespace
{
// A plain instance of the base class, so Get() has something to return before the first Set().
ZT_Actor_Map_Neighbours g_xBuilt;
// Borrowed: nothing here deletes it, so the object handed to Set() must outlive its installation.
ZT_Actor_Map_Neighbours* g_pxInstalled = nullptr;
}  // namespace
}  // namespace ZT_Actor_Map_Neighbours_Local

// The choice is made on each call. A reference kept across a Set() still names the earlier object,
// so fetch it again rather than store it.
ZT_Actor_Map_Neighbours& ZT_Actor_Map_Neighbours::Get()
{
    using namespace ZT_Actor_Map_Neighbours_Local;
    return g_pxInstalled ? *g_pxInstalled : g_xBuilt;
}

// Replaces without stacking: after Set(&A), Set(&B), Set(nullptr) the built-in object answers, not
// A.
void ZT_Actor_Map_Neighbours::Set(ZT_Actor_Map_Neighbours* pxNeighbours)
{
    ZT_Actor_Map_Neighbours_Local::g_pxInstalled = pxNeighbours;
}

bool ZT_Actor_Map_Neighbours::IsPlayerInInitialLevelArea() const { return ZT_Actor_HUDHandler::IsPlayerInInitialLevelArea(); }
unsigned int ZT_Actor_Map_Neighbours::GetDifficultyHash() const { return ZT_Settings::GetDifficulty().GetDifficultyHashID(); }
bool ZT_Actor_Map_Neighbours::AreEnemyMapDotsEnabled() const
{
    return ZT_Settings::GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_NPC_DOTS);
}

// Goes from player to actor guid to actor. Null therefore has several causes: no player, a player
// without an actor guid, or a guid the lookup does not find. ListNPCs lists nothing in these
// cases.
ZT_ClientEntity_Actor* ZT_Actor_Map_Neighbours::GetLocalPlayerActor() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetActorGuid() != ZT_Player::kuNoGuid ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid())
                                                                      : nullptr;
}

// Looks up by the player's own guid, not the actor's, so it does not depend on the player having
// an actor.
ZT_ClientEntity_PlayerInfo* ZT_Actor_Map_Neighbours::GetLocalPlayerInfo() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
}

// Accepts null, so the result of GetLocalPlayerActor() can be passed in untested.
ZT_ClientEntity_PlayerInfo* ZT_Actor_Map_Neighbours::GetPlayerInfoOfActor(ZT_ClientEntity_Actor const* pxActor) const
{
    return pxActor ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true) : nullptr;
}

bool ZT_Actor_Map_Neighbours::IsTeamBasedMode() const { return ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()); }
bool ZT_Actor_Map_Neighbours::IsSurvivalMode() const { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

bool ZT_Actor_Map_Neighbours::IsObjectiveInTrackedList(unsigned int uObjectiveGuid) const
{
    return ZT_Actor_ObjectiveTracker::IsObjectiveInTrackedList(uObjectiveGuid);
}

unsigned int ZT_Actor_Map_Neighbours::GetMarkerColour(MarkerColour eColour) const
{
    if (eColour == MarkerColour::Default)
        return 0xFFFFFFFFu;
    // Default has already returned, so whatever is not Priority takes the co-op colour; a new
    // enumerator would land there too.
    ZT_ObjectiveTracker_Colour const xColour = eColour == MarkerColour::Priority ? ZT_Actor_ObjectiveTracker::GetPriorityMarkerColour()
                                                                                : ZT_Actor_ObjectiveTracker::GetCoopPriorityColour();
    // The clamp comes before the scaling because a channel above 1 would spill into its
    // neighbour's bits: 1.5 would give 383, which needs nine bits. Adding 0.5 makes the truncating
    // cast round to nearest, so 0.5 becomes 128.
    auto const Byte = [](float f) { return static_cast<unsigned int>((f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f) * 255.0f + 0.5f); };
    // Alpha sits in the top byte. For example alpha 1, red 1, green 0.5, blue 0 packs to
    // 0xFFFF8000.
    return Byte(xColour.fAlpha) << 24 | Byte(xColour.fRed) << 16 | Byte(xColour.fGreen) << 8 | Byte(xColour.fBlue);
}

// The parametric is left unwritten, so a caller may read it only after a true answer.
bool ZT_Actor_Map_Neighbours::GetIncapacitationParametric(ZT_ClientEntity_Actor const&, float&) const { return false; }
void ZT_Actor_Map_Neighbours::SetBuddyIncapacitationParametric(float) {}

bool ZT_Actor_Map_Neighbours::HasObjectiveTracker() const { return ZT_Actor_HUDHandler::GetLive() != nullptr; }

ZT_Actor_ObjectiveTracker const* ZT_Actor_Map_Neighbours::GetObjectiveTracker() const
{
    ZT_Actor_HUDHandler const* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? pxHandler->GetObjectiveTracker() : nullptr;
}

unsigned int ZT_Actor_Map_Neighbours::GetTrackerMarkerInRange() const
{
    ZT_Actor_ObjectiveTracker const* const pxTracker = GetObjectiveTracker();
    // Having no tracker gives the same 999 as having no marker in range, so callers need one test
    // for both.
    return pxTracker ? pxTracker->GetNearbyMarkerGuid() : 999u;
}

// The last argument of IsMarkerPriority picks whose priority is asked: true here for the local
// player, false in the co-op partner's version. The two methods are otherwise the same.
bool ZT_Actor_Map_Neighbours::IsMarkerPriorityForLocalPlayer(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const
{
    ZT_Actor_ObjectiveTracker const* const pxTracker = GetObjectiveTracker();
    return pxTracker && pxTracker->IsMarkerPriority(uObjective, uMarker, uCategory, true);
}

bool ZT_Actor_Map_Neighbours::IsMarkerPriorityForCoopPartner(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const
{
    ZT_Actor_ObjectiveTracker const* const pxTracker = GetObjectiveTracker();
    return pxTracker && pxTracker->IsMarkerPriority(uObjective, uMarker, uCategory, false);
}

// Takes x and z of the orientation's third column, as ListNPCs does for a dot's direction.
// Dropping y leaves the vector unnormalised: for a pure rotation pitched up by 60 degrees its
// length is 0.5.
Tolva_Vector_2 ZT_Actor_Map_Neighbours::GetVehicleAimDirection(ZT_ClientEntity_Vehicle const& rxVehicle) const
{
    Tolva_Matrix_3x3 const& rxOri = rxVehicle.GetCurrentOrientation();
    return Tolva_Vector_2(rxOri(0, 2), rxOri(2, 2));
}

bool ZT_Actor_Map_Neighbours::IsHeavyWeaponCarrier(ZT_ClientEntity_PhysicalObject const&) const { return false; }
float ZT_Actor_Map_Neighbours::GetSnuffBoxIconAlpha(ZT_ClientEntity_SnuffBox const&) const { return 1.0f; }
// The environment tags the map shows: kind 3 in state 0 of the tags' list.
namespace
{
// The one filter for both tag methods, so they agree on which tags count. Null entries are let
// through to a null result, and the cast can also yield null, so callers test the pointer.
ZT_Tag_Environment const* AsShownEnvironmentTag(ZT_Tag const* pxTag)
{
    if (!pxTag || pxTag->GetKind() != ZT_Tag::kuKindEnvironment || pxTag->GetState() != ZT_Tag::ZT_TAG_STATE_INITIALISE)
        return nullptr;
    return dynamic_cast<ZT_Tag_Environment const*>(pxTag);
}
} // namespace

// The index counts shown tags, not list positions. Each call walks from the head, so a caller
// counts up from 0 until false, and the list must not change in between. The outputs are written
// only on true.
bool ZT_Actor_Map_Neighbours::GetEnvironmentTag(unsigned int uIndex, unsigned int& ruTargetGuid, Tolva_Vector_3& rxPosition) const
{
    unsigned int uSeen = 0;
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
    {
        ZT_Tag_Environment const* const pxEnvironment = AsShownEnvironmentTag(pxTag);
        // The null test must come first, as it keeps skipped tags from advancing the count. With
        // shown A, another kind, shown B and index 1: A compares 0 and moves on, the second is not
        // counted, B compares 1 and matches.
        if (!pxEnvironment || uSeen++ != uIndex)
            continue;
        ruTargetGuid = pxEnvironment->GetTargetGuid();
        rxPosition = pxEnvironment->GetPosition();
        return true;
    }
    return false;
}

bool ZT_Actor_Map_Neighbours::HasEnvironmentTag(unsigned int uTargetGuid) const
{
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
        if (ZT_Tag_Environment const* const pxEnvironment = AsShownEnvironmentTag(pxTag); pxEnvironment && pxEnvironment->GetTargetGuid() == uTargetGuid)
            return true;
    return false;
}
Kovo_Sound_Registry const* ZT_Actor_Map_Neighbours::GetSoundRegistry() const { return Kovo_System::GetSoundRegistry(); }

bool ZT_Actor_Map_Neighbours::IsRadarEnabled() const { return ZT_Actor_HUDHandler::IsRadarEnabled(); }
bool ZT_Actor_Map_Neighbours::IsRenderSystemEnabled(unsigned int uSwitch) const
{
    // The range test comes first so that an out-of-range switch answers false without reaching the
    // renderer.
    return uSwitch < Tolva_Render::kuSystemSwitches && Tolva_Render::IsSystemEnabled(uSwitch);
}
Tolva_Matrix_3x3 ZT_Actor_Map_Neighbours::GetNorthOrientation() const { return Tolva_ProceduralSky::GetNorthOrient(); }
unsigned int ZT_Actor_Map_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
bool ZT_Actor_Map_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }
bool ZT_Actor_Map_Neighbours::IsCoop() const { return ZT_Settings::IsCoop(); }
bool ZT_Actor_Map_Neighbours::GetLastKnownPosition(ZT_ClientEntity_PlayerInfo const&, LKP&) const { return false; }
Tolva_Blueprint const* ZT_Actor_Map_Neighbours::FindBlueprint(unsigned int uType, unsigned int uHash) const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uType, uHash);
}
unsigned int ZT_Actor_Map_Neighbours::GetRadarTextureHash() const
{
    // Index 0 is a valid texture, hence the test against 0 and not for non-zero. The fallback map
    // hash is not looked up here, so GetTextureIndex() on the result may still give -1.
    return Tolva_Texture_Management::FindTexture(ZT_Settings::s_xBaseLevelRadarTextureHashID) >= 0 ? ZT_Settings::s_xBaseLevelRadarTextureHashID
                                                                                                 : ZT_Settings::s_xBaseLevelMapHashID;
}
int ZT_Actor_Map_Neighbours::GetTextureIndex(unsigned int uHash) const { return Tolva_Texture_Management::FindTexture(uHash); }

bool ZT_Actor_Map_Neighbours::IsRadarPageOpen() const { return ZT_FrontEnd_InGame::IsHUDOpen(false, false); }
float ZT_Actor_Map_Neighbours::GetRadarAlphaOverride() const
{
    return ZT_Levels_BP_Wrapper(ZT_Settings::GetBaseMissionHashID()).GetRadarAlphaOverride();
}
bool ZT_Actor_Map_Neighbours::IsInnerRangeShown() const
{
    return ZT_Settings::GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_RADAR_INNER_RANGE);
}
void ZT_Actor_Map_Neighbours::PlaySound(unsigned int uEventHash)
{
    // An unknown hash plays nothing and reports nothing.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEventHash))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, 999u, 1.0f);
}

unsigned int ZT_Actor_Map_Neighbours::GetContainerKind(ZT_ClientEntity_Container const& rxContainer) const
{
    return rxContainer.GetContainerType();
}

bool ZT_Actor_Map_Neighbours::IsTaggedExplosive(ZT_ClientEntity_Container const& rxContainer) const { return rxContainer.IsTagged(); }

// The HUD handler's AI flags, the local player's threat and the LKP
// triangulation the HUD handler publishes.
bool ZT_Actor_Map_Neighbours::IsAIAlert() const { return ZT_Actor_HUDEventDisplays::IsAIAlert(); }
bool ZT_Actor_Map_Neighbours::IsAIAttacking() const { return ZT_Actor_HUDEventDisplays::IsAIAttacking(); }

bool ZT_Actor_Map_Neighbours::HasAITriangulatedPlayer() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetLastKnownPositionState() == 3;
}

// Any non-zero state counts, so state 3 makes both this and HasAITriangulatedPlayer() true, while
// state 1 makes only this one true. To tell them apart, ask the other first.
bool ZT_Actor_Map_Neighbours::IsAITriangulatingPlayer() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetLastKnownPositionState() != 0;
}

unsigned int ZT_Actor_Map_Neighbours::GetGeneralThreatState() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return 4;
    int const iState = pxPlayer->AIThreat_GetGeneralState();
    // Negative states become 0; a bare cast would turn -1 into 4294967295. There is no upper limit
    // here.
    return iState < 0 ? 0u : static_cast<unsigned int>(iState);
}

float ZT_Actor_Map_Neighbours::GetLKPTriangulationValue() const { return ZT_HUD_ConsoleStatics::s_fLKPTriangulationValue; }
