/*
 * Films a melee kill or a special cut-away as a chain of phases read from blueprints, with slow
 * motion, eased framing and x-rayed body parts. SetInitialTypeAndVariant first stores the chosen
 * type and variant in static state; BeginUsing turns them into a variant blueprint and starts its
 * first phase. UpdateOffsetPositions then runs the phase clock, the sounds and the phase changes,
 * while UpdateCameraPositions places the camera and feeds the x-ray. In script-only mode the
 * phases run without a filmed view. End gives back sounds, menu pages and containers and clears
 * the static choice for the next melee.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"

#include <algorithm>
#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Melee_Kill_Camera_Local
{
namespace
{
// Indexed by the cut-away type in GetTypeBlueprintHash. SetupForSpecialType admits types 1 and 2
// only, so entry 0 is a placeholder that keeps the numbering.
constexpr unsigned int kauCutawayTypes[3] = {Tolva_GetHashID("UNSET"), 0xFE22CB7Fu, Tolva_GetHashID("Artillery Spotter")};
constexpr wchar_t kwszCutawayVar[] = L"ZT.MeleeCam.IsCutaway";

// The camera's own blueprint.
constexpr unsigned int kauFreqPercentageParams[4] = {0x8BBA9C04u, 0x4583EA2Au, 0x77EFF1AFu, 0x0712FD14u};
// Both frequency tables run lowest, low, normal, high, the same order as the pointer arrays in
// FreqPercentage and FreqTime; InitialiseFromBlueprint pairs them by index, so the orders must
// stay equal.
constexpr unsigned int kauFreqTimeParams[4] = {0x04FD2C53u, 0x5BACC5EDu, 0xA1A1A988u, 0x8206F543u};
constexpr unsigned int kuSpecialRepeatParam = 0xDBB7FA91u;

// Variant blueprints.
constexpr unsigned int kuSoundEventParam = 0xFE3E5EDCu;
constexpr unsigned int kuInstantStartParam = 0xCFA1ED60u;
constexpr unsigned int kuInstantReturnParam = 0x5C6D24B6u;
constexpr unsigned int kuEndTimeParam = 0x14F58BBFu;
constexpr unsigned int kuAlwaysPlayParam = 0xB59BEBBFu;

// The mission whose ladder kill of one soldier follows the frequency option.
constexpr int kiMissionRuleType = 11;
constexpr unsigned int kuMissionRuleVictim = 145795;
constexpr unsigned int kuMissionRuleBase = 0x0D578846u;

// Body-part blueprints.
constexpr unsigned int kuBodyPartLocation = 0x714F9FB5u;
constexpr unsigned int kuBodyPartContainer = 0xE7814C81u;
// Parts with this flag get their container when the x-ray starts; the others get it when their
// damage falls due in TriggerBodyPartDamage.
constexpr unsigned int kuBodyPartAttachAtStart = 0xF7CFB16Cu;
constexpr unsigned int kauBodyPartHide[2] = {0x0F7091E0u, 0xF5939FA4u};
constexpr unsigned int kuBodyPartShow = 0x6BDA574Eu;
constexpr unsigned int kuBodyPartShowAtOnce = 0x54C49B67u;
constexpr unsigned int kuXRayWeight = 0x46713247u;
constexpr unsigned int kuXRaySHMultiplier = 0x4E2A2F88u;
constexpr unsigned int kuXRaySHOffset = 0x783011DAu;

constexpr int kiBodyRigChest = 9;
constexpr int kiBodyRigHand = 25;
constexpr unsigned int kuMenuPages = 34;

// A zero hash gives null without a lookup, so callers can pass the result of GetParameterAsHash
// with its default of 0 straight in and test a single pointer.
Tolva_Blueprint const* FindMelee(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, uHash) : nullptr;
}

// Tests that the parameter exists, whatever its value; the numbered lists are counted this way.
bool Has(Tolva_Blueprint const& rxBlueprint, unsigned int uName) { return rxBlueprint.GetParameterValueByHashID(uName) != nullptr; }

unsigned int AlternativeName(unsigned int uVariant, unsigned int uIndex)
{
    return Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(uVariant, ".Alternative"), uIndex, 2);
}

float Lerp(float fFrom, float fTo, float fT) { return fFrom + (fTo - fFrom) * fT; }

// The attacker-to-victim frame: forward d (flat), right r.
void Frame(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxV, Tolva_Vector_3& rxD, Tolva_Vector_3& rxR,
           Tolva_Matrix_3x3& rxM)
{
    rxD = rxV - rxA;
    // The height difference is dropped so that the frame stays level when attacker and victim
    // stand at different heights; phase heights are then applied on world y alone.
    rxD.y = 0.0f;
    Tolva_Maths::OrientationFromDirection(rxM, rxD);
    rxR = rxM.GetColumn(0);
}

// Offsets are side (x), height (y) and along (z), measured from the victim. The height is
// subtracted from y: with the victim at (0, 5, 0), r = (1, 0, 0), d = (0, 0, 1) and offsets (2, 1,
// -3) the point is (2, 4, -3).
Tolva_Vector_3 PhasePoint(Tolva_Vector_3 const& rxV, Tolva_Vector_3 const& rxD, Tolva_Vector_3 const& rxR,
                          Tolva_Vector_3 const& rxOffsets)
{
    Tolva_Vector_3 xP = rxV + rxR * rxOffsets.x + rxD * rxOffsets.z;
    xP.y -= rxOffsets.y;
    return xP;
}

bool HasLocalPlayer() { return ZT_Player_Manager::GetLocalPlayer() != nullptr; }
unsigned int FrequencyOption() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency; }
} // namespace
} // namespace ZT_Melee_Kill_Camera_Local

using namespace ZT_Melee_Kill_Camera_Local;

// The index must be below 4, as nothing checks it here; ShouldShow passes the frequency option
// minus 1.
float* ZT_Melee_Kill_Camera::FreqPercentage(unsigned int u)
{
    float* const apf[4] = {&s_fFreqLowestPercentage, &s_fFreqLowPercentage, &s_fFreqNormalPercentage, &s_fFreqHighPercentage};
    return apf[u];
}

float* ZT_Melee_Kill_Camera::FreqTime(unsigned int u)
{
    float* const apf[4] = {&s_fFreqLowestTime, &s_fFreqLowTime, &s_fFreqNormalTime, &s_fFreqHighTime};
    return apf[u];
}

// The variant blueprint the type blueprint names under the variant's name.
Tolva_Blueprint const* ZT_Melee_Kill_Camera::FindCurrentVariant()
{
    // Two steps: the type blueprint holds a parameter named by the variant's hash, and that
    // parameter's value is the hash of the variant blueprint. A missing type, parameter or
    // blueprint gives null.
    Tolva_Blueprint const* const pxType = ZT_Melee_Kill_Camera_Local::FindMelee(s_uCurrentTypeBPHash);
    return pxType ? ZT_Melee_Kill_Camera_Local::FindMelee(pxType->GetParameterAsHash(s_uCurrentVariantBPHash, 0)) : nullptr;
}


void ZT_Melee_Kill_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_Game_Camera::InitialiseFromBlueprint(rxBlueprint);
    // The present values serve as defaults, so a parameter the blueprint leaves out keeps its
    // current setting.
    for (unsigned int u = 0; u < 4; ++u)
    {
        *FreqPercentage(u) = rxBlueprint.GetParameterAsFloat(kauFreqPercentageParams[u], *FreqPercentage(u));
        *FreqTime(u) = rxBlueprint.GetParameterAsFloat(kauFreqTimeParams[u], *FreqTime(u));
    }
    s_fSpecialMeleeMinRepeatTime = rxBlueprint.GetParameterAsFloat(kuSpecialRepeatParam, s_fSpecialMeleeMinRepeatTime);
    // -1 means that no cut-away has run yet; SetupForSpecialType then skips its repeat-time check.
    s_fLastSpecialMeleeTime = -1.0f;
}

// The same type number means different things in the two modes, so the flag passed must match the
// mode the number was chosen for. Special types outside 0 to 2 and negative normal types give 0,
// which FindMelee treats as no blueprint.
unsigned int ZT_Melee_Kill_Camera::GetTypeBlueprintHash(int iType, bool bSpecial)
{
    if (bSpecial)
        return iType >= 0 && iType < 3 ? kauCutawayTypes[iType] : 0u;
    return iType >= 0 ? ZT_ClientEntity_Actor::GetMeleeTypeHash(static_cast<unsigned int>(iType)) : 0u;
}

unsigned int ZT_Melee_Kill_Camera::GetVariantNameHash(int iVariant)
{
    return iVariant >= 0 ? ZT_ClientEntity_Actor::GetMeleeVariantHash(static_cast<unsigned int>(iVariant), false) : 0u;
}

unsigned int ZT_Melee_Kill_Camera::GetVariantOverride()
{
    // An override above 5 wraps to 0 and the wrapped value is stored, so stepping on from 5 starts
    // again at 0.
    if (s_uMeleeCurVariantOverride > 5)
        s_uMeleeCurVariantOverride = 0;
    return s_uMeleeCurVariantOverride;
}

// Counting stops at the first missing number or at kuMaxNumbered. A list with entries 0, 1 and 3
// counts as 2, and entry 3 is never reached, so numbering in the blueprints must have no gaps.
unsigned int ZT_Melee_Kill_Camera::CountNumbered(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefix)
{
    unsigned int uCount = 0;
    while (uCount < kuMaxNumbered && Has(rxBlueprint, Tolva_ConcatenateHashID(uPrefix, uCount, 2)))
        ++uCount;
    return uCount;
}

// Decides by the player's frequency option whether a melee is filmed: 0 refuses, 5 accepts at
// once, and 1 to 4 need both a minimum time since the last melee and a lucky roll.
bool ZT_Melee_Kill_Camera::ShouldShow()
{
    if (!HasLocalPlayer() || !ZT_Settings::s_bIsSinglePlayer || ZT_Multiplayer_Game::IsCOOPGame())
        return false;
    unsigned int const uOption = FrequencyOption();
    if (uOption == 0)
        return false;
    if (uOption == 5)
        return true;
    // An option outside 0 to 5 falls back to these values, a chance of 0 per cent after 10
    // seconds.
    float fPercentage = 0.0f;
    float fTime = 10.0f;
    if (uOption >= 1 && uOption <= 4)
    {
        fPercentage = *FreqPercentage(uOption - 1);
        fTime = *FreqTime(uOption - 1);
    }
    // s_fLastMeleeTime is set by BeginWithVictim in script-only mode too, so a melee that was not
    // filmed also restarts this wait.
    if (Tolva_Timers::GetLocalScaledTime() - s_fLastMeleeTime < fTime)
        return false;
    // The roll is scaled to per cent: with a percentage of 25, a roll of 0.2 becomes 20 and
    // passes, while 0.6 becomes 60 and fails.
    return fPercentage >= Tolva_Random::s_xSharedGenerator.GetUnitFloat() * 100.0f;
}

void ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(int iType, int iVariant, bool bForceSafe, bool bPlayCamera, bool bRemote)
{
    s_eInitialMeleeType = iType;
    s_eInitialMeleeVariant = iVariant;
    s_bForceSafeVariant = bForceSafe;
    // s_bSpecialType is read here, so a cut-away has to set it before calling this method.
    s_uCurrentTypeBPHash = GetTypeBlueprintHash(iType, s_bSpecialType);
    s_uCurrentVariantBPHash = GetVariantNameHash(iVariant);
    s_bRunScriptOnly = !bPlayCamera;
    s_bIsRemoteCamera = bRemote;
    Tolva_Blueprint const* const pxType = FindMelee(s_uCurrentTypeBPHash);
    // Without a type blueprint the plain variant name stays stored. FindCurrentVariant then finds
    // nothing, and BeginUsing clears the choice.
    if (!pxType)
        return;
    // The suffix goes on before the alternatives are counted, so a safe variant draws from its own
    // alternatives and never from the normal ones.
    if (bForceSafe)
        s_uCurrentVariantBPHash = Tolva_ConcatenateHashID(s_uCurrentVariantBPHash, ".Safe");
    unsigned int uAlternatives = 0;
    while (uAlternatives < kuMaxNumbered && Has(*pxType, AlternativeName(s_uCurrentVariantBPHash, uAlternatives)))
        ++uAlternatives;
    // The draw covers the base variant as well as its alternatives. With 2 alternatives it is
    // below 3: 0 keeps the base name, 1 takes alternative 0 and 2 takes alternative 1.
    unsigned int const uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(uAlternatives + 1);
    if (uPick != 0)
        s_uCurrentVariantBPHash = AlternativeName(s_uCurrentVariantBPHash, uPick - 1);
}

// Arms a cut-away on one actor. Nothing is written until the checks have passed, so a refusal
// leaves a pending melee as it was; on success the type, variant and focus actor wait in static
// state for BeginUsingWithActor.
bool ZT_Melee_Kill_Camera::SetupForSpecialType(int iType, int iVariant, unsigned int uActorGuid)
{
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (!ZT_Settings::s_bIsSinglePlayer || !pxPlayer || FrequencyOption() == 0)
        return false;
    if (s_fLastSpecialMeleeTime > -1.0f &&
        Tolva_Timers::GetServerAbsoluteTime() - s_fLastSpecialMeleeTime <= s_fSpecialMeleeMinRepeatTime)
        return false;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer->GetActor();
    if (!pxActor || pxActor->GetHealth() <= 0.0f || rxNeighbours.IsAimingThroughScope(pxActor->GetGuid()))
        return false;
    // A type already stored belongs to a melee that is waiting or running, and a cut-away must not
    // overwrite it.
    if ((iType != 1 && iType != 2) || s_eInitialMeleeType != kiTypeNone)
        return false;
    // Has to come before the next call, which picks the cut-away table by this flag.
    s_bSpecialType = true;
    SetInitialTypeAndVariant(iType, iVariant, false, true, true);
    s_uSpecialTypeFocusActorGuid = uActorGuid;
    rxNeighbours.ReturnHeldItemToIdle(pxActor->GetGuid());
    return true;
}

Tolva_Blueprint const* ZT_Melee_Kill_Camera::FindVariant() const { return FindMelee(m_uVariantHash); }

bool ZT_Melee_Kill_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    // A cut-away has a single subject, which stands in as both attacker and victim;
    // UpdateCameraPositions therefore takes its direction from the actor's facing.
    if (s_bSpecialType)
        return BeginUsing(s_uSpecialTypeFocusActorGuid, s_uSpecialTypeFocusActorGuid);
    return BeginUsing(rxActor.GetGuid(), rxActor.GetMeleeTarget());
}

// Turns the static choice into a running camera. The guids are stored before HasRoomToPlay because
// that check finds both actors through them.
bool ZT_Melee_Kill_Camera::BeginUsing(unsigned int uAttackerGuid, unsigned int uVictimGuid)
{
    if (s_eInitialMeleeType == kiTypeNone || s_eInitialMeleeVariant == kiVariantNone)
        return false;
    Tolva_Blueprint const* const pxVariant = FindCurrentVariant();
    if (!pxVariant)
    {
        // A cut-away that cannot be filmed is over too: left marked, the
        // player's next melee would look its type up among the cut-aways.
        s_eInitialMeleeType = kiTypeNone;
        s_eInitialMeleeVariant = kiVariantNone;
        s_bSpecialType = false;
        return false;
    }
    m_uAttackerGuid = uAttackerGuid;
    m_uVictimGuid = uVictimGuid;
    m_uVariantHash = pxVariant->GetHashID();
    bool const bAlways = pxVariant->GetParameterAsBool(kuAlwaysPlayParam, false);
    bool const bRoom = HasRoomToPlay();
    // With no room and no always-play flag the phases still run, but without a filmed view.
    if (!bRoom && !bAlways)
        s_bRunScriptOnly = true;
    // This one kill ignores the room result and the bPlayCamera choice, since the flag is assigned
    // anew: frequency option 0 gives script only, any other option asks for the camera.
    if (s_eInitialMeleeType == kiMissionRuleType && uVictimGuid == kuMissionRuleVictim &&
        ZT_Melee_Kill_Camera_Neighbours::Get().GetMissionBaseHash() == kuMissionRuleBase)
        s_bRunScriptOnly = HasLocalPlayer() && FrequencyOption() == 0;
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(uVictimGuid);
    if (pxVictim && (bRoom || bAlways || s_bRunScriptOnly))
        return BeginWithVictim(*pxVictim);
    m_uVictimGuid = kuNoGuid;
    return false;
}

// Resets the per-run state, then starts the first phase. The result says whether a view is filmed,
// so it is false for a script-only run even though its phases have been set up.
bool ZT_Melee_Kill_Camera::BeginWithVictim(ZT_ClientEntity_Actor const& rxVictim)
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    if (!s_bRunScriptOnly)
        ZT_Game_Camera::BeginUsingWithActor(rxVictim);
    m_uVictimGuid = rxVictim.GetGuid();
    s_fCurrentTimeScale = m_fTargetTimeScale = 1.0f;
    m_fCameraClock = 0.0f;
    s_fLastMeleeTime = Tolva_Timers::GetLocalScaledTime();
    m_bInstantPosition = false;
    // A fresh phase keeps the first one from inheriting screen effect values of an earlier run
    // through ReadPhase.
    m_xPhase = Phase();
    // The flag ensures that the preset is queued once, to match the single unqueue in
    // ShutdownSounds.
    if (!s_bRunScriptOnly && !m_bMixerQueued)
    {
        rxNeighbours.QueueMixerPreset(kuMixerPreset);
        m_bMixerQueued = true;
    }
    InitialisePhases();
    m_bHasExitDirection = false;
    // Must follow InitialisePhases, which records the chest positions used here and also sets
    // m_bInstantStart from the blueprint; called earlier, its result would be overwritten.
    HandleInitialCameraDirection();
    if (s_bSpecialType)
    {
        s_fLastSpecialMeleeTime = Tolva_Timers::GetLocalScaledTime();
        if (ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer())
        {
            if (ZT_Camera_Handler* const pxHandler = pxPlayer->GetCameraHandler())
            {
                m_xExitDirection = pxHandler->GetCameraDirection();
                m_bHasExitDirection = true;
            }
        }
        for (unsigned int u = 0; u < kuMenuPages; ++u)
        {
            // Pages 4 and 22 are left alone. End skips the same two, and the lists must agree, or
            // a page would be given a flag that was never saved.
            if (u == 4 || u == 22)
                continue;
            // The old flag is read before the page is hidden, so a page that was already hidden
            // stays hidden after End.
            m_abPageRenderingDisabled[u] = rxNeighbours.IsMenuPageRenderingDisabled(u);
            rxNeighbours.SetMenuPageRenderingDisabled(u, true);
        }
    }
    return !s_bRunScriptOnly;
}

void ZT_Melee_Kill_Camera::InitialisePhases()
{
    m_uPhaseCount = 0;
    m_xOffsets = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    m_bFirstFrame = false;
    m_xFocus = Tolva_Vector_3();
    Tolva_Blueprint const* const pxVariant = FindVariant();
    if (!pxVariant)
        return;
    // A script-only run is silent: an event of 0 also leaves m_bSoundPending false, so
    // UpdateCameraPositions has nothing to play.
    m_uSoundEvent = s_bRunScriptOnly ? 0u : pxVariant->GetParameterAsHash(kuSoundEventParam, 0);
    m_bSoundPending = m_uSoundEvent != 0;
    m_bInstantStart = pxVariant->GetParameterAsBool(kuInstantStartParam, false);
    m_bInstantReturn = pxVariant->GetParameterAsBool(kuInstantReturnParam, false);
    m_fEndTime = pxVariant->GetParameterAsFloat(kuEndTimeParam, 0.0f);
    // These chest positions stay fixed for the run. GetPoints returns them for phases with
    // bStoredPositions, which frame the place where the melee began and not the moving bodies.
    if (ZT_ClientEntity_Actor const* const pxA = ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid))
        pxA->GetChestPosition(m_xAttackerChest);
    if (ZT_ClientEntity_Actor const* const pxV = ZT_ClientEntity_Actor::FindActor(m_uVictimGuid))
        pxV->GetChestPosition(m_xVictimChest);
    // Comes last, since the first phase already relies on the values set above.
    HandlePhaseTrigger();
}

void ZT_Melee_Kill_Camera::HandleInitialCameraDirection()
{
    if (s_eInitialMeleeType != kiMissionRuleType || s_bSpecialType)
        return;
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    if (!pxHandler)
        return;
    Tolva_Vector_3 const xDirection = pxHandler->GetCameraDirection();
    Tolva_Vector_3 const xToVictim = m_xVictimChest - m_xAttackerChest;
    // A flat dot product of 0 or less puts the victim beside or behind the player's view. Looking
    // along (0, 0, 1) with the victim at (1, 0, -2) from the attacker gives -2, so the camera cuts
    // to its place and does not travel there.
    if (xToVictim.x * xDirection.x + xToVictim.z * xDirection.z <= 0.0f)
        m_bInstantStart = m_bInstantPosition = true;
}

void ZT_Melee_Kill_Camera::ReadPhase(Tolva_Blueprint const& rxBP, Phase const& rxPrevious, Phase& rxOut)
{
    // Clearing the output first means that rxPrevious must not be the same object, or the
    // inherited values below would be lost; HandlePhaseTrigger passes a copy.
    rxOut = Phase();
    rxOut.fTargetTimeScale =
        std::clamp(rxBP.GetParameterAsFloat(0x0E0B302Cu, 1.0f), kfMinTimeScale, kfMaxTimeScale);
    rxOut.fSide = rxBP.GetParameterAsFloat(0xDF438446u, 1.0f);
    rxOut.fHeight = rxBP.GetParameterAsFloat(0x1429BF87u, 1.0f);
    rxOut.fAlong = rxBP.GetParameterAsFloat(0x490FFAC8u, 1.0f);
    rxOut.bFixedRoll = rxBP.GetParameterAsBool(0x87810E53u, true);
    rxOut.fRoll = rxBP.GetParameterAsFloat(0xAC7C11DAu, 0.0f);
    rxOut.fRollRate = rxBP.GetParameterAsFloat(0x68A1B2DEu, 1.0f);
    rxOut.bSmoothOffset = rxBP.GetParameterAsBool(0x62795FC1u, false);
    rxOut.bTimeOut = rxBP.GetParameterAsBool(0x0732E87Fu, false);
    rxOut.fTimeOut = rxBP.GetParameterAsFloat(0xB2B8B386u, 0.0f);
    // After these two tests bTimeOut is true only with a positive time, which
    // UpdateOffsetPositions needs as it divides by it. A set flag with time 0 becomes no timeout,
    // and a time of 3 without the flag becomes 0.
    if (rxOut.fTimeOut <= 0.0f)
        rxOut.bTimeOut = false;
    if (!rxOut.bTimeOut)
        rxOut.fTimeOut = 0.0f;
    rxOut.bStoredPositions = rxBP.GetParameterAsBool(0xA5003D52u, false);
    rxOut.bBoneFocus = rxBP.GetParameterAsBool(0xD5ECD867u, false);
    rxOut.iAttackerBone = rxBP.GetParameterAsInt(0x3960E4A0u, -1);
    rxOut.iVictimBone = rxBP.GetParameterAsInt(0x700DE32Du, -1);
    rxOut.fFocusBlend = rxBP.GetParameterAsFloat(0x5DD370F4u, 0.5f);
    rxOut.iDamageBone = rxBP.GetParameterAsInt(0xF940CB3Du, -1);
    rxOut.fDamageTime = rxBP.GetParameterAsFloat(0x716476E0u, 0.0f);
    // Blueprints give degrees and the camera keeps radians, so the default of 46.7 becomes about
    // 0.815.
    rxOut.fFOV = rxBP.GetParameterAsFloat(0x7BCD6997u, 46.7f) * kfDegreesToRadians;
    rxOut.bTimeScaleSmooth = rxBP.GetParameterAsBool(0x26EAD4DAu, true);
    rxOut.bFOVSmooth = rxBP.GetParameterAsBool(0x1A991205u, true);
    rxOut.bSmoothCamera = rxBP.GetParameterAsBool(0x4DBBBE53u, false);
    rxOut.fSmoothCameraSpeed = rxBP.GetParameterAsFloat(0xDC163DD4u, 1.0f);
    // Only the screen effect values fall back to the previous phase; a phase that names no effect
    // carries on with the running one. Everything else falls back to a fixed default.
    rxOut.uFSFX = rxBP.GetParameterAsHash(0x7A1617D9u, rxPrevious.uFSFX);
    rxOut.fFSFXValue = rxBP.GetParameterAsFloat(0x705138B4u, rxPrevious.fFSFXValue);
    rxOut.fFSFXFadeOut = rxBP.GetParameterAsFloat(0x6F20D560u, rxPrevious.fFSFXFadeOut);
    rxOut.fFSFXFadeIn = rxBP.GetParameterAsFloat(0xE839D6A8u, rxPrevious.fFSFXFadeIn);
    rxOut.bXRay = rxBP.GetParameterAsBool(0x9402AC0Du, false);
    rxOut.bXRayCentreOnBodyPart = rxBP.GetParameterAsBool(0x7A02D2F9u, true);
    rxOut.uHitPFX = rxBP.GetParameterAsHash(0x3727CF35u, 0);
    rxOut.uVictimMarker = rxBP.GetParameterAsHash(0xBAA404C3u, 0);
    rxOut.uAttachmentMarker = rxBP.GetParameterAsHash(0xA0D435ACu, 0);
}

// Moves on to the next phase. m_uPhaseCount is the number of the phase to read now and, after the
// increment, the count of phases taken so far, which End reports.
void ZT_Melee_Kill_Camera::HandlePhaseTrigger()
{
    Tolva_Blueprint const* const pxVariant = FindVariant();
    if (!pxVariant)
        return;
    unsigned int const uName = Tolva_ConcatenateHashID(kuPhasePrefix, m_uPhaseCount, 2);
    if (m_uPhaseCount >= kuMaxNumbered || !Has(*pxVariant, uName))
    {
        // Past the last phase an ordinary filmed melee does nothing and holds its last framing
        // until it is ended from elsewhere. Script-only runs and cut-aways have to end themselves
        // here.
        if (s_bRunScriptOnly)
            End();
        else if (s_bSpecialType)
        {
            ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
            // Without a player actor the cut-away is not ended; the phase stays timed out, so the
            // next update comes here again.
            if (ZT_ClientEntity_Actor* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr)
            {
                End();
                pxActor->RequestCameraType(CAMERA_THIRDPERSON);
            }
        }
        return;
    }
    if (Tolva_Blueprint const* const pxPhase = FindMelee(pxVariant->GetParameterAsHash(uName, 0)))
    {
        // Fades the old effect with the old phase's own fade time, so it must run before m_xPhase
        // is replaced.
        if (!s_bRunScriptOnly)
            StopFSFX();
        // The easing of a timed phase starts from these values, so time scale and field of view
        // carry on from where the last phase left them.
        m_fPhaseStartTimeScale = s_fCurrentTimeScale;
        m_fPhaseStartFOV = m_fFOV;
        Phase const xPrevious = m_xPhase;
        ReadPhase(*pxPhase, xPrevious, m_xPhase);
        m_fTargetTimeScale = m_xPhase.fTargetTimeScale;
        // Needs the old body parts to know which containers to detach, so the list is cleared only
        // afterwards.
        ShutdownXRay();
        bool const bOption = !HasLocalPlayer() || ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowXRayBulletCam;
        m_axBodyParts.clear();
        if (m_xPhase.bXRay && !s_bRunScriptOnly && bOption)
        {
            SetupBodyPartsFromBlueprint(*pxPhase);
            InitialiseXRay();
        }
        // Finds the bone and offset that HandleHitPFX uses on the next line; the other way round
        // the effect would use the previous phase's bone.
        SetupPFXMarkerPoint();
        HandleHitPFX();
        m_fPhaseClock = m_fPhaseProgress = 0.0f;
        m_bFirstFrame = true;
        if (!s_bRunScriptOnly && m_xPhase.uFSFX)
        {
            float fFadeIn = m_xPhase.fFSFXFadeIn;
            // The first phase fades in with at least 2: a value of 0.5 is raised to 2, while 3
            // stays.
            if (m_uPhaseCount == 0 && fFadeIn <= 2.0f)
                fFadeIn = 2.0f;
            ZT_Core::SetFSFXValue(m_xPhase.uFSFX, m_xPhase.fFSFXValue, fFadeIn);
        }
    }
    // Counts a phase whose blueprint was not found as well, so a broken entry is passed over and
    // cannot hold up the chain.
    ++m_uPhaseCount;
}

// False when either actor is gone, and the outputs are then not to be used. Otherwise it gives the
// stored start positions or the live chest bones, with the actor's own chest position where a bone
// cannot be had.
bool ZT_Melee_Kill_Camera::GetPoints(Tolva_Vector_3& rxA, Tolva_Vector_3& rxV) const
{
    ZT_ClientEntity_Actor const* const pxA = ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid);
    ZT_ClientEntity_Actor const* const pxV = ZT_ClientEntity_Actor::FindActor(m_uVictimGuid);
    if (!pxA || !pxV)
        return false;
    if (m_xPhase.bStoredPositions)
    {
        rxA = m_xAttackerChest;
        rxV = m_xVictimChest;
        return true;
    }
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    if (!rxNeighbours.GetBonePosition(m_uAttackerGuid, kiBodyRigChest, rxA))
        pxA->GetChestPosition(rxA);
    if (!rxNeighbours.GetBonePosition(m_uVictimGuid, kiBodyRigChest, rxV))
        pxV->GetChestPosition(rxV);
    return true;
}

bool ZT_Melee_Kill_Camera::HasRoomToPlay() const
{
    ZT_ClientEntity_Actor const* const pxA = ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid);
    ZT_ClientEntity_Actor const* const pxV = ZT_ClientEntity_Actor::FindActor(m_uVictimGuid);
    if (!pxA || !pxV)
        return false;
    Tolva_Vector_3 xA, xV, xReached;
    pxA->GetChestPosition(xA);
    pxV->GetChestPosition(xV);
    bool bHit = false, bBlocked = false;
    ZT_Melee_Kill_Camera_Neighbours::Get().SweepBox(xA, xV, kfPathBox, bHit, bBlocked, xReached);
    // The straight path between the two chests must be quite free, hit or blocked both fail it.
    // The camera places are judged less strictly, failing only when both are reported.
    return !bHit && !bBlocked && CanPlacePhaseCameras(xA, xV);
}

bool ZT_Melee_Kill_Camera::CanPlacePhaseCameras(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxV) const
{
    // With nothing chosen or no variant there is no place to test, which counts as room.
    if (s_eInitialMeleeType == kiTypeNone || s_eInitialMeleeVariant == kiVariantNone)
        return true;
    Tolva_Blueprint const* const pxVariant = FindCurrentVariant();
    if (!pxVariant)
        return true;
    Tolva_Vector_3 xD, xR;
    Tolva_Matrix_3x3 xM;
    Frame(rxA, rxV, xD, xR, xM);
    unsigned int const uPhases = CountNumbered(*pxVariant, kuPhasePrefix);
    for (unsigned int u = 0; u < uPhases; ++u)
    {
        Tolva_Blueprint const* const pxPhase = FindMelee(pxVariant->GetParameterAsHash(Tolva_ConcatenateHashID(kuPhasePrefix, u, 2), 0));
        if (!pxPhase)
            continue;
        // The same three parameters and defaults as in ReadPhase; if they differed, the places
        // tested would not be the places filmed from.
        Tolva_Vector_3 const xOffsets(pxPhase->GetParameterAsFloat(0xDF438446u, 1.0f), pxPhase->GetParameterAsFloat(0x1429BF87u, 1.0f),
                                      pxPhase->GetParameterAsFloat(0x490FFAC8u, 1.0f));
        bool bHit = false, bBlocked = false;
        Tolva_Vector_3 xReached;
        ZT_Melee_Kill_Camera_Neighbours::Get().SweepBox(rxV, PhasePoint(rxV, xD, xR, xOffsets), kfPhaseBox, bHit, bBlocked, xReached);
        if (bHit && bBlocked)
            return false;
    }
    return true;
}

bool ZT_Melee_Kill_Camera::UseOrientationMatrixForCameraData() const { return !(m_pxHandler && m_pxHandler->IsBlending()); }

void ZT_Melee_Kill_Camera::Update()
{
    ZT_Game_Camera::Update();
}

void ZT_Melee_Kill_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const&)
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    // An open pause menu stops the whole step, so the phase clock, bone damage and phase changes
    // wait as well.
    if (rxNeighbours.IsPauseMenuOpen())
        return;
    // The frame's own time, unscaled by the slow motion this camera sets:
    // with a fixed frame time the phases end on the same frames however
    // long the frames take to run (the measured time would tie the game
    // time scale, and so the world, to the machine's speed).
    if (!rxNeighbours.IsSystemPaused() && Tolva_Timers::GetGameTimeScale() > 0.0f)
        m_fPhaseClock += Tolva_Timers::GetFrameTime();
    Tolva_Vector_3 xHand;
    bool const bHand = rxNeighbours.GetBonePosition(m_uAttackerGuid, kiBodyRigHand, xHand);
    for (int& riSound : m_aiSounds)
    {
        if (riSound < 0)
            continue;
        if (!rxNeighbours.IsSoundPlaying(riSound))
        {
            rxNeighbours.StopSound(riSound);
            // Marks the slot as free, so UpdateCameraPositions can put a new sound in it.
            riSound = -1;
        }
        else if (bHand)
            rxNeighbours.MoveSound(riSound, xHand);
    }
    if (!FindVariant())
        return;
    // Runs before the timeout test because a new phase replaces m_xPhase; damage due at the very
    // end of a phase, say both at 1 second, would otherwise be lost.
    HandleBoneDamage();
    if (m_xPhase.bTimeOut)
    {
        // A clock of 1.5 in a phase of 2 seconds gives 0.75. The clamp keeps a long frame from
        // carrying the easing past its target.
        m_fPhaseProgress = std::clamp(m_fPhaseClock / m_xPhase.fTimeOut, 0.0f, 1.0f);
        if (m_fPhaseProgress >= 1.0f)
            HandlePhaseTrigger();
    }
}

// Places the camera for this frame: the frame between the actors, the offset point, the focus,
// smoothing and the collision sweep build on one another in that order. The time scale, x-ray and
// end checks below run even when nothing is filmed.
void ZT_Melee_Kill_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const&)
{
    float const fDt = Tolva_Timers::GetFrameTime();
    m_fCameraClock += fDt;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    Tolva_Vector_3 xA, xV;
    if (!s_bRunScriptOnly && GetPoints(xA, xV))
    {
        // The sound waits until the attacker really plays the melee, so the two start together; a
        // cut-away does not wait for a melee sequence.
        if (m_bSoundPending && (s_bSpecialType || rxNeighbours.IsPlayingMeleeSequence(m_uAttackerGuid)))
        {
            m_bSoundPending = false;
            Tolva_Vector_3 xHand = xA;
            rxNeighbours.GetBonePosition(m_uAttackerGuid, kiBodyRigHand, xHand);
            // Takes the first free slot. If none is free the event is dropped, as the pending flag
            // is already cleared.
            for (int& riSound : m_aiSounds)
            {
                if (riSound < 0)
                {
                    riSound = rxNeighbours.PlaySoundEvent(m_uSoundEvent, xHand);
                    break;
                }
            }
        }
        Tolva_Vector_3 xD, xR;
        Tolva_Matrix_3x3 xM;
        if (s_bSpecialType)
        {
            // GetPoints has just found this actor, so the pointer needs no test. The facing is
            // flattened and added to the same point because attacker and victim coincide and give
            // no direction of their own.
            Tolva_Vector_3 const xForward = ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid)->GetCurrentOrientation().GetColumn(2);
            Frame(xA, xA + Tolva_Vector_3(xForward.x, 0.0f, xForward.z), xD, xR, xM);
        }
        else
            Frame(xA, xV, xD, xR, xM);
        Tolva_Vector_3 const xTarget(m_xPhase.fSide, m_xPhase.fHeight, m_xPhase.fAlong);
        // When the camera itself is smoothed the offset jumps to its target, as smoothing both
        // would make the move lag twice.
        if (!m_xPhase.bSmoothOffset || m_xPhase.bSmoothCamera)
            m_xOffsets = xTarget;
        else
            m_xOffsets = m_xOffsets + (xTarget - m_xOffsets) * fDt;
        Tolva_Vector_3 xP = PhasePoint(xV, xD, xR, m_xOffsets);
        Tolva_Vector_3 xF;
        ZT_ClientEntity_Actor::FindActor(m_uVictimGuid)->GetChestPosition(xF);
        if (m_xPhase.bBoneFocus)
        {
            Tolva_Vector_3 xBoneA, xBoneV;
            bool const bA = m_xPhase.iAttackerBone >= 0 && rxNeighbours.GetBonePosition(m_uAttackerGuid, m_xPhase.iAttackerBone, xBoneA);
            bool const bV = m_xPhase.iVictimBone >= 0 && rxNeighbours.GetBonePosition(m_uVictimGuid, m_xPhase.iVictimBone, xBoneV);
            // With both bones the focus lies between them, at 0 on the attacker's and at 1 on the
            // victim's. With one bone it sits on that bone, and with none the last focus is kept
            // so the view does not jump.
            xF = bA && bV ? xBoneA + (xBoneV - xBoneA) * m_xPhase.fFocusBlend : bA ? xBoneA : bV ? xBoneV : m_xFocus;
        }
        Tolva_Vector_3 xNew = xP;
        Tolva_Vector_3 xFocus = xF;
        if (m_bFirstFrame)
        {
            // Setting the position to the target makes the move below zero long, so the sweep is
            // skipped and the camera cuts. In other first frames the jump is still swept from the
            // old position and stops at an obstacle.
            if (m_bInstantPosition || s_bSpecialType || m_bJustBegun)
                m_xPosition = xP;
        }
        else
        {
            if (m_xPhase.bSmoothCamera)
            {
                // The clamp stops a long frame from overshooting. At speed 2 and a frame of 0.05
                // seconds K is 0.1, and the kfEasing share below is then taken of that shortened
                // step.
                float const fK = std::clamp(fDt * m_xPhase.fSmoothCameraSpeed, 0.0f, 1.0f);
                xP = m_xPosition + (xP - m_xPosition) * fK;
                xF = m_xFocus + (xF - m_xFocus) * fK;
            }
            xNew = m_xPosition + (xP - m_xPosition) * kfEasing;
            xFocus = m_xFocus + (xF - m_xFocus) * kfEasing;
        }
        // Moves under 0.001 are not swept, which also covers a camera that has been cut to its
        // place.
        if ((xNew - m_xPosition).Magnitude() >= 0.001f)
        {
            bool bHit = false, bBlocked = false;
            Tolva_Vector_3 xReached;
            rxNeighbours.SweepBox(m_xPosition, xNew, kfPathBox, bHit, bBlocked, xReached);
            xNew = bBlocked ? xReached : xNew;
        }
        m_xPosition = xNew;
        m_xFocus = xFocus;
        Tolva_Vector_3 const xLook = m_xFocus - m_xPosition;
        // A focus right at the camera gives no direction; the last one is kept and a division by
        // zero avoided.
        if (xLook.Magnitude() > 0.0f)
            m_xDirection = xLook * (1.0f / xLook.Magnitude());
        m_xCollisionPoint = m_xFocus + xM.Transform(m_xCollisionOffset);
        if (m_bFirstFrame)
            UpdateCameraOrientation();
    }
    EaseTimeScaleAndFOV(fDt);
    UpdateXRayParams();
    // Cleared after the positions are done, so the first-frame rules hold for one update after
    // each phase change.
    m_bFirstFrame = false;
    // An end time of 0 means no limit. Once the time is past, this runs on every update, but
    // EndMeleeCamera returns at once when script-only mode is set.
    if (m_fEndTime > 0.0f && m_fCameraClock >= m_fEndTime)
        EndMeleeCamera();
    if (rxNeighbours.IsCutsceneControllingCamera())
    {
        StopFSFX();
        EndMeleeCamera();
    }
}

// A timed phase goes from its start value by progress: from 1.0 to 0.2 at progress 0.5 gives 0.6.
// An untimed one closes a share of the remaining gap each frame: with 0.05 seconds 1.0 becomes
// 0.96, then about 0.92, slowing as it nears the target.
void ZT_Melee_Kill_Camera::EaseTimeScaleAndFOV(float fFrameTime)
{
    if (s_bRunScriptOnly)
    {
        // Without a filmed view the world must not stay in slow motion.
        s_fCurrentTimeScale = 1.0f;
        return;
    }
    bool const bTimeOut = m_xPhase.bTimeOut;
    float const fT = bTimeOut ? m_fPhaseProgress : std::min(fFrameTime, 1.0f);
    float const fScaleFrom = bTimeOut ? m_fPhaseStartTimeScale : s_fCurrentTimeScale;
    s_fCurrentTimeScale = m_xPhase.bTimeScaleSmooth ? Lerp(fScaleFrom, m_fTargetTimeScale, fT) : m_fTargetTimeScale;
    float const fFOVFrom = bTimeOut ? m_fPhaseStartFOV : m_fFOV;
    m_fFOV = m_xPhase.bFOVSmooth ? Lerp(fFOVFrom, m_xPhase.fFOV, fT) : m_xPhase.fFOV;
}

void ZT_Melee_Kill_Camera::UpdateCameraOrientation()
{
    // A free roll adds to the last angle, so it carries over from one phase to the next; a fixed
    // roll replaces it.
    m_fCurrentRoll = m_xPhase.bFixedRoll ? m_xPhase.fRoll : m_fCurrentRoll + Tolva_Timers::GetFrameTime() * m_xPhase.fRollRate;
    Tolva_Matrix_3x3 xFromDirection;
    Tolva_Maths::OrientationFromDirection(xFromDirection, m_xDirection);
    Tolva_Euler_3 xEuler = EulerOf(xFromDirection);
    // Only the roll is replaced; the other two angles keep the camera pointed along m_xDirection.
    xEuler.z = m_fCurrentRoll;
    m_xOrientation = OrientationFromEuler(xEuler);
}

// The camera may go once an end was asked for, the attacker no longer exists or the melee sequence
// has finished.
bool ZT_Melee_Kill_Camera::CanEnd() const
{
    if (m_bEndingRequested || !ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid))
        return true;
    return !ZT_Melee_Kill_Camera_Neighbours::Get().IsPlayingMeleeSequence(m_uAttackerGuid);
}

void ZT_Melee_Kill_Camera::EndMeleeCamera()
{
    if (s_bRunScriptOnly)
        return;
    m_bEndingRequested = true;
    // Set before the camera change is requested. It stops filming and slow motion on later updates
    // and turns further calls of this method into no-ops.
    s_bRunScriptOnly = true;
    if (ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer())
    {
        if (ZT_ClientEntity_Actor* const pxActor = pxPlayer->GetActor())
            pxActor->RequestCameraType(CAMERA_THIRDPERSON);
    }
    if (s_eInitialMeleeType == kiMissionRuleType && m_uVictimGuid == kuMissionRuleVictim &&
        ZT_Melee_Kill_Camera_Neighbours::Get().GetMissionBaseHash() == kuMissionRuleBase)
        StopFSFX();
}

void ZT_Melee_Kill_Camera::StopFSFX()
{
    if (m_xPhase.uFSFX)
        ZT_Core::SetFSFXValue(m_xPhase.uFSFX, 0.0f, m_xPhase.fFSFXFadeOut);
}

void ZT_Melee_Kill_Camera::ShutdownSounds()
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    for (int& riSound : m_aiSounds)
    {
        if (riSound >= 0)
            rxNeighbours.StopSound(riSound);
        riSound = -1;
    }
    // Unqueues only what BeginWithVictim queued, so calling this twice, as Reset can through End,
    // does no harm.
    if (m_bMixerQueued)
        rxNeighbours.UnqueueMixerPreset(kuMixerPreset);
    m_bMixerQueued = false;
}

void ZT_Melee_Kill_Camera::End()
{
    // After EndMeleeCamera the first call only takes back the request and the clean-up waits for
    // another call; HandlePhaseTrigger makes one when a script-only run has no phases left.
    if (m_bEndingRequested)
    {
        m_bEndingRequested = false;
        return;
    }
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    // Restoring the pages depends on s_bSpecialType, so this comes before the flag is cleared.
    if (s_bSpecialType)
    {
        for (unsigned int u = 0; u < kuMenuPages; ++u)
        {
            if (u != 4 && u != 22)
                rxNeighbours.SetMenuPageRenderingDisabled(u, m_abPageRenderingDisabled[u]);
        }
        s_bSpecialType = false;
    }
    // Needs the victim's guid to release the x-ray, which is why the guids are reset at the very
    // end.
    ClearForEnd();
    if (m_uAttackerGuid != kuNoGuid)
        rxNeighbours.RemoveMeleeAttachment(m_uAttackerGuid);
    // The type hash is still valid here, since ClearForEnd clears the variant's hash but not the
    // type's.
    if (rxNeighbours.IsGamePlaying() && (m_uAttackerGuid != kuNoGuid || m_uVictimGuid != kuNoGuid))
        rxNeighbours.ReportKillCam(m_uAttackerGuid, m_uVictimGuid, s_uCurrentTypeBPHash, m_uPhaseCount);
    m_uAttackerGuid = m_uVictimGuid = kuNoGuid;
}

// The order matters: StopFSFX reads the phase and ShutdownXRay reads the body parts, so both run
// before those are cleared.
void ZT_Melee_Kill_Camera::ClearForEnd()
{
    StopFSFX();
    ShutdownSounds();
    s_fCurrentTimeScale = m_fTargetTimeScale = 1.0f;
    s_eInitialMeleeType = kiTypeNone;
    s_eInitialMeleeVariant = kiVariantNone;
    s_bForceSafeVariant = false;
    m_uVariantHash = 0;
    s_uCurrentVariantBPHash = 0;
    m_uAttachmentId = kuNoGuid;
    ShutdownXRay();
    m_axBodyParts.clear();
    s_bRunScriptOnly = false;
    m_xPhase = Phase();
}

void ZT_Melee_Kill_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    // Sounds and time scale are reset here as well, because End may return early on a pending
    // request.
    ShutdownSounds();
    End();
    s_fCurrentTimeScale = m_fTargetTimeScale = 1.0f;
}

void ZT_Melee_Kill_Camera::AddConsoleCmdsAndVars() { Tolva_CommandConsole::AddVar(kwszCutawayVar, &s_bSpecialType); }

void ZT_Melee_Kill_Camera::RemoveConsoleCmdsAndVars() { Tolva_CommandConsole::RemoveVar(kwszCutawayVar); }

// Reads the phase's numbered body parts and records where each one's marker lies now. The list
// stops at the first missing number; a part without a blueprint or marker is left out, so a part's
// place in the list can differ from its number in the blueprint.
void ZT_Melee_Kill_Camera::SetupBodyPartsFromBlueprint(Tolva_Blueprint const& rxPhase)
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    rxNeighbours.SetXRaySkins(m_uVictimGuid, true);
    m_bXRaySkinsSet = true;
    m_axBodyParts.clear();
    for (unsigned int u = 0; u < kuMaxBodyParts; ++u)
    {
        unsigned int const uName = Tolva_ConcatenateHashID(kuBodyPartPrefix, u, 2);
        if (!Has(rxPhase, uName))
            break;
        Tolva_Blueprint const* const pxPart = FindMelee(rxPhase.GetParameterAsHash(uName, 0));
        if (!pxPart)
            continue;
        DamagedBodyPart xPart;
        if (!rxNeighbours.GetMarkerPosition(m_uVictimGuid, pxPart->GetParameterAsHash(kuBodyPartLocation, 0), xPart.xPosition))
            continue;
        xPart.uBlueprint = pxPart->GetHashID();
        xPart.uState = rxPhase.GetParameterAsHash(Tolva_ConcatenateHashID(uName, ".State"), 0);
        xPart.fDamageDelay = rxPhase.GetParameterAsFloat(Tolva_ConcatenateHashID(uName, ".DamageDelay"), 0.0f);
        xPart.bDamagePending = rxPhase.GetParameterAsBool(Tolva_ConcatenateHashID(uName, ".Damage"), false);
        xPart.bPreDamaged = rxPhase.GetParameterAsBool(Tolva_ConcatenateHashID(uName, ".PreDamaged"), false);
        m_axBodyParts.push_back(xPart);
    }
}

// Starts the x-ray on the victim and attaches the parts shown from the beginning. It relies on
// SetupBodyPartsFromBlueprint having filled the list; if the effect cannot start, the containers
// stay unattached and TriggerBodyPartDamage does nothing.
void ZT_Melee_Kill_Camera::InitialiseXRay()
{
    SetupXRayParameters();
    if (m_bXRayOn)
        ShutdownXRay();
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(m_uVictimGuid);
    if (!ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid) || !pxVictim)
        return;
    // The light set for the victim's kind (the actor rig for soldiers).
    ZT_MeshRenderEffect_XRay::InitaliseValues(pxVictim->GetClassID());
    ZT_Melee_Kill_Camera_Neighbours::XRayFeed xFeed;
    // No container is attached yet, so the view starts at the attacker's hand; UpdateXRayParams
    // moves the centre to the body part afterwards.
    xFeed.xCentre = GetAttackerHand();
    xFeed.xCamera = m_xPosition;
    xFeed.xValues = m_xXRayValues;
    xFeed.bEnabled = m_xPhase.bXRay;
    m_bXRayOn = rxNeighbours.BeginXRay(m_uVictimGuid, xFeed);
    if (!m_bXRayOn)
        return;
    m_bAttachmentInXRay = false;
    if (m_uAttachmentId != kuNoGuid)
        m_bAttachmentInXRay = rxNeighbours.AddXRayAttachment(m_uVictimGuid, m_uAttackerGuid, m_uAttachmentId);
    // ShutdownXRay above may have switched the skins off again, so they are set once more.
    rxNeighbours.SetXRaySkins(m_uVictimGuid, true);
    m_bXRaySkinsSet = true;
    for (unsigned int u = 0; u < m_axBodyParts.size(); ++u)
    {
        DamagedBodyPart& rxPart = m_axBodyParts[u];
        Tolva_Blueprint const* const pxPart = FindMelee(rxPart.uBlueprint);
        if (!pxPart)
            continue;
        if (pxPart->GetParameterAsBool(kuBodyPartAttachAtStart, false))
        {
            // A pre-damaged part is attached in its damaged state at once, so its pending damage
            // is dropped. Other parts start in state 0 and change when their delay is over.
            if (rxPart.bPreDamaged)
                rxPart.bDamagePending = false;
            AttachBodyPartContainer(u, rxPart.bPreDamaged ? rxPart.uState : 0u);
        }
        ShowListedSkinElements(*pxPart);
    }
}

// The weights of the body parts decide: the heaviest part's values are
// taken, none below the current weight (the defaults weigh 0).
void ZT_Melee_Kill_Camera::SetupXRayParameters()
{
    XRayValues xValues;
    float const fLevelMultiplier = ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierActor();
    float const fLevelOffset = ZT_MeshRenderEffect_XRay::GetLevelSHOffsetActor();
    // Applied to the defaults here and to each part's raw values below, so the level's adjustment
    // counts once whichever set wins.
    xValues.fSHMultiplier *= fLevelMultiplier;
    xValues.fSHOffset += fLevelOffset;
    for (DamagedBodyPart const& rxPart : m_axBodyParts)
    {
        Tolva_Blueprint const* const pxPart = FindMelee(rxPart.uBlueprint);
        float const fWeight = pxPart ? pxPart->GetParameterAsFloat(kuXRayWeight, 0.0f) : 0.0f;
        // On a tie the earlier part stays: weights 1, 3, 3 select the second part. A part without
        // a weight reads 0 and is never taken.
        if (fWeight <= xValues.fWeight)
            continue;
        // A chosen part replaces the whole set, so a value missing from its blueprint becomes 0
        // and not the default.
        auto const Get = [pxPart](unsigned int uName) { return pxPart->GetParameterAsFloat(uName, 0.0f); };
        xValues.fWeight = fWeight;
        xValues.fRadiusInner = Get(0x116E2512u);
        xValues.fRadiusMuscle = Get(0x238EC235u);
        xValues.fInnerCapsuleFactor = Get(0x13329F58u);
        xValues.fInnerSphereFadeOffset = Get(0xD0E01A80u);
        xValues.fInnerSphereFadePower = Get(0xCD00E178u);
        xValues.fInnerSphereFadeWidth = Get(0xCD608639u);
        xValues.fSHCameraMultiplier = Get(0x6709572Du);
        xValues.fSHMultiplier = Get(kuXRaySHMultiplier) * fLevelMultiplier;
        xValues.fSHOffset = Get(kuXRaySHOffset) + fLevelOffset;
        xValues.fSphereFadeOffset = Get(0x2A26DA4Eu);
        xValues.fSphereFadePower = Get(0xB71BEFEAu);
        xValues.fSphereFadeWidth = Get(0xB77B94ABu);
    }
    m_xXRayValues = xValues;
}

void ZT_Melee_Kill_Camera::ShowListedSkinElements(Tolva_Blueprint const& rxPart)
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    unsigned int const uCount = CountNumbered(rxPart, kuBodyPartShowAtOnce);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // A missing number reads -1, which means no element.
        int const iElement = rxPart.GetParameterAsInt(Tolva_ConcatenateHashID(kuBodyPartShowAtOnce, u, 2), -1);
        if (iElement >= 0)
            rxNeighbours.SetSkinElementVisible(m_uVictimGuid, iElement, true);
    }
}

// The hand bone is preferred; the chest stands in when the bone cannot be found.
Tolva_Vector_3 ZT_Melee_Kill_Camera::GetAttackerHand() const
{
    Tolva_Vector_3 xHand;
    if (ZT_Melee_Kill_Camera_Neighbours::Get().GetBonePosition(m_uAttackerGuid, kiBodyRigHand, xHand))
        return xHand;
    if (ZT_ClientEntity_Actor const* const pxAttacker = ZT_ClientEntity_Actor::FindActor(m_uAttackerGuid))
        pxAttacker->GetChestPosition(xHand);
    return xHand;
}

Tolva_Vector_3 ZT_Melee_Kill_Camera::GetXRayCentre() const
{
    if (!m_xPhase.bXRayCentreOnBodyPart || m_axBodyParts.empty())
        return GetAttackerHand();
    DamagedBodyPart const& rxFirst = m_axBodyParts.front();
    Tolva_Vector_3 xCentre;
    // An id of 0 means that no container is attached. The centre is then the marker position
    // recorded when the phase began.
    if (rxFirst.uContainerId &&
        ZT_Melee_Kill_Camera_Neighbours::Get().GetContainerPosition(m_uVictimGuid, rxFirst.uContainerId, xCentre))
        return xCentre;
    return rxFirst.xPosition;
}

void ZT_Melee_Kill_Camera::UpdateXRayParams()
{
    // Damage goes first because it may attach the first part's container, which GetXRayCentre can
    // then use in the same frame.
    TriggerBodyPartDamage();
    if (!m_bXRayOn)
        return;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    ZT_Melee_Kill_Camera_Neighbours::XRayFeed xFeed;
    xFeed.xCentre = GetXRayCentre();
    xFeed.xCamera = m_xPosition;
    xFeed.xValues = m_xXRayValues;
    xFeed.bEnabled = m_xPhase.bXRay;
    rxNeighbours.FeedXRay(m_uVictimGuid, xFeed);
    // Tried again each frame until it succeeds, which also picks up an attachment that arrives
    // after the x-ray has started.
    if (m_uAttachmentId != kuNoGuid && !m_bAttachmentInXRay)
        m_bAttachmentInXRay = rxNeighbours.AddXRayAttachment(m_uVictimGuid, m_uAttackerGuid, m_uAttachmentId);
}

void ZT_Melee_Kill_Camera::HandleAttachment(unsigned int uId)
{
    // The old attachment leaves the x-ray before its id is overwritten, since removal needs that
    // id; UpdateXRayParams then adds the new one.
    if (m_bAttachmentInXRay && uId != m_uAttachmentId)
        HandleDetachment();
    m_uAttachmentId = uId;
}

void ZT_Melee_Kill_Camera::HandleDetachment()
{
    if (m_bAttachmentInXRay)
        ZT_Melee_Kill_Camera_Neighbours::Get().RemoveXRayAttachment(m_uVictimGuid, m_uAttackerGuid, m_uAttachmentId);
    m_bAttachmentInXRay = false;
    m_uAttachmentId = kuNoGuid;
}

void ZT_Melee_Kill_Camera::HandleBoneDamage()
{
    if (m_xPhase.iDamageBone < 0 || m_fPhaseClock < m_xPhase.fDamageTime)
        return;
    ZT_Melee_Kill_Camera_Neighbours::Get().ApplyBoneDamage(m_uVictimGuid, m_xPhase.iDamageBone, 1.0f);
    // Setting the bone to -1 makes the damage happen once per phase; the next ReadPhase loads a
    // fresh value.
    m_xPhase.iDamageBone = -1;
}

void ZT_Melee_Kill_Camera::SetupPFXMarkerPoint()
{
    m_iPFXBone = -1;
    m_xPFXOffset = Tolva_Vector_3();
    m_xPFXOrientation.SetIdentity();
    if (!m_xPhase.uVictimMarker ||
        !ZT_Melee_Kill_Camera_Neighbours::Get().FindSkinMarker(m_uVictimGuid, m_xPhase.uVictimMarker, m_iPFXBone, m_xPFXOffset,
                                                               m_xPFXOrientation))
        m_iPFXBone = -1;
}

void ZT_Melee_Kill_Camera::HandleHitPFX()
{
    // The weapon's marker counts only when the phase names no victim marker; with both, the effect
    // plays on the victim.
    if (m_xPhase.uAttachmentMarker && !m_xPhase.uVictimMarker)
    {
        HandleHitPFXOnAttachment();
        return;
    }
    if (!m_xPhase.uHitPFX || m_iPFXBone < 0)
        return;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    Tolva_Vector_3 xBone;
    Tolva_Matrix_3x3 xBoneOrientation;
    if (!rxNeighbours.GetBonePose(m_uVictimGuid, m_iPFXBone, xBone, xBoneOrientation))
        return;
    // The marker offset is in the bone's space, so it is turned by the bone's pose before being
    // added to its position.
    Tolva_Vector_3 const xPosition = xBone + xBoneOrientation.Transform(m_xPFXOffset);
    Tolva_Vector_3 const xDirection = xBoneOrientation.Transform(m_xPFXOrientation.GetColumn(2));
    rxNeighbours.PlayBoneEffect(m_uVictimGuid, m_xPhase.uHitPFX, m_iPFXBone, xPosition, xDirection);
}

// On the weapon: the marker's place on the attacker's attachment, the
// effect riding the attacker's hand.
void ZT_Melee_Kill_Camera::HandleHitPFXOnAttachment()
{
    if (!m_xPhase.uHitPFX || m_uAttachmentId == kuNoGuid)
        return;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    Tolva_Vector_3 xMarker;
    if (rxNeighbours.GetAttachmentMarkerPosition(m_uAttackerGuid, m_uAttachmentId, m_xPhase.uAttachmentMarker, xMarker))
        rxNeighbours.PlayBoneEffect(m_uAttackerGuid, m_xPhase.uHitPFX, kiBodyRigHand, xMarker, Tolva_Vector_3());
}

void ZT_Melee_Kill_Camera::TriggerBodyPartDamage()
{
    if (!m_bXRayOn)
        return;
    for (unsigned int u = 0; u < m_axBodyParts.size(); ++u)
    {
        DamagedBodyPart& rxPart = m_axBodyParts[u];
        if (!rxPart.bDamagePending || m_fPhaseClock < rxPart.fDamageDelay)
            continue;
        // Cleared before the attempt, so damage is tried once even if the container cannot be
        // attached.
        rxPart.bDamagePending = false;
        // A container already in place only changes state; otherwise it is attached now, directly
        // in the damaged state.
        if (rxPart.uContainerId)
            ZT_Melee_Kill_Camera_Neighbours::Get().SetContainerState(m_uVictimGuid, rxPart.uContainerId, rxPart.uState);
        else
            AttachBodyPartContainer(u, rxPart.uState);
    }
}

void ZT_Melee_Kill_Camera::AttachBodyPartContainer(unsigned int uIndex, unsigned int uState)
{
    DamagedBodyPart& rxPart = m_axBodyParts[uIndex];
    Tolva_Blueprint const* const pxPart = FindMelee(rxPart.uBlueprint);
    if (!pxPart)
        return;
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    // Hiding comes before showing, so an element named in both ends up visible. Skin changes are
    // made even when the part has no container.
    for (unsigned int uHide : kauBodyPartHide)
    {
        int const iElement = pxPart->GetParameterAsInt(uHide, -1);
        if (iElement >= 0)
            rxNeighbours.SetSkinElementVisible(m_uVictimGuid, iElement, false);
    }
    int const iShown = pxPart->GetParameterAsInt(kuBodyPartShow, -1);
    if (iShown >= 0)
        rxNeighbours.SetSkinElementVisible(m_uVictimGuid, iShown, true);
    unsigned int const uContainer = pxPart->GetParameterAsHash(kuBodyPartContainer, 0);
    unsigned int const uLocation = pxPart->GetParameterAsHash(kuBodyPartLocation, 0);
    if (!uContainer || !uLocation)
        return;
    // The id follows the place in the list and must never be 0, because 0 in uContainerId means
    // nothing attached. It is stored only on success, so ShutdownXRay detaches only what is there.
    unsigned int const uId = uIndex + kuContainerIdBase;
    if (rxNeighbours.AttachContainer(m_uVictimGuid, uContainer, uLocation, uState, uId))
        rxPart.uContainerId = uId;
}

// Can be called at any time and repeatedly, as each step tests and then clears its own mark. The
// skins have a separate flag because they are switched on before the effect starts and must be
// restored even if it never did.
void ZT_Melee_Kill_Camera::ShutdownXRay()
{
    ZT_Melee_Kill_Camera_Neighbours& rxNeighbours = ZT_Melee_Kill_Camera_Neighbours::Get();
    for (DamagedBodyPart& rxPart : m_axBodyParts)
    {
        if (rxPart.uContainerId)
            rxNeighbours.DetachContainer(m_uVictimGuid, rxPart.uContainerId);
        rxPart.uContainerId = 0;
    }
    if (m_bXRayOn)
        rxNeighbours.EndXRay(m_uVictimGuid);
    if (m_bXRaySkinsSet)
        rxNeighbours.SetXRaySkins(m_uVictimGuid, false);
    m_bXRaySkinsSet = m_bXRayOn = m_bAttachmentInXRay = false;
}
