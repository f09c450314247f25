/*
 * Runs the radar as a specialised map: a single live instance, held in s_pxRadar, is set up from
 * blueprints, stepped by Update and drawn by Render. SetDefaultDisplayParameters picks by game
 * mode which kinds of dot are listed. Update eases the ranges, lays a world window round the
 * player, has the base map place the lists and then sets the edge indicators and the fixed dots.
 * Render relies on those results, so Update has to come first. Drawing goes through the custom
 * renderer or through page widgets, and static parametrics, also exposed as console variables,
 * carry angles and fades.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_NPCListing.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ZT_Actor_Radar_Local
{
namespace
{
using RadarNeighbours = ZT_Actor_Map_Neighbours;

// Added to the radar's range for the validity check, so that entities a little beyond the rim are
// still accepted.
constexpr float kfCheckMargin = 10.0f;
// A sound's circle reaches its full radius at this age; UpdatePlayerSoundsIconSizes scales it up
// linearly until then.
constexpr float kfSoundGrowTime = 0.4f;
// How long CheckIsAIAttacking goes on answering true after the last attack it saw.
constexpr float kfAttackLatch = 3.0f;
// The same number FindAppropriatePlayerIcon gives an untagged player in adversarial modes without
// teams; ShouldRenderDotIn uses it to recognise such dots.
constexpr unsigned int kuThreatIcon = 370;
constexpr unsigned int kuRelocationIcon = 483;
// The team assumed when there is no player info. It equals neither 0 nor 1, the values the edge
// icons compare m_eTeam with.
constexpr unsigned int kuTeamRadar = 2;

unsigned int RadarHUDType()
{
    // The name is hashed once, on the first call, and the stored result is returned from then on.
    static unsigned int const s_uHash = Tolva_GetHashID("HUD");
    return s_uHash;
}

bool IsRadarTagged(ZT_ClientEntity_PhysicalObject const& rxObject)
{
    return rxObject.HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
}

float RadarDistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    // Stays squared to save the root, so it must be compared with a squared limit such as
    // s_fRadarRenderCheckRangeSquared.
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

float RadarYaw(Tolva_Matrix_3x3 const& rxOri)
{
    // Column 2 is the forward axis, and its x and z parts give the heading: (0, 1) gives 0 and (1,
    // 0) a quarter turn. A forward axis pointing straight up or down has no heading and gives 0.
    float const fX = rxOri(0, 2), fZ = rxOri(2, 2);
    return fX == 0.0f && fZ == 0.0f ? 0.0f : std::atan2(fX, fZ);
}

bool IsRadarImageOrGroup(Tolva_GUIMenu_Root const* pxElement)
{
    return pxElement && (pxElement->GetType() == Tolva_GUIMenu_Element_Image::kuType ||
                         pxElement->GetType() == Tolva_GUIMenu_Widget_Group::kuType);
}

Tolva_GUIMenu_Element_Base* RadarPageElement(unsigned int uWidget)
{
    // The element comes back as its base type. Callers that need an image or a group have to check
    // GetType before casting.
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget),
                                                 static_cast<GUIMENU_ID>(ZT_Actor_Radar::kuGUIPage));
}

// Commands.
bool RadarCmd_Initialise(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Initialises the radar");
        return true;
    }
    // Running this with a radar already live replaces it, because Initialise deletes the old
    // instance first.
    return ZT_Actor_Radar::Initialise();
}
bool RadarCmd_Shutdown(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Shuts down the radar");
        return true;
    }
    // Shutdown's own result is dropped, so the command also reports success when there was no
    // radar.
    ZT_Actor_Radar::Shutdown();
    return true;
}
bool RadarCanRun()
{
    // The live instance is tested first, which lets the update and render commands use GetLive()
    // after the && without a check of their own.
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    return ZT_Actor_Radar::GetLive() && rxN.IsRadarEnabled() && rxN.IsRenderSystemEnabled(ZT_Actor_Radar::kuRenderSwitchA) &&
           rxN.IsRenderSystemEnabled(ZT_Actor_Radar::kuRenderSwitchB);
}
bool RadarCmd_UpdateRadar(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Renders the Update");
        return true;
    }
    return RadarCanRun() && ZT_Actor_Radar::GetLive()->Update();
}
bool RadarCmd_RenderRadar(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Renders the Radar");
        return true;
    }
    return RadarCanRun() && ZT_Actor_Radar::GetLive()->Render();
}
bool RadarCmd_InnerRangeRatio(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints the proportion of the radar covered by the inner range");
        return true;
    }
    ZT_Actor_Radar const* const pxRadar = ZT_Actor_Radar::GetLive();
    if (!pxRadar)
        return false;
    // The cast matches what %f expects of a variadic argument. An inner range of 10 in a range of
    // 100 prints 0.100000.
    Tolva_CommandConsole::Printf(L"%f", static_cast<double>(pxRadar->GetInnerRange() / pxRadar->GetRange()));
    return true;
}
bool RadarCmd_UsingCustomRadarRender(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints true if we are using the custom rendering for the radar");
        return true;
    }
    ZT_Actor_Radar const* const pxRadar = ZT_Actor_Radar::GetLive();
    // Without a live radar this prints 0 and still succeeds, unlike the ratio command, which has
    // nothing to print and fails.
    Tolva_CommandConsole::Printf(L"%d", pxRadar && pxRadar->IsUsingCustomRendering() ? 1 : 0);
    return true;
}

// Pairs a console name with its handler. AddCmdsAndVars and RemoveCmdsAndVars both walk the table
// of these, so a new command needs just one entry.
struct RadarCommandName
{
    wchar_t const* m_wszName;
    bool (*m_pfnCommand)(bool);
};
constexpr RadarCommandName kaxRadarCommands[] = {
    {L"ZT.HUD.Radar.Initialise", &RadarCmd_Initialise},
    {L"ZT.HUD.Radar.Shutdown", &RadarCmd_Shutdown},
    {L"ZT.HUD.Radar.UpdateRadar", &RadarCmd_UpdateRadar},
    {L"ZT.HUD.Radar.RenderRadar", &RadarCmd_RenderRadar},
    {L"ZT.HUD.Radar.InnerRangeRatio", &RadarCmd_InnerRangeRatio},
    {L"ZT.HUD.Radar.UsingCustomRadarRender", &RadarCmd_UsingCustomRadarRender},
};
// The order must match apfVariables in AddCmdsAndVars, which pairs a name with a variable by index
// alone.
constexpr wchar_t const* kawszRadarVariables[] = {
    L"ZT.HUD.Radar.NorthParametric",
    L"ZT.HUD.Radar.PlayerOriParametric",
    L"ZT.HUD.Radar.DotFadeParametric",
    L"ZT.HUD.Radar.EdgeAngleParametric",
    L"ZT.HUD.Radar.PlayerLKPLineRotationParametric",
    L"ZT.HUD.Radar.PlayerLKPLineScaling",
    L"ZT.HUD.Radar.InnerRange",
};
}  // namespace
}  // namespace ZT_Actor_Radar_Local

using namespace ZT_Actor_Radar_Local;

// -- Life cycle ---------------------------------------------------------------------------

ZT_Actor_Radar::ZT_Actor_Radar()
{
    m_eGUIPage = kuGUIPage;
}

ZT_Actor_Radar::~ZT_Actor_Radar()
{
    // The radar owns these three dots itself, outside the base map's lists, and therefore releases
    // them here.
    DestroyDot(m_pxLKPDot);
    DestroyDot(m_pxCoopLKPDot);
    DestroyDot(m_pxAMPRelocationDot);
    delete m_pxCustomRender;
    // The NPC dots live in the pool: the vector forgets them before it goes.
    m_xNPCDots.Clear();
    // The static pointer is cleared only if it refers to this instance, so that destroying another
    // one leaves the live radar reachable.
    if (s_pxRadar == this)
        s_pxRadar = nullptr;
}

bool ZT_Actor_Radar::Initialise()
{
    // The destructor clears s_pxRadar, and deleting null does nothing, so this line serves the
    // first call and a restart alike.
    delete s_pxRadar;
    s_pxRadar = new ZT_Actor_Radar();
    // s_pxRadar is already set at this point, so code called during the set-up can reach the new
    // radar through GetLive.
    s_pxRadar->Initialise_Internal();
    return true;
}

bool ZT_Actor_Radar::Shutdown()
{
    if (!s_pxRadar)
        return false;
    delete s_pxRadar;
    s_pxRadar = nullptr;
    return true;
}

void ZT_Actor_Radar::TriggerLKPZoomAnimation()
{
    // The animation belongs to the custom renderer; with page widgets the call has no effect.
    if (s_pxRadar && s_pxRadar->m_pxCustomRender)
        s_pxRadar->m_pxCustomRender->TriggerLKPZoomAnimation();
}

void ZT_Actor_Radar::AddCmdsAndVars()
{
    for (RadarCommandName const& rxCommand : kaxRadarCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.m_wszName, rxCommand.m_pfnCommand);
    // Entry by entry the partners of kawszRadarVariables. The loop is bounded by the number of
    // names, so a name added without a pointer would read past the end of this array.
    float* const apfVariables[] = {&s_fNorthParametric,          &s_fPlayerActorOrientationParametric, &s_fDotFadeParametric,
                                   &s_fEdgeAngleParametric,      &s_fLKPLineRotationParametric,        &s_fLKPLineScaling,
                                   &s_fInnerRangeParametric};
    for (unsigned int u = 0; u < sizeof(kawszRadarVariables) / sizeof(kawszRadarVariables[0]); ++u)
        Tolva_CommandConsole::AddVar(kawszRadarVariables[u], apfVariables[u], 0.0f, 1.0f);
    ZT_Actor_Radar_CustomRender::AddCmdsAndVars();
}

void ZT_Actor_Radar::RemoveCmdsAndVars()
{
    // The existence tests let this run when nothing was registered, or a second time.
    for (RadarCommandName const& rxCommand : kaxRadarCommands)
        if (Tolva_CommandConsole::CmdExists(rxCommand.m_wszName))
            Tolva_CommandConsole::RemoveCmd(rxCommand.m_wszName);
    for (wchar_t const* wszName : kawszRadarVariables)
        if (Tolva_CommandConsole::VarExists(wszName))
            Tolva_CommandConsole::RemoveVar(wszName);
    ZT_Actor_Radar_CustomRender::RemoveCmdsAndVars();
}

void ZT_Actor_Radar::Test_Reset()
{
    delete s_pxRadar;
    s_pxRadar = nullptr;
    // At 0 no distance passes the strict comparison in the validity checks, so only tagged NPCs
    // and vehicles are accepted until UpdateRadarBounds sets a real limit.
    s_fRadarRenderCheckRangeSquared = 0.0f;
    s_fNorthParametric = s_fPlayerActorOrientationParametric = s_fDotFadeParametric = 0.0f;
    s_fEdgeAngleParametric = s_fLKPLineRotationParametric = s_fInnerRangeParametric = 0.0f;
    // Line scaling goes back to 1, while the other parametrics go back to 0.
    s_fLKPLineScaling = 1.0f;
}

void ZT_Actor_Radar::Initialise_Internal()
{
    ZT_Actor_Map::Initialise_Internal();
    m_pxRootElement = RadarPageElement(kuRootWidget);
    Tolva_GUIMenu_Element_Base* const pxMapImage = RadarPageElement(kuMapImageWidget);
    // An element of another type leaves the pointer null; then no texture is set and
    // RenderMapBackground draws nothing.
    m_pxMapImageElement = pxMapImage && pxMapImage->GetType() == Tolva_GUIMenu_Element_Image::kuType
                              ? static_cast<Tolva_GUIMenu_Element_Image*>(pxMapImage)
                              : nullptr;
    m_pxVisibilityElement = RadarPageElement(kuVisibilityWidget);
    unsigned int const uTexture = RadarNeighbours::Get().GetRadarTextureHash();
    if (m_pxMapImageElement)
        m_pxMapImageElement->SetTexture(RadarNeighbours::Get().GetTextureIndex(uTexture));
    // The ranges are read before the custom renderer is made, so they are in place when it is
    // handed this radar.
    ReadBlueprints();
    if (m_bUseCustomRendering)
    {
        // Deleting the earlier renderer first keeps a repeated initialisation from leaking it.
        delete m_pxCustomRender;
        m_pxCustomRender = new ZT_Actor_Radar_CustomRender(this);
        m_pxCustomRender->Initialise_Internal(uTexture);
    }
}

void ZT_Actor_Radar::ReadBlueprints()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    bool const bAMP = ZT_GameMode::IsAdversarialMP(rxN.GetGameMode());
    // If the blueprint is not found, the whole block is skipped and the ranges keep the values
    // they already have.
    if (Tolva_Blueprint const* const pxRadar = rxN.FindBlueprint(RadarHUDType(), bAMP ? kuBlueprintRadarAMP : kuBlueprintRadar))
    {
        // Ranges divide the parametrics: none below a metre.
        m_fAlertRange = std::max(pxRadar->GetParameterAsFloat(0x52AC6DF0u, 150.0f), kfMinRange);
        m_fNormalRange = std::max(pxRadar->GetParameterAsFloat(0x52AC6EDEu, 100.0f), kfMinRange);
        m_fMinInnerRange = std::max(pxRadar->GetParameterAsFloat(0x8166018Eu, 10.0f), kfMinRange);
        m_fRangeBlendTime = pxRadar->GetParameterAsFloat(0xA678126Au, 1.0f);
        float const fDistance = pxRadar->GetParameterAsFloat(0xC24019ABu, 30.0f);
        m_fUnreadDistanceSquared = fDistance * fDistance;
        m_fUnreadNormalRange = m_fNormalRange;
        // Value and blend target are set together. StepBlend then sees no change of target and
        // starts at the normal range without easing, unless the AI is already alert.
        m_fRange = m_xRangeBlend.m_fTarget = m_fNormalRange;
        m_fInnerRange = m_xInnerBlend.m_fTarget = m_fMinInnerRange;
    }
    // These four values are the world corners covered by the map texture. Left at their default of
    // 0 they coincide, a case WorldSpaceToTextureSpace handles by returning the position
    // unchanged.
    if (Tolva_Blueprint const* const pxMission = rxN.FindBlueprint(RadarHUDType(), ZT_Settings::GetBaseMissionHashID()))
    {
        m_afUnreadMission[0] = pxMission->GetParameterAsFloat(0x47903EA6u, 0.0f);
        m_afUnreadMission[1] = pxMission->GetParameterAsFloat(0x47903EA7u, 0.0f);
        m_xTextureWorldMin = Tolva_Vector_2(pxMission->GetParameterAsFloat(0xADD6100Au, 0.0f),
                                            pxMission->GetParameterAsFloat(0xADD6100Bu, 0.0f));
        m_xTextureWorldMax = Tolva_Vector_2(pxMission->GetParameterAsFloat(0x817A50BFu, 0.0f),
                                            pxMission->GetParameterAsFloat(0x817A50C0u, 0.0f));
    }
}

void ZT_Actor_Radar::ResetDots()
{
    ZT_Actor_Map::ResetDots();
    // The vector points into the pool, so it is emptied before the pool's slots are offered again.
    m_xNPCDots.Clear();
    m_uNPCDotPoolUsed = 0;
    for (unsigned int u = 0; u < KIND_COUNT; ++u)
        m_abEdgeIndicators[u] = m_abEdgeFixed[u] = false;
    // Only the show flags are lowered. The dots themselves stay allocated until they are replaced
    // or the radar is destroyed.
    m_bShowLKPDot = m_bShowAMPRelocationDot = m_bShowCoopLKPDot = false;
}

void ZT_Actor_Radar::SetDefaultDisplayParameters()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    m_eTeam = static_cast<ZT_TEAM>(pxInfo ? pxInfo->GetMultiplayerTeam() : kuTeamRadar);
    unsigned int const uMode = rxN.GetGameMode();
    bool const bSinglePlayer = rxN.IsSinglePlayer();
    bool const bCoop = rxN.IsCoop();
    // Switches on one kind in a single step: raises its show flag, builds its list and records
    // whether it gets edge indicators and whether these keep a fixed orientation. Kinds not passed
    // through here keep the false values from ResetDots.
    auto const Enable = [this](Kind eKind, bool& rbShow, void (ZT_Actor_Map::*pfnBuild)(), bool bEdge, bool bFixed) {
        rbShow = true;
        (this->*pfnBuild)();
        m_abEdgeIndicators[eKind] = bEdge;
        m_abEdgeFixed[eKind] = bFixed;
    };
    Enable(KIND_TRAPS, m_bShowTraps, &ZT_Actor_Map::BuildTrapList, false, false);
    Enable(KIND_AMMO_CRATES, m_bShowAmmoCrates, &ZT_Actor_Map::BuildAmmoCrateList, false, false);
    Enable(KIND_CONTAINERS, m_bShowContainers, &ZT_Actor_Map::BuildContainerDotList, false, false);
    // These three modes show objectives, NPCs, vehicles and the player's last known position; the
    // other modes get the relocation dot in their place.
    if (uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_OVERWATCH || uMode == GAMEMODE_CAMPAIGN)
    {
        Enable(KIND_OBJECTIVES, m_bShowObjectives, &ZT_Actor_Map::BuildObjectivesList, true, true);
        // NPC dots come from this class's own pool and not from a base map builder, so they are
        // switched on by hand.
        m_bShowNPCs = true;
        UpdateNPCList();
        Enable(KIND_HEIGHT_DIFFERENCE, m_bShowHeightDifference, &ZT_Actor_Map::BuildHeightDifferenceList, false, false);
        Enable(KIND_VEHICLES, m_bShowVehicles, &ZT_Actor_Map::BuildVehicleList, false, false);
        Enable(KIND_SOUND_MASKERS, m_bShowSoundMaskers, &ZT_Actor_Map::BuildSoundMaskerList, false, false);
        m_bShowLKPDot = true;
        CreateLKPDot(LocalLKPIcon(), false);
        Enable(KIND_ENVIRONMENT_TAGS, m_bShowEnvironmentTags, &ZT_Actor_Map::BuildEnvironmentTagList, false, false);
        if (uMode == GAMEMODE_SURVIVAL)
            Enable(KIND_COMMAND_POSTS, m_bShowCommandPosts, &ZT_Actor_Map::BuildCommandPostDotList, false, false);
    }
    else
    {
        m_bShowAMPRelocationDot = true;
        CreateAMPRelocationDot();
    }
    // Other players are listed in any mode that is not single player, and in co-op. Their edge
    // indicators are on but not fixed in orientation.
    if (!bSinglePlayer || bCoop)
        Enable(KIND_PLAYERS, m_bShowPlayers, &ZT_Actor_Map::BuildPlayerList, true, false);
    if (uMode == GAMEMODE_SURVIVAL || !bSinglePlayer)
        Enable(KIND_OVERWATCH, m_bShowOverwatch, &ZT_Actor_Map::BuildOverwatchList, false, false);
    if (bCoop)
    {
        m_bShowCoopLKPDot = true;
        CreateLKPDot(m_bUseCustomRendering ? 399u : 258u, true);
    }
    if (uMode == GAMEMODE_SURVIVAL)
    {
        Enable(KIND_HEAVY_UNITS, m_bShowHeavyUnits, &ZT_Actor_Map::BuildHeavyUnitList, false, false);
        Enable(KIND_KILL_ZONES, m_bShowKillZones, &ZT_Actor_Map::BuildKillZoneList, false, false);
    }
    if (uMode == GAMEMODE_SNUFF_BOX)
        Enable(KIND_SNUFF_BOXES, m_bShowSnuffBoxes, &ZT_Actor_Map::BuildSnuffBoxList, true, true);
    if (ZT_GameMode::IsFlagBased(uMode))
    {
        // Flags and their bases share the one show flag m_bShowFlags but have separate lists and
        // edge settings.
        Enable(KIND_FLAGS, m_bShowFlags, &ZT_Actor_Map::BuildFlagDotList, true, true);
        Enable(KIND_FLAG_BASES, m_bShowFlags, &ZT_Actor_Map::BuildFlagBaseDotList, true, true);
    }
}

bool ZT_Actor_Radar::AreEdgeIndicatorsShown(Kind eKind) const { return m_abEdgeIndicators[eKind]; }

// -- NPC pool -----------------------------------------------------------------------------

void ZT_Actor_Radar::UpdateNPCList()
{
    // With no local player the present list is kept rather than emptied.
    if (!RadarNeighbours::Get().GetLocalPlayerActor())
        return;
    // Clearing comes before the count goes back to 0, since AllocateNPCMapDot will build new dots
    // over the slots the vector still points to.
    m_xNPCDots.Clear();
    m_uNPCDotPoolUsed = 0;
    ListNPCs(*this);
}

ZT_MapDot* ZT_Actor_Radar::AllocateNPCMapDot()
{
    // A full pool gives null, so callers have to check. A dot handed out stays valid until the
    // next UpdateNPCList or ResetDots.
    if (m_uNPCDotPoolUsed >= kuNPCDotCapacity)
        return nullptr;
    // Made in its place (a copy of a temporary would go through the stack).
    return ::new (&m_axNPCDotPool[m_uNPCDotPoolUsed++]) ZT_MapDot();
}

// -- Validity -----------------------------------------------------------------------------

// The flags first; the position is read only for an entity they let through.
Tolva_Vector_3 const* ZT_Actor_Radar::FindValidNPCPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const
{
    // Only a living, active AI actor that is neither in a vehicle nor hidden gets through; an AI
    // in a vehicle gets no dot of its own here.
    if (!pxActor || !pxActor->IsEntityActive() || !pxActor->IsAIActor() || pxActor->GetHealth() <= 0.0f ||
        pxActor->GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle || RadarNeighbours::Get().IsHidden(*pxActor))
        return nullptr;
    Tolva_Vector_3 const& rxPosition = pxActor->GetCurrentPosition();
    // A tag lifts the distance limit. With a range of 100 the limit is 110 squared, or 12100: an
    // NPC at 105 (11025) passes, while one at 112 (12544) needs a tag.
    return IsRadarTagged(*pxActor) || RadarDistanceSq(rxPosition, rxPlayer) < s_fRadarRenderCheckRangeSquared ? &rxPosition : nullptr;
}

Tolva_Vector_3 const* ZT_Actor_Radar::FindValidVehiclePosition(ZT_ClientEntity_Vehicle const* pxVehicle,
                                                               Tolva_Vector_3 const& rxPlayer) const
{
    // Same pattern as for NPCs: the cheap flags come first, then a tag or the distance decides. A
    // destroyed vehicle is refused even when tagged.
    if (!pxVehicle || !pxVehicle->IsEntityActive() || pxVehicle->IsDestroyed())
        return nullptr;
    Tolva_Vector_3 const& rxPosition = pxVehicle->GetCurrentPosition();
    return IsRadarTagged(*pxVehicle) || RadarDistanceSq(rxPosition, rxPlayer) < s_fRadarRenderCheckRangeSquared ? &rxPosition : nullptr;
}

bool ZT_Actor_Radar::IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const
{
    return FindValidNPCPosition(pxActor, rxPlayer) != nullptr;
}

bool ZT_Actor_Radar::IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const& rxPlayer) const
{
    return FindValidVehiclePosition(pxVehicle, rxPlayer) != nullptr;
}

bool ZT_Actor_Radar::IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    // The local player is left out, since the radar is centred on that actor.
    if (!pxActor || pxActor == rxN.GetLocalPlayerActor() || !pxActor->IsEntityActive() || pxActor->GetHealth() <= 0.0f)
        return false;
    unsigned int const uMode = rxN.GetGameMode();
    // Outside adversarial modes, any other living player is shown at any distance.
    if (!ZT_GameMode::IsAdversarialMP(uMode))
        return pxActor->IsPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetPlayerInfoOfActor(pxActor);
    if (!pxInfo)
        return false;
    // An opponent gives himself away by being tagged or by firing loudly.
    bool const bSeen = IsRadarTagged(*pxActor) || rxN.IsFiringLoudly(*pxActor);
    if (ZT_GameMode::IsTeamBased(uMode))
    {
        // Team mates are shown without further conditions. Opponents need the threat display to be
        // on and must be seen, or the radar must be pinging.
        if (pxInfo->GetMultiplayerTeam() == static_cast<unsigned int>(m_eTeam))
            return true;
        return rxN.AreRadarThreatsShown() && (bSeen || rxN.IsRadarPinging());
    }
    // Without teams a ping reveals nobody: only a tag or loud fire counts.
    return rxN.AreRadarThreatsShown() && bSeen;
}

// -- Icons --------------------------------------------------------------------------------

unsigned int ZT_Actor_Radar::FindAppropriateMissionIcon(int iState) { return iState == 2 ? 233u : iState == 1 ? 232u : 234u; }

unsigned int ZT_Actor_Radar::FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const* pxDot)
{
    // For page widgets, a dot with a custom texture of its own gets icon 0; the others get 245 if
    // secondary and 244 if not.
    if (!m_bUseCustomRendering)
        return pxDot && pxDot->m_uCustomTexture != 0 ? 0u : bSecondary ? 245u : 244u;
    // The icons run in threes: plain, local priority, co-op priority. A secondary objective the
    // local player has chosen gives 388. UpdateEdgeIndicatorIcon switches on these same numbers,
    // so the two must change together.
    bool const bLocal = pxDot && pxDot->m_bLocalPlayerPriority;
    bool const bCoop = pxDot && pxDot->m_bCoopPartnerPriority;
    if (bAlternate)
        return bLocal ? 391u : bCoop ? 392u : 390u;
    if (bSecondary)
        return bLocal ? 388u : bCoop ? 389u : 387u;
    return bLocal ? 385u : bCoop ? 386u : 384u;
}

unsigned int ZT_Actor_Radar::FindAppropriateNPCIcon(ZT_ClientEntity_Actor const* pxActor)
{
    if (!pxActor)
        return 0;
    unsigned int const uStatus = RadarNeighbours::Get().GetStatusBits(*pxActor);
    // Either of the two status bits is enough to count as aware.
    bool const bAware = (uStatus & 0x20u) != 0 || (uStatus & 0x100000u) != 0;
    bool const bAllied = pxActor->GetAllegianceID() == kuAlliedAllegiance;
    if (!m_bUseCustomRendering)
        return bAllied ? 238u : pxActor->IsInCombat() ? 242u : bAware ? 241u : 240u;
    // The strongest state wins, in the order allied, in combat, aware. These numbers are for
    // tagged actors and the untagged icon is the next one up: an untagged NPC in combat gives 358
    // + 1 = 359.
    unsigned int const uIcon = bAllied                ? 361u
                               : pxActor->IsInCombat() ? 358u
                               : bAware || pxActor->GetAlertState() == 2 ? 356u
                                                                         : 354u;
    return uIcon + (IsRadarTagged(*pxActor) ? 0u : 1u);
}

unsigned int ZT_Actor_Radar::FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const& rxVehicle)
{
    if (!m_bUseCustomRendering)
        return 246;
    unsigned int uIcon = 0;
    switch (rxVehicle.GetVehicleType())
    {
    // Several vehicle types share an icon. The base numbers fill 405 to 411, seven in a row, which
    // is why the alert and combat versions can follow at +7 and +14 without overlapping.
    case 0: case 10: case 13: uIcon = 410; break;
    case 2: case 3: case 11: uIcon = 405; break;
    case 4: uIcon = 409; break;
    case 7: uIcon = 406; break;
    case 8: uIcon = 408; break;
    case 9: uIcon = 411; break;
    case 12: uIcon = 407; break;
    // This type returns directly, so its icon doesn't change with alert or combat.
    case 1: return 482;
    default: return 0;
    }
    // Combat is tested before alert. A vehicle of type 4 shows 409 when calm, 416 when alerted and
    // 423 in combat.
    if (rxVehicle.IsInCombat())
        return uIcon + 14u;
    return rxVehicle.GetCurrentAlertState() || rxVehicle.IsRoused() ? uIcon + 7u : uIcon;
}

unsigned int ZT_Actor_Radar::FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor)
{
    unsigned int const uMode = RadarNeighbours::Get().GetGameMode();
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(uMode);
    bool const bTeams = bAdversarial && ZT_GameMode::IsTeamBased(uMode);
    // A missing player info falls back to team 2, which the icon choices below treat as "not team
    // 1" or "not team 0".
    unsigned int const uTeam = pxInfo ? pxInfo->GetMultiplayerTeam() : kuTeamRadar;
    bool const bTagged = pxActor && IsRadarTagged(*pxActor);
    if (!m_bUseCustomRendering)
        return bTeams ? (uTeam != 0 ? 248u : 247u) : bAdversarial ? 256u : 239u;
    // Team 1 gets 365 when tagged and 366 when not; the other team gets 367 and 368.
    // UpdateEdgeIndicatorIcon tells the four apart to decide who gets an indicator.
    if (bTeams)
        return (uTeam == 1 ? 365u : 367u) + (bTagged ? 0u : 1u);
    // The untagged icon, 370, is kuThreatIcon, and ShouldRenderDotIn drops it while radar threats
    // are not shown.
    if (bAdversarial)
        return bTagged ? 369u : 370u;
    return pxActor && pxActor->IsIncapacitated() ? 364u : 403u;
}

unsigned int ZT_Actor_Radar::FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker)
{
    return OverwatchFlagIcon(pxMarker);
}

unsigned int ZT_Actor_Radar::FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const& rxCrate)
{
    switch (rxCrate.GetKind())
    {
    case 0: return 427;
    case 1: return 426;
    case 2: return 434;
    default: return 0;
    }
}

unsigned int ZT_Actor_Radar::FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const& rxBox)
{
    if (!m_bUseCustomRendering)
        return 261;
    // The icons do not follow the state's order: state 0 gives 372, state 1 gives 373 and any
    // other state 371.
    unsigned int const uState = rxBox.GetState();
    return uState == 1 ? 373u : uState == 0 ? 372u : 371u;
}

unsigned int ZT_Actor_Radar::FindAppropriateEnvironmentTagIcon(bool bLocal)
{
    return m_bUseCustomRendering ? (bLocal ? 382u : 383u) : 0u;
}

unsigned int ZT_Actor_Radar::FindAppropriateHeightDifferenceIcon(bool bBelow)
{
    if (m_bUseCustomRendering)
        return bBelow ? 401u : 400u;
    return bBelow ? 262u : 263u;
}

unsigned int ZT_Actor_Radar::FindAppropriateTrapIcon(ZT_ClientEntity_Trap const& rxTrap, ZT_ClientEntity_Actor const& rxPlayer)
{
    // In team modes the icon names the trap's team, whoever is looking. Elsewhere it tells whether
    // the trap shares the player's allegiance.
    if (ZT_GameMode::IsTeamBased(RadarNeighbours::Get().GetGameMode()))
        return rxTrap.GetTeam() == 0 ? 437u : 438u;
    return rxTrap.GetAllegianceID() == rxPlayer.GetAllegianceID() ? 435u : 436u;
}

unsigned int ZT_Actor_Radar::FindAppropriateContainerIcon(ZT_ClientEntity_Container const* pxContainer)
{
    // Indexed by container kind minus 2, so the 18 entries serve kinds 2 to 19. The bounds in the
    // return statement have to change along with the table.
    static constexpr unsigned int kauIcons[] = {426, 430, 433, 428, 429, 431, 432, 440, 441,
                                                482, 427, 434, 404, 475, 371, 408, 442, 443};
    if (!pxContainer)
        return 0;
    unsigned int const uKind = RadarNeighbours::Get().GetContainerKind(*pxContainer);
    // Kind 3 reads entry 1 and gives 430; a kind outside 2 to 19 gets the general icon 439.
    return uKind >= 2 && uKind <= 19 ? kauIcons[uKind - 2] : 439u;
}

unsigned int ZT_Actor_Radar::FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const& rxVolume)
{
    return rxVolume.GetState() == 2 ? 476u : 475u;
}

unsigned int ZT_Actor_Radar::FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const* pxDot)
{
    // Area markers exist just for custom rendering. Local priority outranks the partner's, and
    // both outrank being selected or highlighted.
    if (!pxDot || !m_bUseCustomRendering)
        return 0;
    if (pxDot->m_bLocalPlayerPriority)
        return 480;
    if (pxDot->m_bCoopPartnerPriority)
        return 481;
    return pxDot->m_bSelected || pxDot->m_bHighlighted ? 479u : 478u;
}

unsigned int ZT_Actor_Radar::FindAppropriateFlagMarker(ZT_TEAM eTeam, bool bFirst, bool bSecond)
{
    // Four numbers are set aside per team. The base marker uses +1 (375 or 379), so the flag
    // itself uses +0, +2 and +3: for team 0 with bFirst set, 378 + 2 = 380.
    unsigned int const uBase = eTeam != 0 ? 374u : 378u;
    return bFirst ? uBase + 2u : bSecond ? uBase + 3u : uBase;
}

unsigned int ZT_Actor_Radar::FindAppropriateFlagBaseMarker(ZT_TEAM eTeam) { return eTeam != 0 ? 375u : 379u; }

// -- Per frame ----------------------------------------------------------------------------

float ZT_Actor_Radar::Wrap(float fAngle)
{
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: minus a
    // quarter turn becomes three quarters.
    float fA = std::fmod(fAngle, kfTwoPi);
    if (fA < 0.0f)
        fA += kfTwoPi;
    else if (fA >= kfTwoPi)
        fA -= kfTwoPi;
    return fA;
}

void ZT_Actor_Radar::StepBlend(float& rfValue, Blend& rxBlend, float fTarget, float fStep) const
{
    // A new target restarts the blend from the present value, so a change halfway through causes
    // no jump. With a blend time of 1, going from 100 to 150 gives 112.5 after a step of 0.25.
    if (fTarget != rxBlend.m_fTarget)
    {
        rxBlend.m_fTarget = fTarget;
        rxBlend.m_fStart = rfValue;
        rxBlend.m_fElapsed = 0.0f;
    }
    // Exact comparison works here because a finished blend assigns the target itself and not a
    // computed value.
    if (rfValue == rxBlend.m_fTarget)
        return;
    rxBlend.m_fElapsed += fStep;
    // A blend time of 0 (or less) snaps: there is nothing to divide by.
    if (m_fRangeBlendTime > 0.0f && rxBlend.m_fElapsed <= m_fRangeBlendTime)
        rfValue = rxBlend.m_fStart + (rxBlend.m_fTarget - rxBlend.m_fStart) * rxBlend.m_fElapsed / m_fRangeBlendTime;
    else
        rfValue = rxBlend.m_fTarget;
}

void ZT_Actor_Radar::UpdateRadarBounds()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    float const fStep = Tolva_Timers::GetGameTime();
    // The outer range is stepped first, since the inner range below is capped by this frame's
    // value of it.
    StepBlend(m_fRange, m_xRangeBlend, rxN.IsAIAlert() ? m_fAlertRange : m_fNormalRange, fStep);
    ZT_ClientEntity_Actor const* const pxPlayer = rxN.GetLocalPlayerActor();
    // With no player actor the normal range stands in for the distance at which the AI can see
    // him.
    float const fSight = pxPlayer ? pxPlayer->GetRangeAtWhichAICanSee() : m_fNormalRange;
    // The cap is applied last, so the inner range stays within the radar even if the minimum is
    // larger than the present range.
    StepBlend(m_fInnerRange, m_xInnerBlend, std::min(std::max(fSight, m_fMinInnerRange), m_fRange), fStep);
    s_fInnerRangeParametric = m_fRange > 0.0f ? m_fInnerRange / m_fRange : 0.0f;
    // The margin is added before squaring: a range of 100 gives 110 * 110 = 12100.
    s_fRadarRenderCheckRangeSquared = (m_fRange + kfCheckMargin) * (m_fRange + kfCheckMargin);
    if (!m_bUseCustomRendering && m_pxRootElement && m_pxVisibilityElement && m_fRange > 0.0f)
    {
        Tolva_Bounding_Rectangle const xRoot = m_pxRootElement->GetScaledWorldBounds();
        // Half the ratio, so that multiplying by the root's full width gives a half width. An
        // inner range of 20 in 100 on a root 200 wide gives 0.1, a half width of 20 and so a
        // widget 40 wide about the centre.
        float const fScale = m_fInnerRange / m_fRange * 0.5f;
        float const fCX = (xRoot.x0 + xRoot.x1) * 0.5f, fCY = (xRoot.y0 + xRoot.y1) * 0.5f;
        float const fHW = xRoot.GetWidth() * fScale, fHH = xRoot.GetHeight() * fScale;
        m_pxVisibilityElement->SetScaledWorldBounds(Tolva_Bounding_Rectangle(fCX - fHW, fCY - fHH, fCX + fHW, fCY + fHH));
    }
}

void ZT_Actor_Radar::UpdatePlayerSoundsIconSizes()
{
    Tolva_GUIMenu_Element_Base const* const pxIcon = RadarPageElement(FindAppropriatePlayerSoundIcon());
    if (!pxIcon || pxIcon->GetType() != Tolva_GUIMenu_Element_Image::kuType || !m_pxRootElement || m_fRange <= 0.0f)
        return;
    Tolva_Bounding_Rectangle const xIcon = pxIcon->GetScaledWorldBounds();
    // Half the icon's size is added to the dot's screen position below to find the middle of the
    // circle.
    Tolva_Vector_2 const xHalf(xIcon.GetWidth() * 0.5f, xIcon.GetHeight() * 0.5f);
    Tolva_Bounding_Rectangle const xRoot = m_pxRootElement->GetScaledWorldBounds();
    for (ZT_MapDot* pxDot : m_xPlayerSoundDots)
    {
        if (!pxDot)
            continue;
        // The cast relies on this list holding nothing but sound dots.
        auto* const pxSound = static_cast<ZT_SoundMapDot*>(pxDot);
        // A sound louder than the radar is wide is cut to the range, so its circle never outgrows
        // the root.
        float fRadius = std::min(std::max(pxSound->m_fRadius, 0.0f), m_fRange);
        // The age is what has already run off the duration. At an age of 0.1 the circle has 0.1 /
        // 0.4, a quarter, of its radius.
        float const fAge = pxSound->m_fDuration - pxSound->m_fTimeRemaining;
        if (fAge < kfSoundGrowTime)
            fRadius *= fAge / kfSoundGrowTime;
        float const fScale = fRadius / m_fRange * 0.5f;
        float const fW = xRoot.GetWidth() * fScale, fH = xRoot.GetHeight() * fScale;
        pxSound->m_xBounds = Tolva_Bounding_Rectangle(pxSound->m_xScreenPos.x - fW + xHalf.x, pxSound->m_xScreenPos.y - fH + xHalf.y,
                                                      pxSound->m_xScreenPos.x + fW + xHalf.x, pxSound->m_xScreenPos.y + fH + xHalf.y);
    }
}

bool ZT_Actor_Radar::Update()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    ZT_ClientEntity_Actor const* const pxPlayer = rxN.GetLocalPlayerActor();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    // Without the root, the player or his info nothing is changed, and the last results stay as
    // they were.
    if (!m_pxRootElement || !pxPlayer || !pxInfo)
        return false;
    // The custom renderer is updated first, before this frame's ranges and dot positions are
    // worked out.
    if (m_pxCustomRender)
        m_pxCustomRender->Update();
    // This has to precede both the sound sizes, which divide by m_fRange, and the world window
    // below, which is built from it.
    UpdateRadarBounds();
    UpdatePlayerSoundsIconSizes();
    // The team is read again on each update, because IsValidPlayer and the edge icons compare
    // against it and it can change during play.
    m_eTeam = static_cast<ZT_TEAM>(pxInfo->GetMultiplayerTeam());

    float const fActorYaw = RadarYaw(pxPlayer->GetCurrentOrientation());
    Tolva_Matrix_3x3 const xCamera = rxN.GetCameraOrientation(*pxPlayer);
    float const fCameraYaw = RadarYaw(xCamera);
    Tolva_Matrix_3x3 const xNorth = rxN.GetNorthOrientation();
    Tolva_Vector_3 const xForward = xCamera.GetColumn(2);
    Tolva_Vector_3 const xNorthX = xNorth.GetColumn(0), xNorthZ = xNorth.GetColumn(2);
    // Projects the camera's forward onto the north frame's own x and z axes. Looking along north
    // gives (0, 1) and thus an angle of 0.
    float const fX = xForward.x * xNorthX.x + xForward.y * xNorthX.y + xForward.z * xNorthX.z;
    float const fZ = xForward.x * xNorthZ.x + xForward.y * xNorthZ.y + xForward.z * xNorthZ.z;
    s_fNorthParametric = CalculateNorthParametric(std::atan2(fX, fZ));
    s_fPlayerActorOrientationParametric = CalculatePlayerOriParametric(fCameraYaw, fActorYaw);

    Tolva_Vector_3 const& rxPosition = pxPlayer->GetCurrentPosition();
    // The z values are swapped: the minimum corner holds the larger z. A player at x 10, z 20 with
    // a range of 100 gives corners (-90, 120) and (110, -80). RenderMapBackground builds its
    // corners the same way.
    m_xWorldMin = Tolva_Vector_2(rxPosition.x - m_fRange, rxPosition.z + m_fRange);
    m_xWorldMax = Tolva_Vector_2(rxPosition.x + m_fRange, rxPosition.z - m_fRange);
    // Turned against the camera, so that the camera's heading stays in one place on the radar.
    m_fRotation = -fCameraYaw;
    // The icons' sizes hold while the lists are placed: each is read once.
    if (++m_uIconCachePass == 0)
    {
        // The pass counter has wrapped to 0, and old entries could carry the number of a coming
        // pass and look fresh. The cache is wiped and counting starts again at 1.
        for (IconSize& rxEntry : m_axIconCache)
            rxEntry = IconSize();
        m_uIconCachePass = 1;
    }
    // Raised only while the base map places its lists. During that time ShouldRenderPlacedDot uses
    // the icon cache and keeps the fade in members instead of writing the static for each dot.
    m_bPlacingPass = true;
    m_bPassFade = false;
    ZT_Actor_Map::Update(m_pxRootElement, m_xWorldMin, m_xWorldMax, m_fRotation);
    m_bPlacingPass = false;
    // The fade parametric is the last dot inside's, as if set dot by dot.
    if (m_bPassFade)
        s_fDotFadeParametric = m_fPassFadeRadius > 0.0f ? m_fPassFadeDistance / m_fPassFadeRadius : 0.0f;

    // Has to follow the placement above, because an indicator's angle comes from its dot's screen
    // position.
    for (Kind eKind : {KIND_OBJECTIVES, KIND_PLAYERS, KIND_SNUFF_BOXES, KIND_FLAGS, KIND_FLAG_BASES})
        if (m_abEdgeIndicators[eKind])
            UpdateEdgeIndicatorsInList(Dots(eKind), m_abEdgeFixed[eKind]);

    if (m_bShowLKPDot && m_pxLKPDot)
    {
        // The last known position dot is in no list, so it is moved and placed by hand, the move
        // coming first because placement starts from the world position.
        UpdateLKPDot(m_pxLKPDot);
        CalculatePositioningForDot(m_pxLKPDot, m_pxRootElement, m_xWorldMin, m_xWorldMax, m_fRotation);
    }
    if (m_bShowCoopLKPDot)
    {
        // Creation is tried again on each update while the dot is missing, as CreateLKPDot can
        // leave it null.
        if (!m_pxCoopLKPDot)
            CreateLKPDot(m_bUseCustomRendering ? 399u : 258u, true);
        if (m_pxCoopLKPDot)
            CalculatePositioningForDot(m_pxCoopLKPDot, m_pxRootElement, m_xWorldMin, m_xWorldMax, m_fRotation);
    }
    if (m_bShowAMPRelocationDot)
    {
        // CreateAMPRelocationDot makes nothing while there is no player info, so it too is tried
        // again here.
        if (!m_pxAMPRelocationDot)
            CreateAMPRelocationDot();
        UpdateAMPRelocationDot();
        if (m_pxAMPRelocationDot)
            CalculatePositioningForDot(m_pxAMPRelocationDot, m_pxRootElement, m_xWorldMin, m_xWorldMax, m_fRotation);
    }
    return true;
}

Tolva_Bounding_Rectangle ZT_Actor_Radar::GetRootRect() const
{
    return m_pxRootElement ? m_pxRootElement->GetScaledWorldBounds() : Tolva_Bounding_Rectangle();
}

// Outside a placing pass the icon is measured afresh and the fade parametric is written at once,
// ready for the draw that follows.
bool ZT_Actor_Radar::ShouldRenderDot(ZT_MapDot* pxDot) const { return ShouldRenderDotIn(pxDot, GetRootRect(), false); }

bool ZT_Actor_Radar::ShouldRenderPlacedDot(ZT_MapDot* pxDot, Placement const& rxPlacement) const
{
    // A list placed in the radar's own root brings its bounds along.
    return ShouldRenderDotIn(pxDot, rxPlacement.m_pxRoot == m_pxRootElement ? rxPlacement.m_xRect : GetRootRect(), m_bPlacingPass);
}

bool ZT_Actor_Radar::FindDotIcon(unsigned int uIcon, bool bPass, float& rfHalfDiagonal) const
{
    // Only a placing pass uses the cache, and only for icons within its window; the rest are
    // looked up each time.
    IconSize* const pxCached = bPass && uIcon >= kuFirstCachedIcon && uIcon < kuFirstCachedIcon + kuCachedIcons
                                   ? &m_axIconCache[uIcon - kuFirstCachedIcon]
                                   : nullptr;
    // An entry counts only if it was stored in this same pass, so a widget resized between updates
    // is measured again.
    if (pxCached && pxCached->m_uPass == m_uIconCachePass)
    {
        rfHalfDiagonal = pxCached->m_fHalfDiagonal;
        return pxCached->m_bDrawable;
    }
    Tolva_GUIMenu_Root const* const pxIcon = FindIconWidget(uIcon);
    bool const bDrawable = IsRadarImageOrGroup(pxIcon);
    if (bDrawable)
    {
        // Half the diagonal is the farthest the icon reaches from its centre, whichever way it is
        // turned: a 30 by 40 icon gives 25.
        Tolva_Bounding_Rectangle const xIcon = pxIcon->GetScaledWorldBounds();
        rfHalfDiagonal = 0.5f * std::sqrt(xIcon.GetWidth() * xIcon.GetWidth() + xIcon.GetHeight() * xIcon.GetHeight());
    }
    // Icons that cannot be drawn are stored as well, with size 0, which spares the repeated
    // lookup.
    if (pxCached)
        *pxCached = IconSize{m_uIconCachePass, bDrawable, bDrawable ? rfHalfDiagonal : 0.0f};
    return bDrawable;
}

bool ZT_Actor_Radar::ShouldRenderDotIn(ZT_MapDot* pxDot, Tolva_Bounding_Rectangle const& rxRoot, bool bPass) const
{
    if (!pxDot)
        return false;
    // In adversarial modes this icon disappears while radar threats are not shown. Returning here
    // leaves m_bInsideRadar as it was.
    if (pxDot->m_eIcon == kuThreatIcon)
    {
        RadarNeighbours const& rxN = RadarNeighbours::Get();
        if (ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()) && !rxN.AreRadarThreatsShown())
            return false;
    }
    float fHalfDiagonal = 0.0f;
    // An icon without an image or group widget is never drawn.
    if (!FindDotIcon(pxDot->m_eIcon, bPass, fHalfDiagonal))
        return false;
    float const fDX = pxDot->m_xScreenPos.x - (rxRoot.x0 + rxRoot.x1) * 0.5f;
    float const fDY = pxDot->m_xScreenPos.y - (rxRoot.y0 + rxRoot.y1) * 0.5f;
    float const fDistance = std::sqrt(fDX * fDX + fDY * fDY);
    // The radar is treated as a circle whose radius is half the root's height; its width plays no
    // part in this test.
    float const fRadius = rxRoot.GetHeight() * 0.5f;
    if (fDistance <= fRadius)
    {
        if (bPass)
        {
            // Later dots overwrite these values, so the last one inside is what Update turns into
            // the parametric.
            m_bPassFade = true;
            m_fPassFadeDistance = fDistance;
            m_fPassFadeRadius = fRadius;
        }
        else
            s_fDotFadeParametric = fRadius > 0.0f ? fDistance / fRadius : 0.0f;
        pxDot->m_bInsideRadar = true;
    }
    else
        pxDot->m_bInsideRadar = false;
    // A dot is drawn as long as its icon may still touch the circle. With radius 100 and half
    // diagonal 25, a centre at 120 is drawn although m_bInsideRadar is false, which also lets its
    // edge indicator show.
    return fDistance <= fRadius + fHalfDiagonal;
}

Tolva_Vector_2 ZT_Actor_Radar::CalculateCustomTextureSize(Tolva_Vector_2 const& rxTexelSize) const
{
    if (!m_pxRootElement || m_fRange <= 0.0f)
        return Tolva_Vector_2();
    Tolva_Bounding_Rectangle const xRoot = GetRootRect();
    // Dividing by the range makes a custom texture shrink as the radar zooms out. On a root 256
    // wide with a range of 100, 64 texels give 256 * 64 / 1280 = 12.8; doubling the range halves
    // that.
    float const fDivisor = m_fRange * 12.8f;
    return Tolva_Vector_2(std::fabs(xRoot.GetWidth()) * rxTexelSize.x / fDivisor,
                          std::fabs(xRoot.GetHeight()) * rxTexelSize.y / fDivisor);
}

void ZT_Actor_Radar::RenderDot(ZT_MapDot* pxDot)
{
    if (m_pxCustomRender)
        m_pxCustomRender->RenderDot(pxDot);
    else
        ZT_Actor_Map::RenderDot(pxDot);
}

void ZT_Actor_Radar::RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot)
{
    // Objective dots with a custom texture are drawn by the custom renderer alone; without it
    // nothing happens here.
    if (m_pxCustomRender)
        m_pxCustomRender->RenderCustomObjectiveDot(pxDot);
}

Tolva_Vector_2 ZT_Actor_Radar::WorldSpaceToTextureSpace(Tolva_Vector_2 const& rxWorld) const
{
    // Equal texture corners keep the position rather than divide by zero.
    float const fSpanX = m_xTextureWorldMax.x - m_xTextureWorldMin.x;
    float const fSpanZ = m_xTextureWorldMax.y - m_xTextureWorldMin.y;
    // Maps the mission's corners to 0 and 1 on each axis by itself: with corners at -500 and 500,
    // a position of 0 gives 0.5.
    return Tolva_Vector_2(fSpanX != 0.0f ? (rxWorld.x - m_xTextureWorldMin.x) / fSpanX : rxWorld.x,
                          fSpanZ != 0.0f ? (rxWorld.y - m_xTextureWorldMin.y) / fSpanZ : rxWorld.y);
}

void ZT_Actor_Radar::RenderMapBackground()
{
    ZT_ClientEntity_Actor const* const pxPlayer = RadarNeighbours::Get().GetLocalPlayerActor();
    if (!pxPlayer || !m_pxMapImageElement)
        return;
    Tolva_Vector_3 const& rxPosition = pxPlayer->GetCurrentPosition();
    // The texture window is the same square round the player that Update uses for the dots, so the
    // background and the dots line up.
    Tolva_Vector_2 const xUV0 = WorldSpaceToTextureSpace({rxPosition.x - m_fRange, rxPosition.z + m_fRange});
    Tolva_Vector_2 const xUV1 = WorldSpaceToTextureSpace({rxPosition.x + m_fRange, rxPosition.z - m_fRange});
    m_pxMapImageElement->SetUV(0, xUV0.x, xUV0.y);
    m_pxMapImageElement->SetUV(1, xUV1.x, xUV1.y);
    // The same negated camera yaw as m_fRotation, so the picture turns together with the dots.
    m_pxMapImageElement->SetRotation(-RadarYaw(RadarNeighbours::Get().GetCameraOrientation(*pxPlayer)));
    m_pxMapImageElement->Render(0, m_pxMapImageElement->GetScaledWorldBounds());
}

void ZT_Actor_Radar::RenderGroupDot(ZT_MapDot* pxDot)
{
    // Only group widgets are drawn this way. The widget is shared, so it is moved to the dot's
    // position just before it is drawn.
    Tolva_GUIMenu_Root* const pxIcon = FindIconWidget(pxDot->m_eIcon);
    if (!pxIcon || pxIcon->GetType() != Tolva_GUIMenu_Widget_Group::kuType)
        return;
    pxIcon->Reposition(pxDot->m_xScreenPos);
    pxIcon->Render(0);
}

bool ZT_Actor_Radar::Render()
{
    if (!m_pxRootElement)
        return false;
    // In custom mode the renderer does the whole drawing, and its result is passed on; if it was
    // never made the answer is false.
    if (m_bUseCustomRendering)
        return m_pxCustomRender && m_pxCustomRender->Render();
    // The order sets what covers what: map, inner range, dots, edge indicators and, on top, the
    // last known positions.
    RenderMapBackground();
    if (m_pxVisibilityElement)
        m_pxVisibilityElement->Render(0, m_pxVisibilityElement->GetScaledWorldBounds());
    ZT_Actor_Map::Render();
    for (Kind eKind : {KIND_OBJECTIVES, KIND_SNUFF_BOXES, KIND_FLAG_BASES, KIND_FLAGS})
        if (m_abEdgeIndicators[eKind])
            RenderEdgeIndicatorsInList(Dots(eKind));
    // m_bLKPDotValid comes from UpdateLKPDot, so a dot that exists but has no current position is
    // not drawn. ShouldRenderDot also sets the fade parametric for this dot.
    if (m_bShowLKPDot && m_bLKPDotValid && m_pxLKPDot && ShouldRenderDot(m_pxLKPDot))
        RenderGroupDot(m_pxLKPDot);
    if (m_bShowCoopLKPDot && m_bCoopLKPDotValid && m_pxCoopLKPDot && ShouldRenderDot(m_pxCoopLKPDot))
        RenderGroupDot(m_pxCoopLKPDot);
    return true;
}

// -- Edge indicators ----------------------------------------------------------------------

void ZT_Actor_Radar::CreateEdgeIndicatorsForList(DotList& rxList, bool bFixed)
{
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot)
            continue;
        // An existing indicator only has its icon refreshed, because the dot's icon can change
        // with its state. Dots marked as custom areas are given none.
        if (pxDot->m_pxEdgeIndicator)
            UpdateEdgeIndicatorIcon(pxDot, *pxDot->m_pxEdgeIndicator);
        else if (!pxDot->m_bCustomArea)
        {
            pxDot->m_pxEdgeIndicator = new ZT_EdgeIndicator();
            // Orientation is set just once, at creation; a later call with another bFixed doesn't
            // change it.
            pxDot->m_pxEdgeIndicator->m_bFixedOrientation = bFixed;
            UpdateEdgeIndicatorIcon(pxDot, *pxDot->m_pxEdgeIndicator);
        }
    }
}

void ZT_Actor_Radar::UpdateEdgeIndicatorsInList(DotList& rxList, bool bFixed)
{
    // Creating comes first, so that a dot new in this frame already gets its angle in the loop
    // below.
    CreateEdgeIndicatorsForList(rxList, bFixed);
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot || !pxDot->m_pxEdgeIndicator)
            continue;
        pxDot->m_pxEdgeIndicator->m_fAngle = CalculateEdgeIndicatorAngleParametric(pxDot);
        if (m_pxCustomRender)
            m_pxCustomRender->UpdateEdgeIconAlphaValue(pxDot);
    }
}

float ZT_Actor_Radar::CalculateEdgeIndicatorAngleParametric(ZT_MapDot const* pxDot) const
{
    if (!pxDot)
        return 0.0f;
    Tolva_Bounding_Rectangle const xRoot = GetRootRect();
    Tolva_Vector_2 const xCentre((xRoot.x0 + xRoot.x1) * 0.5f, (xRoot.y0 + xRoot.y1) * 0.5f);
    // The angle is taken against (0, -1), which points up where screen y grows downwards. Wrap and
    // the division turn it into a fraction of a turn, so minus a quarter turn comes out as 0.75.
    float const fAngle = ZT_Maths::FindAngleBetweenTwoPoints(Tolva_Vector_2(0.0f, -1.0f), pxDot->m_xScreenPos - xCentre);
    return Wrap(fAngle) / kfTwoPi;
}

void ZT_Actor_Radar::UpdateEdgeIndicatorIcon(ZT_MapDot const* pxDot, ZT_EdgeIndicator& rxIndicator) const
{
    if (!pxDot)
        return;
    // The pointers are compared, not just the guids, because the cast below is valid only for a
    // dot that really is in the objective list.
    if (FindInList(pxDot->m_uGuid, m_xObjectiveDots) == pxDot)
    {
        bool const bArea = static_cast<ZT_ObjectiveMapDot const*>(pxDot)->m_bAreaOutline;
        unsigned int uIcon = 0;
        // Icons 384 to 389 map to +60, or +66 for an area outline: 385 gives 445 or 451. Icons 390
        // to 392 have no area version, and an unlisted icon gives 0.
        switch (pxDot->m_eIcon)
        {
        case 384: uIcon = bArea ? 450u : 444u; break;
        case 385: uIcon = bArea ? 451u : 445u; break;
        case 386: uIcon = bArea ? 452u : 446u; break;
        case 387: uIcon = bArea ? 453u : 447u; break;
        case 388: uIcon = bArea ? 454u : 448u; break;
        case 389: uIcon = bArea ? 455u : 449u; break;
        case 390: uIcon = 456; break;
        case 391: uIcon = 457; break;
        case 392: uIcon = 458; break;
        default: break;
        }
        rxIndicator.m_eIcon = uIcon;
        rxIndicator.m_bTagConditional = false;
        return;
    }
    bool const bPing = RadarNeighbours::Get().IsRadarPinging();
    switch (pxDot->m_eIcon)
    {
    // For a viewer on team 1 this indicator is tag-conditional, so RenderEdgeIndicatorsInList
    // shows it only while the dot is tagged; for the other team it is not.
    case 365: rxIndicator.m_eIcon = 473; rxIndicator.m_bTagConditional = m_eTeam == 1; break;
    // The untagged player icons give an indicator to their own team, or to both while the radar is
    // pinging. Otherwise the indicator keeps the icon it had.
    case 366: if (m_eTeam == 1 || bPing) rxIndicator.m_eIcon = 473; break;
    case 367: rxIndicator.m_eIcon = 474; rxIndicator.m_bTagConditional = m_eTeam == 0; break;
    case 368: if (m_eTeam == 0 || bPing) rxIndicator.m_eIcon = 474; break;
    case 371: rxIndicator.m_eIcon = 459; break;
    case 372: rxIndicator.m_eIcon = 461; break;
    case 373: rxIndicator.m_eIcon = 460; break;
    // The flag and flag base icons, 374 to 381, map in order to 463 to 470, a constant step of 89.
    case 374: rxIndicator.m_eIcon = 463; break;
    case 375: rxIndicator.m_eIcon = 464; break;
    case 376: rxIndicator.m_eIcon = 465; break;
    case 377: rxIndicator.m_eIcon = 466; break;
    case 378: rxIndicator.m_eIcon = 467; break;
    case 379: rxIndicator.m_eIcon = 468; break;
    case 380: rxIndicator.m_eIcon = 469; break;
    case 381: rxIndicator.m_eIcon = 470; break;
    case 403: rxIndicator.m_eIcon = 471; rxIndicator.m_bTagConditional = false; break;
    default: break;
    }
}

void ZT_Actor_Radar::RenderEdgeIndicatorsInList(DotList& rxList)
{
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot || !pxDot->m_pxEdgeIndicator)
            continue;
        ZT_EdgeIndicator const& rxIndicator = *pxDot->m_pxEdgeIndicator;
        // A dot inside the circle loses its indicator only once the alpha has reached 0, so a fade
        // can finish. A tag-conditional indicator also needs the dot to be tagged.
        if ((pxDot->m_bInsideRadar && rxIndicator.m_fAlpha <= 0.0f) || (rxIndicator.m_bTagConditional && !pxDot->m_bTagged))
            continue;
        if (m_pxCustomRender)
        {
            m_pxCustomRender->RenderEdgeIndicator(pxDot);
            continue;
        }
        if (Tolva_GUIMenu_Element_Base* const pxIcon = RadarPageElement(rxIndicator.m_eIcon))
        {
            // One static angle serves the page's edge icons, so it is set, picked up by the
            // widget's update and drawn one dot at a time.
            s_fEdgeAngleParametric = rxIndicator.m_fAngle;
            pxIcon->Update(Tolva_Timers::GetFrameTime());
            pxIcon->Render(0);
        }
    }
}

// -- LKP and relocation -------------------------------------------------------------------

void ZT_Actor_Radar::CreateLKPDot(unsigned int uIcon, bool bCoop)
{
    // A reference to the member pointer, so that the same code replaces either dot. It is set to
    // null straight after the release, which keeps an early return from leaving it dangling.
    ZT_MapDot*& rpxDot = bCoop ? m_pxCoopLKPDot : m_pxLKPDot;
    DestroyDot(rpxDot);
    rpxDot = nullptr;
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    // The co-operative partner's last known position is not kept anywhere:
    // the dot waits for a player info that carries one.
    ZT_ClientEntity_PlayerInfo const* const pxInfo = bCoop ? nullptr : rxN.GetLocalPlayerInfo();
    if (!pxInfo)
        return;
    RadarNeighbours::LKP xLKP;
    // The result is not tested: this only gives the dot a starting place, and UpdateLKPDot decides
    // later whether there is a position worth showing.
    rxN.GetLastKnownPosition(*pxInfo, xLKP);
    rpxDot = NewFixedDot(ZT_MapDot::kuNoGuid, uIcon, xLKP.m_xPosition.x, xLKP.m_xPosition.z);
    rpxDot->m_pxEdgeIndicator = new ZT_EdgeIndicator();
}

void ZT_Actor_Radar::UpdateLKPDot(ZT_MapDot* pxDot)
{
    // Lowered first, so that each early return below leaves the dot undrawn.
    m_bLKPDotValid = false;
    if (!pxDot || pxDot->m_eIcon != LocalLKPIcon())
        return;
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    ZT_ClientEntity_Actor const* const pxActor = rxN.GetLocalPlayerActor();
    RadarNeighbours::LKP xLKP;
    // State 0 counts as no last known position, even if the lookup itself succeeds.
    if (!pxInfo || !pxActor || !rxN.GetLastKnownPosition(*pxInfo, xLKP) || xLKP.m_uState == 0)
        return;
    m_bLKPDotValid = true;
    Tolva_Vector_3 const& rxA = pxActor->GetCurrentPosition();
    float fDX = rxA.x - xLKP.m_xPosition.x, fDZ = rxA.z - xLKP.m_xPosition.z;
    float const fDistance = std::sqrt(fDX * fDX + fDZ * fDZ);
    // An LKP at the player has no direction: angle 0.
    if (fDistance > 0.0f)
    {
        fDX /= fDistance;
        fDZ /= fDistance;
    }
    else
    {
        fDX = 0.0f;
        fDZ = 1.0f;
    }
    float fT = 1.0f;
    // A full-strength position beyond the rim is drawn in along its line to just inside it. At
    // distance 200 with a range of 100, fT is 0.49, which puts the dot 98 units from the player.
    if (xLKP.m_uState == 100 && xLKP.m_fStrength >= 1.0f && fDistance > m_fRange)
        fT = m_fRange / fDistance - 0.01f;
    pxDot->m_xWorldPos = Tolva_Vector_2(rxA.x * (1.0f - fT) + xLKP.m_xPosition.x * fT, rxA.z * (1.0f - fT) + xLKP.m_xPosition.z * fT);
    // The line's length as a share of the radius, full once the position is at or beyond the
    // range.
    s_fLKPLineScaling = m_fRange > 0.0f ? std::min(std::max(fDistance / m_fRange, 0.0f), 1.0f) : 0.0f;
    // acos covers only half a turn, so the sign of fDX picks the side: (-1, 0) gives a quarter
    // turn, mirrored to three quarters. The clamp keeps rounding in the normalised value from
    // leaving acos's domain.
    float fAngle = std::acos(std::min(std::max(fDZ, -1.0f), 1.0f));
    if (fDX < 0.0f)
        fAngle = kfTwoPi - fAngle;
    float const fCamera = RadarYaw(rxN.GetCameraOrientation(*pxActor));
    // Taking away the camera's turn makes the angle relative to the view, then it is brought back
    // into 0 to 1: 0.1 - 0.3 = -0.2 becomes 0.8.
    float fP = fAngle / kfTwoPi - fCamera / kfTwoPi;
    if (fP < 0.0f)
        fP += 1.0f;
    else if (fP > 1.0f)
        fP -= 1.0f;
    s_fLKPLineRotationParametric = std::min(std::max(fP, 0.0f), 1.0f);
}

void ZT_Actor_Radar::CreateAMPRelocationDot()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    if (!pxInfo)
        return;
    // The old dot is released only once there is player info to build a new one from.
    DestroyDot(m_pxAMPRelocationDot);
    RadarNeighbours::LKP xLKP;
    rxN.GetLastKnownPosition(*pxInfo, xLKP);
    // Without custom rendering the dot gets icon 0 instead of the relocation icon.
    m_pxAMPRelocationDot =
        NewFixedDot(ZT_MapDot::kuNoGuid, m_bUseCustomRendering ? kuRelocationIcon : 0u, xLKP.m_xPosition.x, xLKP.m_xPosition.z);
}

void ZT_Actor_Radar::UpdateAMPRelocationDot()
{
    RadarNeighbours const& rxN = RadarNeighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    ZT_ClientEntity_Actor const* const pxActor = rxN.GetLocalPlayerActor();
    if (!pxInfo || !pxActor || !m_pxAMPRelocationDot)
        return;
    m_bAMPRelocationActive = rxN.IsRelocating(*pxActor);
    RadarNeighbours::LKP xLKP;
    // If no position is found, the dot stays where it was last put.
    if (rxN.GetLastKnownPosition(*pxInfo, xLKP))
        m_pxAMPRelocationDot->m_xWorldPos = Tolva_Vector_2(xLKP.m_xPosition.x, xLKP.m_xPosition.z);
}

bool ZT_Actor_Radar::CheckIsAIAttacking()
{
    if (RadarNeighbours::Get().IsAIAttacking())
    {
        // Each attack seen starts the full hold time again.
        m_fAIAttackTimer = kfAttackLatch;
        return true;
    }
    if (m_fAIAttackTimer > 0.0f)
    {
        // The hold runs down by one game step per call, so it lasts the intended time only if this
        // is called once a frame; two calls would halve it.
        m_fAIAttackTimer -= Tolva_Timers::GetGameTime();
        if (m_fAIAttackTimer > 0.0f)
            return true;
    }
    return false;
}

bool ZT_Actor_Radar::IsActorFiring(ZT_MapDot const* pxDot) const
{
    // A null dot, or one whose guid matches no actor, counts as not firing.
    ZT_ClientEntity_Actor const* const pxActor = pxDot ? ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid) : nullptr;
    return pxActor && RadarNeighbours::Get().IsFiring(*pxActor);
}
