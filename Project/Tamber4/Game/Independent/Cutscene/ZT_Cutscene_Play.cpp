// ZT_Cutscene while it plays: Initialise, Update and Finish.
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include <algorithm>
#include <memory>

namespace ZT_Cutscene_Play_Local
{
namespace
{
// Each hash below is compared or passed on as it stands, so changing one makes the lookup that
// uses it miss and not fail loudly.
constexpr unsigned int kuCutscenePage = 0xD0D2F6A2u;
constexpr unsigned int kuCharacterType = 0xD26329EFu;
constexpr unsigned int kuSkinBlueprintParameter = 0x03468780u;
constexpr unsigned int kuSkinParameter = 0xCA52803Du;
constexpr unsigned int kuSecondSkinBlueprintParameter = 0xF4091002u;
constexpr unsigned int kuHatItemType = 0xDA016877u;
constexpr unsigned int kuItemBlueprintType = 0x818AD146u;
constexpr float kfNearClip = 0.1f;
constexpr unsigned int kuFadeSoundFlag = 1u << 1;

// Cutscenes at the start of a level, during which a joining client drops
// its binoculars.
constexpr char const* kaszStartTransitions[] = {"Start_Transition", "Start_Position", "M11_Start_Transition"};

// Actors the cutscene deactivated: cutscene state (bits 20 and 21) 2.
constexpr unsigned int kuCutsceneStateShift = 20;
// Two bits wide, so the state read after the shift is 0 to 3.
constexpr uint32_t kuCutsceneStateMask = 3u;
constexpr uint32_t kuCutsceneStateDeactivated = 2u;
// The bit that makes the state 2 when bit 20 is clear. Clearing it turns state 2 into 0 and leaves
// bit 20 alone.
constexpr uint32_t kuCutsceneStateBit21 = 1u << 21;

// The mission whose target-kill cutscenes report how the target died.
constexpr unsigned int kuReportingMission = 0x37D74934u;
constexpr unsigned int kuNumTargetKills = 10;
// Paired by index with kaszKillMethods: the fourth hash, 0x58C3791A, reports
// "OutroBaseDestruction". Insert, remove or reorder entries in both tables together. The shared
// size does not catch an entry left out, which would become 0 here or null there.
constexpr unsigned int kauTargetKillCutscenes[kuNumTargetKills] = {
    0x778DDC43u, 0x6F32586Cu, 0xF1B8C16Eu, 0x58C3791Au, 0x20ECD82Eu,
    0x9F46B635u, 0xBD888EF2u, 0xBD888EF3u, 0xBD888EF4u, 0xBD888EF5u,
};
constexpr char const* kaszKillMethods[kuNumTargetKills] = {
    "SeaMine",   "EagleDrop", "CasseroleTrap", "OutroBaseDestruction", "SubmarineDrop",
    "Torpedo",   "VentKill1", "VentKill2",     "VentKill3",            "VentKill4",
};
constexpr unsigned int kuReportCategory = 1;
constexpr char const* kszTargetKillEvent = "TargetKill";

// Returns 0 both for a blueprint that is not found and for a parameter it does not carry, so a
// caller cannot tell the two apart and stores either as the skin.
unsigned int HashParameter(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameter, 0) : 0;
}

bool IsStartTransition(char const* szName)
{
    return std::any_of(std::begin(kaszStartTransitions), std::end(kaszStartTransitions),
                       [szName](char const* szStart) { return Tolva_StringUtil::Compare(szName, szStart, true) == 0; });
}
} // namespace
} // namespace ZT_Cutscene_Play_Local

using namespace ZT_Cutscene_Play_Local;

// The order matters: DressFromOwnActors tries the names from first to last, so the earlier ones
// take the free slots first.
char const* const ZT_Cutscene::s_aszSurvivalCharacterNames[kuNumSurvivalCharacters] = {
    "Rifle_Character", "MG_Character", "Pistol_Character ", "Messenger_Character"};

// Everything up to the base call prepares what the cutscene starts with, so the skin arrays are
// filled and the streaming flag is set by the time the base initialises. The final campaign step
// comes after it.
void ZT_Cutscene::Initialise(bool bArg)
{
    Tolva_Cutscene_Playback& rxPlayback = Tolva_Cutscene_Playback::Get();
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    bool const bControlsCamera = rxPlayback.ControlsCamera(*this);
    // Subtitles are cleared only on a first start that takes the camera. Initialising a cutscene
    // already running keeps the ones on screen.
    if (!rxPlayback.IsRunning(*this) && bControlsCamera)
        ZT_Audio_Neighbours::Get().ClearSubtitleInstances();
    m_bSoundTrackPaused = false;
    if (s_bDoingInitialTextureStreamingLoad)
    {
        // The member and the playback's flag are set together. Update compares them, so once
        // streaming ends it sees a change from held to wanted and starts the sound track.
        m_bStreaming = true;
        rxPlayback.SetStreaming(*this, true);
    }
    if (rxGame.IsInGameState())
        DressSurvivalCharacters(bControlsCamera);
    rxGame.SetCameraNearClip(kfNearClip);
    if (bControlsCamera && rxGame.IsPlayerInBinoculars())
        rxGame.SwapPlayerToLastWeapon();
    Tolva_Cutscene::Initialise(bArg);
    if (m_bFinalCampaignCutscene)
        StartFinalCampaignCutscene();
}

// Fills the skin slots from the front: the lobby's players if there is a lobby, else the local
// player, then the cutscene's own actors for what is left. A survival lobby of two fills slots 0
// and 1, and the own actors compete for the rest. A lobby outside survival fills none, so every
// slot is left to the own actors.
void ZT_Cutscene::DressSurvivalCharacters(bool bControlsCamera)
{
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    if (bControlsCamera)
        rxGame.OpenMenuPage(kuCutscenePage);
    unsigned int uFilled = 0;
    if (rxGame.HasLobby())
    {
        uFilled = DressFromLobby();
        // Only a joined client gets here: the host and a single player keep their binoculars out.
        if (!ZT_Settings::s_bIsSinglePlayer && !rxGame.IsHost() && IsStartTransition(m_xName.c_str()))
            rxGame.CancelPlayerBinoculars();
        if (uFilled == kuNumSurvivalCharacters)
            return;
    }
    else
        uFilled = DressFromPlayer();
    DressFromOwnActors(uFilled);
}

// Returns how many leading slots are taken, which is where DressFromOwnActors carries on.
unsigned int ZT_Cutscene::DressFromLobby()
{
    if (ZT_Settings::GetGameMode() != GAMEMODE_SURVIVAL)
        return 0;
    // The skin arrays hold kuNumSurvivalCharacters entries, so a larger lobby is cut to that.
    unsigned int const uSlots = std::min(ZT_Cutscene_Neighbours::Get().GetNumLobbyPlayers(), kuNumSurvivalCharacters);
    for (unsigned int u = 0; u < uSlots; ++u)
        DressFromLobbySlot(u);
    return uSlots;
}

void ZT_Cutscene::DressFromLobbySlot(unsigned int uSlot)
{
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    ZT_Cutscene_Neighbours::LobbySlot xSlot;
    // A slot the lobby cannot answer for is dressed from this machine's own client data.
    if (!rxGame.GetLobbySlot(uSlot, xSlot))
        rxGame.GetLocalClientSlot(xSlot);
    unsigned int const uCharacter = xSlot.auClientData[1];
    Tolva_Blueprint const* const pxCharacter =
        uCharacter ? Tolva_Blueprint_System::GetBlueprintByHashID(kuCharacterType, uCharacter) : nullptr;
    // Without a character hash or its blueprint, the slot's three skins stay as they were.
    if (!pxCharacter)
        return;
    unsigned int const uSkins = pxCharacter->GetParameterAsHash(kuSkinBlueprintParameter, 0);
    // The skin is two lookups away: the character names a skin blueprint, and that holds the skin
    // hash. The second skin needs one more, as its blueprint is named by the first skin's
    // blueprint and not by the character.
    m_auFirstSkins[uSlot] = HashParameter(kuCharacterType, uSkins, kuSkinParameter);
    unsigned int const uSecondSkins = HashParameter(kuCharacterType, uSkins, kuSecondSkinBlueprintParameter);
    m_auSecondSkins[uSlot] = HashParameter(kuCharacterType, uSecondSkins, kuSkinParameter);
    // Built only after both skins are stored, because the hat rules are matched against them. The
    // second skin is passed before the first.
    ZT_SubstitutionContext_NoInventory const xContext(m_auSecondSkins[uSlot], m_auFirstSkins[uSlot], pxCharacter, true,
                                                      xSlot.uPlayerGuid);
    unsigned int uHat = 0;
    // The substitution can succeed and still give hat 0 when no rule matches, so both are tested
    // before the hat's blueprint is looked up.
    m_auHelmetSkins[uSlot] = rxGame.SubstituteItemType(kuHatItemType, xContext, uHat) && uHat
                                 ? HashParameter(kuItemBlueprintType, uHat, Tolva_GetHashID("Skin"))
                                 : 0;
}

// Fills slot 0 only. Without a player actor nothing is written and 0 is returned, so the own
// actors start at slot 0.
unsigned int ZT_Cutscene::DressFromPlayer()
{
    ZT_Cutscene_Neighbours::PlayerSkins xSkins;
    if (!ZT_Cutscene_Neighbours::Get().GetPlayerActorSkins(xSkins))
        return 0;
    m_auFirstSkins[0] = xSkins.uFirst;
    m_auSecondSkins[0] = xSkins.uSecond;
    m_auHelmetSkins[0] = xSkins.uHelmet;
    return 1;
}

// Appends from slot uFilled on. Names without a hierarchy actor are passed over, so fewer than all
// slots may be filled and the remaining ones keep their values.
void ZT_Cutscene::DressFromOwnActors(unsigned int uFilled)
{
    for (char const* szName : s_aszSurvivalCharacterNames)
    {
        if (uFilled >= kuNumSurvivalCharacters)
            return;
        Tolva_Cutscene_Actor const* const pxActor = FindActor(szName);
        if (!pxActor || pxActor->GetKind() != Tolva_Cutscene_Actor::KIND_HIERARCHY)
            continue;
        unsigned int const uFirst = pxActor->GetSkinHash(0);
        // An actor whose first skin is already in a filled slot is skipped, so no character
        // appears twice. If slot 0 holds skin A, an own actor with A is passed over and the next,
        // with B, takes slot 1.
        if (std::find(m_auFirstSkins, m_auFirstSkins + uFilled, uFirst) != m_auFirstSkins + uFilled)
            continue;
        m_auFirstSkins[uFilled] = uFirst;
        m_auSecondSkins[uFilled] = pxActor->GetSkinHash(1);
        m_auHelmetSkins[uFilled] = 0;
        ++uFilled;
    }
}

// Takes the sound flag off every fade event and, on a co-op server, marks the host as being in the
// final cutscene. Finish takes that mark back under the same conditions, so change both together.
void ZT_Cutscene::StartFinalCampaignCutscene()
{
    Tolva_Cutscene_Playback& rxPlayback = Tolva_Cutscene_Playback::Get();
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : m_xEvents)
        if (rxEvent && rxEvent->GetKind() == Tolva_Cutscene_Event::KIND_FADE)
            rxPlayback.ClearEventFlags(*rxEvent, kuFadeSoundFlag);
    if (ZT_Settings::IsCampaignCoop() && ZT_Cutscene_Neighbours::Get().IsServer())
        ZT_Game_Core::SetHostInFinalCampaignCutscene(true);
}

// Holds or resumes the sound track after the base has advanced the cutscene. Streaming or, in
// single player, a pausing menu holds it. Only the running cutscene that has the camera and a
// voice does this.
void ZT_Cutscene::Update(float fDeltaTime)
{
    Tolva_Cutscene::Update(fDeltaTime);
    Tolva_Cutscene_Playback& rxPlayback = Tolva_Cutscene_Playback::Get();
    int const iVoice = rxPlayback.GetSoundTrackVoice(*this);
    if (!rxPlayback.IsRunning(*this) || !rxPlayback.ControlsCamera(*this) || iVoice == -1)
        return;
    bool const bStreaming = rxPlayback.IsStreaming(*this);
    bool const bMenuPause = ZT_Settings::s_bIsSinglePlayer && ZT_Cutscene_Neighbours::Get().MenuShouldPause();
    bool const bWanted = bStreaming || bMenuPause;
    bool const bCurrent = m_bStreaming || m_bSoundTrackPaused;
    // Only the combined state counts, so one reason giving way to the other touches nothing. If
    // streaming ends while the menu pauses, both sides stay true and the members are left stale.
    // When the menu closes, wanted becomes false against a current of true, and the voice goes on.
    if (bWanted == bCurrent)
        return;
    if (bWanted)
        rxPlayback.SetVoicePaused(iVoice, true);
    else if (rxPlayback.IsVoicePlaying(iVoice))
        rxPlayback.SetVoicePaused(iVoice, false);
    else
        rxPlayback.StartVoice(iVoice);
    m_bSoundTrackPaused = bMenuPause;
    m_bStreaming = bStreaming;
}

// The base finish must come first, since the camera test below asks about the state it leaves.
void ZT_Cutscene::Finish()
{
    Tolva_Cutscene::Finish();
    // Once finished, a cutscene holds the camera no longer (the engine's
    // finish gives it back), whatever its data says of cameras.
    if (!Tolva_Cutscene_Playback::Get().ControlsCamera(*this) || !IsControllingCamera())
        ReactivateServerActors();
    if (m_bFinalCampaignCutscene && ZT_Settings::IsCampaignCoop() && ZT_Cutscene_Neighbours::Get().IsServer())
        ZT_Game_Core::SetHostInFinalCampaignCutscene(false);
    if (ZT_Settings::GetBaseMissionHashID() == kuReportingMission)
        ReportTargetKill();
}

// Wakes the actors a cutscene put to sleep. The count is taken once, before the loop: asking for
// it rebuilds the guid list that the indexes point into, so asking again on each pass could shift
// them.
void ZT_Cutscene::ReactivateServerActors()
{
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    for (unsigned int u = 0, uCount = rxGame.GetNumServerActors(); u < uCount; ++u)
    {
        uint32_t const uState = rxGame.GetServerActorState(u);
        // Skips actors that are active or whose state is not exactly 2. A word of 0x00200000 gives
        // 2 and is handled; 0x00300000 gives 3 and is left alone.
        if (rxGame.IsServerActorActive(u) ||
            ((uState >> kuCutsceneStateShift) & kuCutsceneStateMask) != kuCutsceneStateDeactivated)
            continue;
        rxGame.SendServerActorActivate(u);
        rxGame.SetServerActorState(u, uState & ~kuCutsceneStateBit21);
    }
}

// Does nothing for a cutscene outside the table. Otherwise the position of its name hash picks the
// kill method.
void ZT_Cutscene::ReportTargetKill() const
{
    unsigned int const* const puEnd = kauTargetKillCutscenes + kuNumTargetKills;
    unsigned int const* const puFound = std::find(kauTargetKillCutscenes, puEnd, m_uNameHash);
    if (puFound == puEnd)
        return;
    ZT_Cutscene_Neighbours::Get().ReportTargetKill(kuReportCategory, kszTargetKillEvent,
                                                   kaszKillMethods[puFound - kauTargetKillCutscenes]);
}
