/*
 * Models an actor's heart rate frame by frame and turns it into beats, sounds, shakes, an effect
 * and the slowed time of the empty-lung state. Update takes a snapshot of the actor through a
 * replaceable neighbours object, picks a target rate and rise speed from movement, sequences and
 * traversal, then moves the rate towards that target. The order matters: damage and empty lung
 * change the rate before it is moved, and the effect reads the result. Tuning and traversal tables
 * are loaded from a blueprint by Initialise. The empty-lung time scale, zoom boost and refusal
 * timer are static, so handlers share them.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <algorithm>
#include <cstring>
#include <new>

// For the scale and the zoom boost 1.0 means no change. UpdateTimeScale moves both down from there
// while time is slowed and back up to 1.0 afterwards, never beyond it.
float ZT_Actor_HeartRateHandler::s_fEmptyLungCurrentTimeScale = 1.0f;
float ZT_Actor_HeartRateHandler::s_fEmptyLungCurrentZoomBoost = 1.0f;
float ZT_Actor_HeartRateHandler::s_fEmptyLungUnavailableTimer = 0.0f;

namespace ZT_Actor_HeartRateHandler_Local
{
namespace
{
ZT_Actor_HeartRateHandler_Neighbours s_xDefaultNeighbours;
// Null selects s_xDefaultNeighbours, see Get.
ZT_Actor_HeartRateHandler_Neighbours* s_pxNeighbours = nullptr;

// Adding and removing the console variable must use the same name, so both take it from here.
constexpr wchar_t const* kwszUnavailableTimer = L"Player.HeartRate.EmptyLungUnavailableTimer";

// The traversal tables: state, boost parameter, target parameter. Vaults
// (7, 21, 22, 23) share one pair; the impact's target is its boost's
// parameter.
struct TraversalEntry
{
    int iState;
    unsigned int uBoost;
    unsigned int uTarget;
};
constexpr TraversalEntry kaxTraversal[] = {
    {1, 0x14C6604Cu, 0x705AAB0Eu},  {2, 0x7FBC7F50u, 0xC3E2F18Au},  {3, 0x5BFBD7C4u, 0xDD642D86u},
    {4, 0xEE35946Cu, 0x1A32882Eu},  {5, 0x7CE727A1u, 0x1524D623u},  {6, 0x31E56B2Fu, 0xE8C85C31u},
    {7, 0x78F46E99u, 0xC46E4B93u},  {8, 0xAEC832D2u, 0xB099DF8Cu},  {9, 0xC9D89650u, 0xB9FC7812u},
    {10, 0xE4D22F65u, 0x1F17D5E7u}, {11, 0x7D1BCD38u, 0x1F150DFAu}, {12, 0x5F64F3A8u, 0x5F64F3A8u},
    {21, 0x78F46E99u, 0xC46E4B93u}, {22, 0x78F46E99u, 0xC46E4B93u}, {23, 0x78F46E99u, 0xC46E4B93u},
};
// Larger than the 15 entries above, so FillTables does not reallocate. Initialise empties the
// tables with clear, which keeps this capacity for the next fill.
constexpr unsigned int kuTableReserve = 24;

// The time scale and zoom boost step by frame time, not by the game step, so Update needs this
// test to hold them still during a halt.
bool IsGameHalted() { return Tolva_Timers::GetGameTimeScale() == 0.0f || Tolva_Timers::IsSystemPaused(); }

// The game settings, the difficulty option and the player's profile must all allow the zoom; any
// one of them can turn it off.
bool IsEmptyLungZoomOn()
{
    ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
    return rxGame.m_bEmptyLungZoom && rxGame.GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM) &&
           ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bEmptyLungZoom;
}

// Accepts a null actor and may return null, so callers test the result before using it.
ZT_Actor_HeartRateHandler* FindHandler(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor ? pxActor->GetHeartRateHandler() : nullptr;
}
} // namespace
} // namespace ZT_Actor_HeartRateHandler_Local

// -------------------------------------------------------------------------
// Neighbours: the defaults.

void ZT_Actor_HeartRateHandler_Neighbours::Set(ZT_Actor_HeartRateHandler_Neighbours* pxNeighbours)
{
    // Only the pointer is stored, so the object must outlive its use here. Passing null goes back
    // to the defaults.
    ZT_Actor_HeartRateHandler_Local::s_pxNeighbours = pxNeighbours;
}

ZT_Actor_HeartRateHandler_Neighbours& ZT_Actor_HeartRateHandler_Neighbours::Get()
{
    using namespace ZT_Actor_HeartRateHandler_Local;
    return ZT_Actor_HeartRateHandler_Local::s_pxNeighbours ? *ZT_Actor_HeartRateHandler_Local::s_pxNeighbours : s_xDefaultNeighbours;
}

// Returns false without touching rxFacts when the actor is not found, so a caller must not read
// the facts in that case.
bool ZT_Actor_HeartRateHandler_Neighbours::GetFacts(unsigned int uGuid, ZT_Actor_HeartRateFacts& rxFacts)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    rxFacts.fHealth = pxActor->GetHealth();
    rxFacts.fMaximumHealth = pxActor->GetMaximumHealth();
    rxFacts.uStance = pxActor->GetStance();
    rxFacts.uMovementSpeed = pxActor->GetMovementSpeed();
    rxFacts.uTraversalState = pxActor->GetTraversalState();
    // The call needs somewhere to put the sequence and its looping flag, but only whether a
    // sequence is active is kept.
    unsigned int uSequence = 0;
    bool bLooping = false;
    rxFacts.bSequence = rxFrame.GetActiveSequence(*pxActor, uSequence, bLooping);
    rxFacts.bClimbing = pxActor->IsClimbing();
    rxFacts.bCarryingBody = pxActor->GetCarryState() == ZT_ClientEntity_Actor::kuCarryCarrying;
    rxFacts.bMeleeTarget = pxActor->GetMeleeTarget() != ZT_ClientEntity_Actor::kuNoGuid;
    ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
    // The item test comes first, so the second question is only asked when there is a current
    // item.
    rxFacts.bUsingEquipment = rxHands.HasCurrentItem() && rxHands.IsCurrentBeingUsed();
    rxFacts.bAimingThroughScope = rxFrame.IsAimingThroughScope(*pxActor);
    rxFacts.bFiring = rxFrame.HasJustFired(*pxActor);
    rxFacts.bLocalPlayer = pxActor->IsLocalPlayer();
    return true;
}

void ZT_Actor_HeartRateHandler_Neighbours::GetMultipliers(unsigned int uGuid, float& rfA, float& rfB, float& rfC)
{
    // 1.0 is neutral for both the multiplications and the divisions in ReadTuning, so an actor
    // that can't be found gets the plain blueprint values.
    rfA = rfB = rfC = 1.0f;
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        rfA = pxActor->GetPerkMultiplier(0);
        rfB = pxActor->GetPerkMultiplier(1);
        rfC = pxActor->GetPerkMultiplier(5);
    }
}

float ZT_Actor_HeartRateHandler_Neighbours::GetActorHeartRate(unsigned int uGuid, float fDefault)
{
    // The rate comes from the server entity, the other facts from the client entity. Without a
    // server entity the caller's default is used.
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxServer ? pxServer->GetHeartRate() : fDefault;
}

bool ZT_Actor_HeartRateHandler_Neighbours::IsCutsceneControllingCamera() { return Tolva_Render::GetNumCutscenesControllingCamera() > 0; }

void ZT_Actor_HeartRateHandler_Neighbours::PlayShake(unsigned int uGuid, unsigned int uShake)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        Tolva_Shake_System::StartShake(uShake, pxActor->GetCurrentPosition());
}

void ZT_Actor_HeartRateHandler_Neighbours::TriggerVocalEvent(unsigned int uGuid, unsigned int uEvent)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        ZT_ClientActor_FrameNeighbours::Get().TriggerVocalEvent(*pxActor, uEvent);
}

void ZT_Actor_HeartRateHandler_Neighbours::FireActionTrigger(unsigned int uTrigger) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uTrigger); }

void ZT_Actor_HeartRateHandler_Neighbours::RequestTutorial(unsigned int uTutorial)
{
    ZT_ClientActor_FrameNeighbours::Get().RequestTutorial(uTutorial, false, false);
}

bool ZT_Actor_HeartRateHandler_Neighbours::IsMixerPresetQueued(unsigned int uPreset)
{
    return ZT_ClientActor_Neighbours::Get().IsMixerPresetQueued(uPreset);
}

void ZT_Actor_HeartRateHandler_Neighbours::UnqueueMixerPreset(unsigned int uPreset)
{
    ZT_ClientActor_Neighbours::Get().UnqueueMixerPreset(uPreset);
}

void ZT_Actor_HeartRateHandler_Neighbours::QueueMixerPreset(unsigned int uPreset)
{
    ZT_ClientActor_Neighbours::Get().QueueMixerPreset(uPreset, -1.0f, -1.0f);
}

float ZT_Actor_HeartRateHandler_Neighbours::GetMixerPresetFadeTime(unsigned int uPreset)
{
    Tolva_Sound_Mixer_Preset const* const pxPreset = Tolva_Sound_Mixer_System::FindPresetInternal(uPreset);
    // With no preset there is no fade, so the heartbeat sound tied to the effect ends together
    // with the effect.
    return pxPreset ? pxPreset->m_fFadeOutTime : 0.0f;
}

void ZT_Actor_HeartRateHandler_Neighbours::SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime)
{
    ZT_Core::SetFSFXValue(uEffect, fValue, fFadeTime);
}

void ZT_Actor_HeartRateHandler_Neighbours::SendHeartRate(unsigned int uGuid, float fRate)
{
    // The payload is the 4 raw bytes of the float, so whoever reads this message must take them
    // back as a float of the same layout.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Actor_HeartRateHandler::kusMsgHeartRate, 4, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that was created without a data buffer is not sent, so it has to be destroyed
        // here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, &fRate, 4);
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

ZT_Actor_HeartRateHandler* ZT_ClientEntity_Actor::GetHeartRateHandler() const
{
    // The cast gives null when the slot is empty or holds a handler of another type, so callers
    // must check.
    return dynamic_cast<ZT_Actor_HeartRateHandler*>(Handler(kHandlerHeartRate));
}

void ZT_ClientActor_Neighbours::InitialiseHeartRate(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_HeartRateHandler* const pxHandler = rxActor.GetHeartRateHandler())
        pxHandler->Initialise();
}

// The input handler's empty-lung toggle and question reach the actor's
// handler.
bool ZT_Actor_InputHandler_Neighbours::IsEmptyLungActive(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_HeartRateHandler const* const pxHandler = ZT_Actor_HeartRateHandler_Local::FindHandler(pxActor);
    return pxHandler && pxHandler->IsEmptyLung();
}

void ZT_Actor_InputHandler_Neighbours::ToggleEmptyLung(ZT_ClientEntity_Actor* pxActor)
{
    // The new state is the opposite of the current one, but switching on can still be refused by
    // SetIsEmptyLung, and then the toggle leaves the state off.
    if (ZT_Actor_HeartRateHandler* const pxHandler = ZT_Actor_HeartRateHandler_Local::FindHandler(pxActor))
        pxHandler->SetIsEmptyLung(!pxHandler->IsEmptyLung());
}

// -------------------------------------------------------------------------
// Construction and tuning.

ZT_Actor_HeartRateHandler::ZT_Actor_HeartRateHandler(unsigned int uActorGuid)
{
    eKind = ZT_ClientActor_HandlerKind::HeartRate;
    // Must be set before Initialise, which looks the actor up by this guid.
    uOwnerGuid = uActorGuid;
    m_axBoosts.reserve(ZT_Actor_HeartRateHandler_Local::kuTableReserve);
    m_axTargets.reserve(ZT_Actor_HeartRateHandler_Local::kuTableReserve);
    Initialise();
}

// Reads the blueprint and applies the three perk multipliers. Broadly, fA scales rate limits and
// movement targets, fB scales how fast the rate falls, and fC divides rises and boosts. Not every
// value is scaled: the traversal and melee rises, for example, are taken as they are.
ZT_Actor_HeartRateHandler::Tuning ZT_Actor_HeartRateHandler::ReadTuning(Tolva_Blueprint const& rxBP, float fA, float fB, float fC)
{
    // Guards the divisions below: a multiplier of 0 or less counts as 1. With fC at 2, a run rise
    // of 3 per second becomes 1.5.
    float const fDiv = fC > 0.0f ? fC : 1.0f;
    auto F = [&rxBP](unsigned int uHash, float fDefault) { return rxBP.GetParameterAsFloat(uHash, fDefault); };
    Tuning x;
    // Read first because several limits below fall back on it. If the blueprint has no value for
    // fEmptyLungLimit, a resting rate of 60 and fA of 1.1 give 66.
    x.fRestingRate = F(0xACDB004Cu, 60.0f);
    x.fCalmFloor = F(0xE024C71Bu, 55.0f);
    x.fSlowTimeLimit = F(0x64D6A140u, x.fRestingRate);
    x.fSlowTimeEnd = F(0x8FBD7927u, x.fRestingRate) * fA;
    x.fEmptyLungLimit = F(0x672863C3u, x.fRestingRate) * fA;
    x.fEmptyLungEnd = F(0xAD94006Au, x.fRestingRate) * fA;
    x.fRunTarget = F(0xA12F81C7u, 60.0f) * fA;
    x.fSprintTarget = F(0x58E1215Eu, 60.0f) * fA;
    x.fRunRise = F(0xCA08354Eu, 3.0f) / fDiv;
    x.afSprintRise[0] = F(0xB2A4EC77u, 3.0f) / fDiv;
    x.afSprintRise[1] = F(0xB642B999u, 3.0f) / fDiv;
    x.afSprintRise[2] = F(0x2CE6A790u, 3.0f) / fDiv;
    x.fStandingFall = F(0x76FE3971u, 2.5f) * fB;
    x.fCrouchingFall = F(0x74EEDC5Au, x.fStandingFall) * fB;
    x.fProneFall = F(0x9A4A7DB5u, x.fCrouchingFall) * fB;
    x.fTraversalRise = F(0xCC897291u, 3.0f);
    x.fClimbBoost = F(0x87092024u, 10.0f) / fDiv;
    x.fCarryBoost = F(0xD76E6AB9u, 9.0f) / fDiv;
    x.fClimbTarget = F(0x67F89CB8u, 60.0f);
    x.fCarryTarget = F(0xFB895FA5u, 60.0f);
    x.fMeleeTarget = F(0x1C63BB85u, 60.0f);
    x.fMeleeRise = F(0x24D28BB1u, 3.0f);
    x.fEmptyLungRise = F(0x31E2BB28u, 1.0f) / fDiv;
    x.fCalmFall = F(0x273E8447u, 0.5f);
    x.fDamageBoostScale = F(0x29FC5CA2u, 1.0f);
    x.fDamageBoostCap = F(0x5A525441u, 5.0f);
    x.fDamageBoostCooldown = F(0xDB7E1AAEu, 1.0f);
    x.fMaximumRate = F(0x3288B4B6u, 180.0f) * fA;
    x.fSprintBandLimit = F(0xFB79FA14u, 120.0f);
    x.fMinimumTimeScale = F(0xFBC3262Du, 0.75f);
    x.fTimeScaleFall = F(0x9EBF9D45u, 0.5f);
    x.fTimeScaleRecovery = F(0xF0E99100u, 1.0f);
    x.fSpreadRate = F(0x28480BE4u, 120.0f) * fA;
    x.fSprintStartLimit = F(0xDFE853ECu, 100.0f) * fA;
    x.fMinimumZoomBoost = F(0x5B2E2340u, 1.0f);
    x.fZoomBoostRate = F(0x9DD5EA7Fu, 1.0f);
    x.uEffect = rxBP.GetParameterAsHash(0xC27D24ADu, 0);
    x.fEffectFadeIn = F(0x5C368ACFu, 3.0f);
    x.fEffectFadeOut = F(0x73F7115Eu, 3.0f);
    x.fEffectValue = F(0x54E25C32u, 1.0f);
    x.fEffectLimit = F(0xDB01286Au, 110.0f) * fA;
    x.fShakeLimit = F(0xAF562706u, 85.0f);
    x.fRefusalTime = F(0x483A3AEDu, 2.0f);
    return x;
}

// The divisor is applied to the boosts only; the targets keep their blueprint values. Initialise
// passes a divisor above 0 and has emptied both tables, since entries are appended here.
void ZT_Actor_HeartRateHandler::FillTables(Tolva_Blueprint const& rxBP, float fRiseDivisor)
{
    using namespace ZT_Actor_HeartRateHandler_Local;
    for (TraversalEntry const& rxEntry : kaxTraversal)
    {
        m_axBoosts.emplace_back(rxEntry.iState, rxBP.GetParameterAsFloat(rxEntry.uBoost, 0.0f) / fRiseDivisor);
        m_axTargets.emplace_back(rxEntry.iState, rxBP.GetParameterAsFloat(rxEntry.uTarget, 0.0f));
    }
    // The list is in state order already; keep the binary search honest.
    std::sort(m_axBoosts.begin(), m_axBoosts.end());
    std::sort(m_axTargets.begin(), m_axTargets.end());
}

// Runs from the constructor and again whenever InitialiseHeartRate asks for it, so it must cope
// with tables and tuning that are already filled.
void ZT_Actor_HeartRateHandler::Initialise()
{
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    ZT_Actor_HeartRateFacts xFacts;
    // Starting from the current health keeps the first Update from taking an old value for damage.
    // If the actor isn't found, the stored health stays as it was.
    if (rxN.GetFacts(uOwnerGuid, xFacts))
        m_fLastHealth = xFacts.fHealth;
    m_axBoosts.clear();
    m_axTargets.clear();
    unsigned int const uTuning = ZT_Settings::GetGameModeRules().IsAdversarialMP() ? kuTuningAdversarial : kuTuning;
    // Without the blueprint the tuning keeps its present values and the tables stay empty, which
    // the lookups treat as no traversal entry.
    if (Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Actor::kuPlayerBlueprintType, uTuning))
    {
        float fA = 1.0f, fB = 1.0f, fC = 1.0f;
        rxN.GetMultipliers(uOwnerGuid, fA, fB, fC);
        m_xTuning = ReadTuning(*pxBP, fA, fB, fC);
        FillTables(*pxBP, fC > 0.0f ? fC : 1.0f);
    }
    // Must follow the tuning, whose resting rate is the fallback. Rate and target start equal, so
    // there is nothing to rise or fall towards yet.
    m_fHeartRate = m_fTargetRate = rxN.GetActorHeartRate(uOwnerGuid, m_xTuning.fRestingRate);
    m_fRiseRate = m_xTuning.fRunRise;
    s_fEmptyLungUnavailableTimer = 0.0f;
}

// -------------------------------------------------------------------------
// Small operations.

float ZT_Actor_HeartRateHandler::Find(StateTable const& rxTable, int iState, bool& rbFound)
{
    // A binary search, so the table must be sorted by state. State 15 stops at the entry for 21,
    // which doesn't match, so rbFound is false and the result 0.
    auto const it = std::lower_bound(rxTable.begin(), rxTable.end(), iState,
                                     [](std::pair<int, float> const& rxEntry, int iKey) { return rxEntry.first < iKey; });
    rbFound = it != rxTable.end() && it->first == iState;
    return rbFound ? it->second : 0.0f;
}

// While the reduction's timer runs, UpdateHeartRate ignores the target rate, the rise rate and the
// frame boost. A second call replaces a reduction in progress, and an amount of 0 or less changes
// nothing.
void ZT_Actor_HeartRateHandler::ReduceHeartRate(float fAmount, float fDuration, float fHold)
{
    if (!(fAmount > 0.0f))
        return;
    // A reduction can't aim below the resting rate: 20 off a rate of 70 with a resting rate of 60
    // aims for 60, not 50.
    m_fReductionTarget = std::max(m_xTuning.fRestingRate, m_fHeartRate - fAmount);
    m_fReductionTimer = m_fReductionDuration = fDuration;
    m_fReductionHold = fHold;
    // No time to spread the fall over: it happens at once.
    if (!(fDuration > 0.0f))
    {
        m_fHeartRate = m_fReductionTarget;
        // The timer now carries the hold. With a resting rate of 60, a call with amount 20,
        // duration 0 and hold 3 at a rate of 90 drops it to 70 at once. The duration of 0 then
        // makes UpdateHeartRate put the rate back to 70 on each step until the 3 seconds are used
        // up.
        m_fReductionTimer = fHold > 0.0f ? fHold : 0.0f;
        m_fReductionDuration = 0.0f;
        m_fReductionHold = 0.0f;
    }
}

// Adds the state's boost to the rate at once, without an upper limit; the cap is applied by the
// next UpdateHeartRate of a living actor. A state that is not in the table changes nothing.
void ZT_Actor_HeartRateHandler::BoostHeartRate(unsigned int uTraversalState)
{
    if (m_axBoosts.empty())
        return;
    bool bFound = false;
    float const fBoost = Find(m_axBoosts, static_cast<int>(uTraversalState), bFound);
    if (bFound)
        m_fHeartRate += fBoost;
}

// Looks up fresh facts instead of using those of the last Update. The result is 0 for a missing
// actor, an empty table and an unlisted state alike, so 0 has to be read as no target.
float ZT_Actor_HeartRateHandler::GetTargetHeartRateFromTraversalMovementState() const
{
    if (m_axTargets.empty())
        return 0.0f;
    ZT_Actor_HeartRateFacts xFacts;
    if (!ZT_Actor_HeartRateHandler_Neighbours::Get().GetFacts(uOwnerGuid, xFacts))
        return 0.0f;
    bool bFound = false;
    return Find(m_axTargets, static_cast<int>(xFacts.uTraversalState), bFound);
}

void ZT_Actor_HeartRateHandler::StartFSFX()
{
    ZT_Actor_HeartRateHandler_Neighbours::Get().SetFSFXValue(m_xTuning.uEffect, m_xTuning.fEffectValue, m_xTuning.fEffectFadeIn);
}

void ZT_Actor_HeartRateHandler::StopFSFX()
{
    // The value 0 turns the effect off. It must name the same effect as StartFSFX, so both take it
    // from the tuning.
    ZT_Actor_HeartRateHandler_Neighbours::Get().SetFSFXValue(m_xTuning.uEffect, 0.0f, m_xTuning.fEffectFadeOut);
}

void ZT_Actor_HeartRateHandler::SendUpdateMessage() { ZT_Actor_HeartRateHandler_Neighbours::Get().SendHeartRate(uOwnerGuid, m_fHeartRate); }

float ZT_Actor_HeartRateHandler::GetEmptyLungTimeScale()
{
    // The scale applies to solo play only. Elsewhere the shared value may still move, but callers
    // get 1.0.
    return ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop() ? s_fEmptyLungCurrentTimeScale : 1.0f;
}

void ZT_Actor_HeartRateHandler::AddConsoleVars()
{
    using namespace ZT_Actor_HeartRateHandler_Local;
    // The console gets the address of a static, which stays valid however many handlers come and
    // go.
    Tolva_CommandConsole::AddVar(kwszUnavailableTimer, &s_fEmptyLungUnavailableTimer, -1.0f, 10.0f);
}

void ZT_Actor_HeartRateHandler::RemoveConsoleVars() { Tolva_CommandConsole::RemoveVar(ZT_Actor_HeartRateHandler_Local::kwszUnavailableTimer); }

void ZT_Actor_HeartRateHandler::Test_Reset()
{
    s_fEmptyLungCurrentTimeScale = 1.0f;
    s_fEmptyLungCurrentZoomBoost = 1.0f;
    s_fEmptyLungUnavailableTimer = 0.0f;
}

// -------------------------------------------------------------------------
// Empty lung.

void ZT_Actor_HeartRateHandler::SetIsEmptyLung(bool bOn)
{
    // Asking for the present state does nothing, so the triggers and vocal events below fire once
    // per change and not on every call.
    if (bOn == m_bEmptyLung)
        return;
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    if (bOn)
    {
        if (!CanEmptyLung())
        {
            // A refusal only starts this timer, which Update counts down. The flags, the trigger
            // and the vocal event are left alone.
            s_fEmptyLungUnavailableTimer = m_xTuning.fRefusalTime;
            return;
        }
        rxN.FireActionTrigger(kuTriggerEmptyLungOn);
        m_bEmptyLung = m_bEmptyLungRequest = true;
        m_fTimeInEmptyLung = 0.0f;
        // Slowed time is granted only if the rate is low enough on entry. It isn't granted later
        // in the same hold, even if the rate drops under the limit.
        if (m_fHeartRate < m_xTuning.fSlowTimeLimit)
            m_bSlowTime = true;
        rxN.TriggerVocalEvent(uOwnerGuid, ZT_ClientEntity_Actor::ZT_VOCALEVENT_HOLD_BREATH);
        return;
    }
    rxN.FireActionTrigger(kuTriggerEmptyLungOff);
    m_bEmptyLung = m_bEmptyLungRequest = false;
    m_bSlowTime = false;
    rxN.TriggerVocalEvent(uOwnerGuid, ZT_ClientEntity_Actor::ZT_VOCALEVENT_EXHALE);
}

// -------------------------------------------------------------------------
// The frame.

void ZT_Actor_HeartRateHandler::Update()
{
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    ZT_Actor_HeartRateFacts xFacts;
    // Without an actor the whole frame is skipped, timers included.
    if (!rxN.GetFacts(uOwnerGuid, xFacts))
        return;
    float const fStep = Tolva_Timers::GetGameTime();
    float const fFrame = Tolva_Timers::GetFrameTime();

    if (s_fEmptyLungUnavailableTimer > 0.0f)
        s_fEmptyLungUnavailableTimer = std::max(0.0f, s_fEmptyLungUnavailableTimer - fStep);
    m_fUpdateMessageTimer -= fFrame;
    if (m_fUpdateMessageTimer < 0.0f)
    {
        // Sent before this frame's changes, so the message carries the rate as the previous frame
        // left it.
        SendUpdateMessage();
        // The timer is set, not added to, so a long frame causes one message and no burst to catch
        // up.
        m_fUpdateMessageTimer = kfUpdateMessageInterval;
    }
    // The target is rebuilt from rest each frame; the steps below only override it. A target left
    // over from an earlier frame would otherwise keep the rate up.
    m_fTargetRate = m_xTuning.fRestingRate;
    UpdateDamageBoost(xFacts, fStep);
    UpdateTargets(xFacts);
    UpdateEmptyLung(xFacts, fStep, fFrame);
    if (!ZT_Actor_HeartRateHandler_Local::IsGameHalted())
        UpdateTimeScale(fFrame);
    if (xFacts.bLocalPlayer)
        if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
            pxPlayer->SetEmptyLungTimeScale(GetEmptyLungTimeScale());
    // Placed after the steps that raise the rate or pick a target, so it overrides them, and
    // before UpdateHeartRate, which then finds rate and target equal.
    if (rxN.IsCutsceneControllingCamera())
        m_fHeartRate = m_fTargetRate = m_xTuning.fRestingRate;
    UpdateHeartRate(xFacts, fStep);
    if (m_fHeartRate > kfTutorialRate)
        rxN.RequestTutorial(kuTutorial);
    UpdateEffect(xFacts, fFrame);
}

void ZT_Actor_HeartRateHandler::UpdateDamageBoost(ZT_Actor_HeartRateFacts const& rxFacts, float fStep)
{
    float const fHealth = rxFacts.fHealth;
    if (m_fDamageCooldown > 0.0f)
        m_fDamageCooldown -= fStep;
    // A maximum health of 0 gives no percentage to boost by; a dead
    // actor's rate stays as it is.
    else if (fHealth < m_fLastHealth && rxFacts.fMaximumHealth > 0.0f && fHealth > 0.0f)
    {
        float const fLostPercent = (m_fLastHealth - fHealth) / rxFacts.fMaximumHealth * 100.0f;
        // With the default scale of 1 and cap of 5, losing 2 of 100 health adds 2 to the rate,
        // while losing 10 of 100 adds 5.
        m_fHeartRate += std::min(m_xTuning.fDamageBoostCap, m_xTuning.fDamageBoostScale * fLostPercent);
        m_fDamageCooldown = m_xTuning.fDamageBoostCooldown;
    }
    // Health lost during the cooldown is not saved up for later.
    m_fLastHealth = fHealth;
}

// Later choices win: movement or sequence first, then a melee target within a sequence, and a
// traversal target over all of them. Idle and slower movement set no rise rate, so the one from an
// earlier frame stays in force.
void ZT_Actor_HeartRateHandler::UpdateTargets(ZT_Actor_HeartRateFacts const& rxFacts)
{
    Tuning const& t = m_xTuning;
    m_fFrameBoost = 0.0f;
    if (rxFacts.bSequence)
    {
        m_fRiseRate = t.fRunRise;
        if (rxFacts.bClimbing || rxFacts.bCarryingBody)
        {
            if (!m_bSequenceBoostGiven)
            {
                // The first frame of climbing or carrying gives a single boost and leaves the
                // target alone; the following frames set the target instead. Climbing takes
                // precedence if both are true.
                m_fFrameBoost = rxFacts.bClimbing ? t.fClimbBoost : t.fCarryBoost;
                m_bSequenceBoostGiven = true;
            }
            else
            {
                m_fTargetRate = rxFacts.bClimbing ? t.fClimbTarget : t.fCarryTarget;
                m_fRiseRate = t.fTraversalRise;
            }
        }
        if (rxFacts.bMeleeTarget)
        {
            m_fTargetRate = t.fMeleeTarget;
            m_fRiseRate = t.fMeleeRise;
        }
    }
    else
    {
        // Clearing the flag only outside a sequence limits the boost to once per unbroken
        // sequence.
        m_bSequenceBoostGiven = false;
        if (rxFacts.uStance != ZT_ACTORSTANCE_PRONE)
        {
            if (rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_RUN)
            {
                m_fTargetRate = t.fRunTarget;
                m_fRiseRate = t.fRunRise;
            }
            else if (rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_SPRINT)
            {
                // The target is never below the current rate, so sprinting can't lower it. A rate
                // of 130 with a sprint target of 110 stays at 130.
                m_fTargetRate = std::max(m_fHeartRate, t.fSprintTarget);
                // The rise depends on the band the rate is in. With limits of 100 and 120, a rate
                // of 90 uses the first value, 110 the second and 130 the third.
                m_fRiseRate = m_fHeartRate < t.fSprintStartLimit ? t.afSprintRise[0]
                              : m_fHeartRate < t.fSprintBandLimit ? t.afSprintRise[1]
                                                                  : t.afSprintRise[2];
            }
        }
    }
    bool bFound = false;
    float const fTraversal = m_axTargets.empty() ? 0.0f : Find(m_axTargets, static_cast<int>(rxFacts.uTraversalState), bFound);
    // An entry whose value is 0 counts as no target, the same as an unlisted state, so the choice
    // made above stands.
    if (fTraversal != 0.0f)
    {
        m_fTargetRate = fTraversal;
        m_fRiseRate = t.fTraversalRise;
    }
}

void ZT_Actor_HeartRateHandler::UpdateEmptyLung(ZT_Actor_HeartRateFacts const& rxFacts, float fStep, float fFrame)
{
    Tuning const& t = m_xTuning;
    if (m_bEmptyLung)
    {
        m_fHeartRate += fStep * t.fEmptyLungRise;
        // Target and rate are made equal so that UpdateHeartRate doesn't pull the rate back
        // towards rest and undo the rise.
        m_fTargetRate = m_fHeartRate;
        if (fStep > 0.0f)
            m_fTimeInEmptyLung += fFrame;
        // Slowed time can end before the hold does. Rising 1 per second from 70, with limits of 80
        // and 90, time is slowed for 10 seconds and the hold lasts 20.
        if (m_fHeartRate >= t.fSlowTimeEnd)
            m_bSlowTime = false;
        if (m_fHeartRate >= t.fEmptyLungEnd)
        {
            // Marks a hold ended by the rate and not by a request. The return below leaves it set
            // until the next frame's call, which clears it.
            m_bForcedOut = true;
            SetIsEmptyLung(false);
        }
        return;
    }
    m_bForcedOut = false;
    // Calm needs a living, idle actor with no sequence and no equipment in use, and a rate already
    // at or below rest. Only then may the rate sink under the resting rate.
    if (rxFacts.fHealth > 0.0f && rxFacts.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE && !rxFacts.bSequence && !rxFacts.bUsingEquipment && m_fHeartRate <= t.fRestingRate)
    {
        if (m_fHeartRate > t.fCalmFloor)
            m_fHeartRate = std::max(t.fCalmFloor, m_fHeartRate - fStep * t.fCalmFall);
        // Without this the target would still be the resting rate, and UpdateHeartRate would lift
        // the rate again. From 60 to a floor of 55 at 0.5 per second takes 10 seconds.
        m_fTargetRate = m_fHeartRate;
    }
}

void ZT_Actor_HeartRateHandler::UpdateTimeScale(float fFrame)
{
    Tuning const& t = m_xTuning;
    if (m_bSlowTime)
    {
        // With the default fall of 0.5 per second and minimum of 0.75, the scale goes from 1.0 to
        // its minimum in half a second of frame time.
        s_fEmptyLungCurrentTimeScale = std::max(t.fMinimumTimeScale, s_fEmptyLungCurrentTimeScale - fFrame * t.fTimeScaleFall);
        if (ZT_Actor_HeartRateHandler_Local::IsEmptyLungZoomOn())
            s_fEmptyLungCurrentZoomBoost = std::max(t.fMinimumZoomBoost, s_fEmptyLungCurrentZoomBoost - fFrame * t.fZoomBoostRate);
        return;
    }
    if (s_fEmptyLungCurrentTimeScale >= 1.0f)
        s_fEmptyLungCurrentTimeScale = 1.0f;
    else
        s_fEmptyLungCurrentTimeScale = std::min(1.0f, s_fEmptyLungCurrentTimeScale + fFrame * t.fTimeScaleRecovery);
    // The way back doesn't ask whether the zoom option is on, so a boost begun before the option
    // was switched off still returns to 1.0.
    s_fEmptyLungCurrentZoomBoost = std::min(1.0f, s_fEmptyLungCurrentZoomBoost + fFrame * t.fZoomBoostRate);
}

void ZT_Actor_HeartRateHandler::UpdateHeartRate(ZT_Actor_HeartRateFacts const& rxFacts, float fStep)
{
    // A dead actor's rate is frozen and it has no further beats.
    if (rxFacts.fHealth <= 0.0f)
        return;
    Tuning const& t = m_xTuning;
    m_fReductionTimer -= fStep;
    if (m_fReductionTimer > 0.0f)
    {
        if (m_fHeartRate > m_fReductionTarget && m_fReductionDuration > 0.0f)
            m_fHeartRate = std::max(t.fRestingRate, m_fHeartRate - m_fReductionTarget * (fStep / m_fReductionDuration));
        else
        {
            m_fHeartRate = m_fReductionTarget;
            if (m_fReductionHold > 0.0f)
            {
                // The target is reached, so the timer is reloaded with the hold. Clearing the hold
                // lets that happen only once; otherwise the reduction would never end.
                m_fReductionTimer = m_fReductionHold;
                m_fReductionHold = 0.0f;
            }
        }
    }
    else
    {
        // The one-time boost is added before the comparison. It is not kept for later: a boost
        // that falls within a reduction is lost, because UpdateTargets resets it each frame.
        m_fHeartRate += m_fFrameBoost;
        if (m_fHeartRate < m_fTargetRate)
            m_fHeartRate = std::min(m_fTargetRate, m_fHeartRate + fStep * m_fRiseRate);
        else
        {
            float const fFall = rxFacts.uStance == ZT_ACTORSTANCE_STANDING ? t.fStandingFall
                                : rxFacts.uStance == ZT_ACTORSTANCE_PRONE  ? t.fProneFall
                                                                           : t.fCrouchingFall;
            // Neither direction overshoots the target. From 61 with a target of 60, a fall of 2.5
            // per second and a step of 1 second, the rate stops at 60, not 58.5.
            m_fHeartRate = std::max(m_fTargetRate, m_fHeartRate - fStep * fFall);
        }
    }
    UpdateBeats(rxFacts, fStep);
    // Damage, traversal boosts and empty lung add to the rate without a limit of their own; this
    // caps the sum.
    m_fHeartRate = std::min(m_fHeartRate, t.fMaximumRate);
}

void ZT_Actor_HeartRateHandler::UpdateBeats(ZT_Actor_HeartRateFacts const& rxFacts, float fStep)
{
    // Tested before the timer is counted down, so the flag is still set during the frame in which
    // the timer runs out.
    if (m_bBeat && m_fBeatFlagTimer <= 0.0f)
        m_bBeat = false;
    m_fTimeToBeat -= fStep;
    m_fBeatFlagTimer -= fStep;
    // A shake time of 0 or more is armed, and -1 marks it as played for this interval. A step long
    // enough to pass both times plays both shakes, and then the beat, in one call.
    if (m_fFirstShakeTime >= 0.0f && m_fTimeToBeat <= m_fFirstShakeTime)
    {
        PlayHeartBeatShake(rxFacts, kuShakeFirst);
        m_fFirstShakeTime = -1.0f;
    }
    if (m_fSecondShakeTime >= 0.0f && m_fTimeToBeat <= m_fSecondShakeTime)
    {
        PlayHeartBeatShake(rxFacts, kuShakeSecond);
        m_fSecondShakeTime = -1.0f;
    }
    if (m_fTimeToBeat > 0.0f)
        return;
    PlayHeartBeat(rxFacts);
    m_bBeat = true;
    m_fBeatFlagTimer = kfBeatFlagTime;
    // A rate of 0 or below would never beat again (or beat backwards).
    float const fInterval = 60.0f / std::max(1.0f, m_fHeartRate);
    // Keep the beats' phase: the next interval starts when this beat was due.
    m_fTimeToBeat += fInterval;
    // If a step overran by a whole interval or more, the carried phase is dropped. An overrun of
    // 0.02 with an interval of 1 second leaves 0.98; an overrun of 1.5 starts afresh at 1 second
    // instead of beating on every frame to catch up.
    if (m_fTimeToBeat <= 0.0f)
        m_fTimeToBeat = fInterval;
    // Both are compared with the time left, so they lie shortly after the beat. At a rate of 60
    // the interval is 1 second and the shakes come 0.1 and 0.35 seconds after the beat; at 120
    // they come after 0.05 and 0.175.
    m_fFirstShakeTime = 0.9f * fInterval;
    m_fSecondShakeTime = 0.65f * fInterval;
}

void ZT_Actor_HeartRateHandler::PlayHeartBeatShake(ZT_Actor_HeartRateFacts const& rxFacts, unsigned int uShake)
{
    // Through a scope the rate doesn't matter and only firing suppresses the shake. Otherwise the
    // rate must have reached the limit.
    bool const bPlays = rxFacts.bAimingThroughScope ? !rxFacts.bFiring : m_fHeartRate >= m_xTuning.fShakeLimit;
    if (bPlays)
        ZT_Actor_HeartRateHandler_Neighbours::Get().PlayShake(uOwnerGuid, uShake);
}

void ZT_Actor_HeartRateHandler::PlayHeartBeat(ZT_Actor_HeartRateFacts const& rxFacts)
{
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    if (rxFacts.bAimingThroughScope)
    {
        // The pitch follows the rate, so 90 with a resting rate of 60 gives 1.5. A resting rate of
        // 0 or less can't be divided by and gives 1.
        float const fPitch = m_xTuning.fRestingRate > 0.0f ? m_fHeartRate / m_xTuning.fRestingRate : 1.0f;
        rxN.PlaySoundEvent(uOwnerGuid, m_bEmptyLung ? kuSoundEmptyLung : kuSoundBreathing, fPitch, true);
    }
    else if (m_bEffectActive || m_fPresetFadeTimer > 0.0f)
        rxN.PlaySoundEvent(uOwnerGuid, kuSoundEffect, 1.0f, false);
}

void ZT_Actor_HeartRateHandler::UpdateEffect(ZT_Actor_HeartRateFacts const& rxFacts, float fFrame)
{
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    // Death counts as being below the limit, so a dead actor's effect is switched off although its
    // rate no longer moves.
    bool const bAbove = rxFacts.fHealth > 0.0f && m_fHeartRate > m_xTuning.fEffectLimit;
    // Acts only when the limit is crossed. Starting again on each frame above it would restart the
    // fade-in.
    if (bAbove && !m_bEffectActive)
    {
        m_bEffectActive = true;
        if (!rxN.IsMixerPresetQueued(kuMixerPreset))
            rxN.QueueMixerPreset(kuMixerPreset);
        StartFSFX();
    }
    else if (!bAbove && m_bEffectActive)
    {
        m_bEffectActive = false;
        // Keeps PlayHeartBeat sounding the effect's heartbeat while the mixer preset fades, so the
        // sound doesn't stop before the mix has returned.
        m_fPresetFadeTimer = rxN.GetMixerPresetFadeTime(kuMixerPreset);
        rxN.UnqueueMixerPreset(kuMixerPreset);
        StopFSFX();
    }
    if (!m_bEffectActive && m_fPresetFadeTimer > 0.0f)
        m_fPresetFadeTimer -= fFrame;
}
