// The client actor's sounds: vocal events by priority with the exertion
// and death rules, the local player's aural (listening) mode, its mixer
// presets, foliage rustle, stance sound and low-health loop, the heavy-unit
// marker and the radio operator's passive sound. The serial update's sound
// steps come here by default (ZT_ClientActor_FrameNeighbours::RunStep), and
// so do its equipment steps: the local player's controls and the downed
// player's swap to the pistol.
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cmath>

namespace ZT_ClientEntity_Actor_Sounds_Local
{
namespace
{
// Turns actor state into sound requests, mostly by comparing the state with what is already
// playing or queued. RunStep is the hub: it sends each serial step to the actor method or handler
// that does the work. Those methods keep handles, timers and latches in m_xPresentation, so that a
// sound or preset starts once and is stopped or released later. Questions about items, optics,
// glint and spectating mostly go through ZT_ClientActor_PresentationNeighbours, whose instance can
// be replaced with Set. InitialisePresentationFromBlueprint supplies the thresholds and sound
// hashes that the low-health and heavy-unit steps read.
typedef ZT_ClientEntity_Actor Actor;
constexpr unsigned int kuPlayerTuningType = 0xC53E9AE1u;
constexpr unsigned int kuPistolCategory = 4;
constexpr unsigned int kuPlayerTuningAdversarial = 0x313A7990u;
constexpr unsigned int kuPlayerTuning = 0xB735025Cu;
constexpr unsigned int kuFoliageType = 0x75C9F779u;
constexpr unsigned int kuFoliageBlueprint = 0x9CD8D1D6u;
constexpr unsigned int kuFoliageMean = 0x3F2849FCu;
constexpr unsigned int kuFoliageRange = 0xC3B18C6Du;
constexpr unsigned int kuStanceStanding = 2;
constexpr unsigned int kuItemComponentAural = 1;
constexpr unsigned int kuItemCategoryHeavy = 9;
constexpr float kfFade = -1.0f;

// Running totals across all actors, read through GetNumVocalsPlayed and GetNumPresetsQueued;
// nothing here resets them.
unsigned int g_uVocalsPlayed = 0;
unsigned int g_uPresetsQueued = 0;
ZT_ClientActor_PresentationNeighbours g_xDefaultNeighbours;
// Null means the default instance above is used. The pointer is not owned, so whoever sets it must
// keep the object alive until it is replaced.
ZT_ClientActor_PresentationNeighbours* g_pxNeighbours = nullptr;

bool IsAdversarial() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }

// A held instance of the event of that hash (the handle -1 when nothing
// started); false when there is no such event.
bool PlayHeld(unsigned int uHash, float fVolume, int& riHandle, Tolva_Vector_3 const* pxPosition, unsigned int uGuid)
{
    // A zero hash stands for no sound and skips the lookup.
    Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &riHandle, pxPosition, fVolume, uGuid, 1.0f);
    return pxEvent != nullptr;
}

// Passes no handle, so the caller cannot move or stop the sound afterwards; it suits one-shot
// sounds. A null position plays it unplaced.
void PlayFree(unsigned int uHash, float fVolume, Tolva_Vector_3 const* pxPosition, unsigned int uGuid)
{
    Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, pxPosition, fVolume, uGuid, 1.0f);
}

// May be called on each update while a condition holds: the queued test stops a preset from piling
// up, and the counter rises only when one is really added.
void QueueOnce(unsigned int uPreset)
{
    ZT_ClientActor_Neighbours& rxMixer = ZT_ClientActor_Neighbours::Get();
    if (rxMixer.IsMixerPresetQueued(uPreset))
        return;
    rxMixer.QueueMixerPreset(uPreset, kfFade, kfFade);
    ++g_uPresetsQueued;
}

void UnqueueIfQueued(unsigned int uPreset)
{
    ZT_ClientActor_Neighbours& rxMixer = ZT_ClientActor_Neighbours::Get();
    if (rxMixer.IsMixerPresetQueued(uPreset))
        rxMixer.UnqueueMixerPreset(uPreset);
}

void QueueWhile(bool bOn, unsigned int uPreset)
{
    if (bOn)
        QueueOnce(uPreset);
    else
        UnqueueIfQueued(uPreset);
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Sounds_Local

float ZT_ClientActor_PresentationNeighbours::GetMovementVisibilityMultiplier(unsigned int uSpeed)
{
    return ZT_Settings::s_xGame.GetMovementVisibilityMultiplier(uSpeed);
}

bool ZT_ClientActor_PresentationNeighbours::GetCoarseBoundingBox(ZT_ClientEntity_Actor const& rxActor, Tolva_Bounding_Box& rxBox)
{
    Tolva_Animation const* const pxAnimation = rxActor.GetAnimation();
    if (!pxAnimation)
        return false;
    pxAnimation->GetCoarseBoundingBox(rxBox);
    return true;
}

// Zero means no rustle, whether the actor has no animation or no foliage answers.
// UpdateSoundInteractions tests for it.
unsigned int ZT_ClientActor_PresentationNeighbours::GetFoliageSoundEvent(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Bounding_Box xBox;
    if (!GetCoarseBoundingBox(rxActor, xBox))
        return 0;
    ZT_ClientEntity_Actor::NarrowFoliageBox(xBox);
    return Tolva_Instance_System::GetSoundEventFromClosestInteractiveInstance(xBox);
}

// Keeps the middle of the box so that foliage at the edge of the body's bounds does not rustle;
// height is untouched. Each maximum is moved using the minimum already raised, so 0 to 10 becomes
// 3 to 7.9.
void ZT_ClientEntity_Actor::NarrowFoliageBox(Tolva_Bounding_Box& rxBox)
{
    rxBox.minX += 0.3f * (rxBox.maxX - rxBox.minX);
    rxBox.maxX -= 0.3f * (rxBox.maxX - rxBox.minX);
    rxBox.minZ += 0.3f * (rxBox.maxZ - rxBox.minZ);
    rxBox.maxZ -= 0.3f * (rxBox.maxZ - rxBox.minZ);
}

// On false rxFacts is untouched, so callers must test the result before reading it. On true,
// components 1 to 4 are filled and entry 0 is not written.
bool ZT_ClientActor_PresentationNeighbours::GetCurrentItem(ZT_ClientEntity_Actor const& rxActor, ItemFacts& rxFacts)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    if (!rxHands.HasCurrentItem())
        return false;
    rxFacts.uCategory = rxHands.CurrentCategory();
    for (unsigned int u = 1; u < 5; ++u)
        rxFacts.abComponents[u] = rxHands.CurrentHasComponent(u);
    rxFacts.iState = rxHands.CurrentState();
    return true;
}

bool ZT_ClientActor_PresentationNeighbours::IsAimingThroughOptic(ZT_ClientEntity_Actor const& rxActor, bool bBinoculars)
{
    constexpr unsigned int kuThroughOptic = 3;
    constexpr unsigned int kuBinocularsCategory = 1;
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // Comparing the category test with bBinoculars lets one expression serve both questions. A
    // scoped weapon gives false == false, so it passes when asked without binoculars and fails
    // when asked with them.
    return rxHands.HasCurrentItem() && rxHands.CurrentAimingState() == kuThroughOptic &&
           (rxHands.CurrentCategory() == kuBinocularsCategory) == bBinoculars;
}

bool ZT_ClientActor_PresentationNeighbours::IsGlintValidForUpdate(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetEquipment(0).IsGlintValidForUpdate();
}

// Marker id 0 means there is no glint marker. On false the outputs must not be relied on.
bool ZT_ClientActor_PresentationNeighbours::GetGlintMarker(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition,
                                                           Tolva_Vector_3& rxAxis)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    unsigned int const uMarker = rxHands.GetGlintMarkerID();
    Tolva_Matrix_3x3 xOrientation;
    if (!uMarker || !rxHands.GetMarkerPositionFromPercept(uMarker, rxPosition, xOrientation))
        return false;
    rxAxis = xOrientation.GetColumn(2);
    return true;
}

bool ZT_ClientActor_PresentationNeighbours::IsGlintLineOfSightClear(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxSource,
                                                                    Tolva_Vector_3 const& rxCamera)
{
    Tolva_Vector_3 const xToCamera = rxCamera - rxSource;
    float const fDistance = xToCamera.Magnitude();
    // Written with the negation so that a NaN distance is caught too. Without a usable distance
    // there is no direction to test along, and the line counts as clear.
    if (!(fDistance > 0.0f) || !std::isfinite(fDistance))
        return true;
    Tolva_LOS_InputData xQuery;
    // The actor's own guid is handed to the query along with the unit direction, and the test
    // reaches no further than the camera.
    xQuery.Initialise(rxSource, xToCamera / fDistance, rxActor.GetGuid(), fDistance, false, kuGlintLineOfSightExcludeMask);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fDistance);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // The result starts at the full distance, so an unchanged value means nothing was hit on the
    // way.
    if (!(xHit.fHitDistance < fDistance))
        return true;
    // A hit on the local player's own actor does not block the view, since the camera sits with
    // that player. Environment hits and hits without a guid do.
    return !xHit.ucEnvironmentHit && xHit.uHitGuid != 0 && xHit.uHitGuid == ZT_Game_Core::GetPlayerActorGuid();
}

bool ZT_ClientActor_PresentationNeighbours::PlayGlintEffect(ZT_ClientEntity_Actor& rxActor, float fIntensity, float fSize, float fDuration)
{
    return rxActor.GetEquipment(0).PlayGlintEffect(fIntensity, fSize, fDuration, 0);
}

void ZT_ClientActor_PresentationNeighbours::UpdateGlintEffect(ZT_ClientEntity_Actor& rxActor, float fIntensity, float fSize, bool bStop)
{
    rxActor.GetEquipment(0).UpdateGlintEffect(fIntensity, fSize, bStop);
}

void ZT_ClientActor_PresentationNeighbours::StopGlint(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).StopGlintEffect(); }

int ZT_ClientActor_PresentationNeighbours::GetForcedStance(ZT_ClientEntity_Actor const& rxActor)
{
    constexpr int kiNoForcedStance = 4;
    int const iForced = rxActor.GetEquipment(0).CurrentForcedStance();
    // Only 0 to 3 are real stances. The value 4, or anything outside the range, becomes -1, which
    // callers read as not forced.
    return iForced >= 0 && iForced < kiNoForcedStance ? iForced : -1;
}

void ZT_ClientActor_PresentationNeighbours::StartSoundAutomation(unsigned int uHash) { Tolva_DMS_Automation::BeginAutomation(uHash); }

// The hash is ignored: StopAutomation takes no argument, so this is not limited to the automation
// the caller names.
void ZT_ClientActor_PresentationNeighbours::StopSoundAutomation(unsigned int) { Tolva_DMS_Automation::StopAutomation(); }

unsigned char ZT_ClientActor_PresentationNeighbours::GetLobbyProjectClientByte()
{
    return static_cast<unsigned char>(ZT_Settings::Neighbours().GetLocalProjectDataFirstValue());
}

bool ZT_ClientActor_PresentationNeighbours::GetDialogueEvent(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruCategory, unsigned int& ruType)
{
    int iHandle = -1;
    if (!Tolva_Dialogue_System::IsGuidParticipatingInAnyEvent(rxActor.GetGuid(), &iHandle))
        return false;
    if (!Tolva_Dialogue_Storage::FindEvent(Tolva_Dialogue_System::GetDialogueEventHashID(iHandle)))
        return false;
    ruCategory = 0;
    ruType = 0;
    return true;
}

// Passing null brings the default instance back.
void ZT_ClientActor_PresentationNeighbours::Set(ZT_ClientActor_PresentationNeighbours* pxNeighbours)
{
    ZT_ClientEntity_Actor_Sounds_Local::g_pxNeighbours = pxNeighbours;
}

ZT_ClientActor_PresentationNeighbours& ZT_ClientActor_PresentationNeighbours::Get()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    return g_pxNeighbours ? *g_pxNeighbours : g_xDefaultNeighbours;
}

// The serial steps this actor decides itself; the others stay with their
// systems.
void ZT_ClientActor_FrameNeighbours::RunStep(ZT_ClientEntity_Actor& rxActor, Step eStep)
{
    // Steps without a case fall through to default and do nothing here. A new step for the actor
    // needs its own case.
    switch (eStep)
    {
    case Step::HeavyUnitSound: rxActor.CheckForAndPlayHeavyUnitSoundEvent(); break;
    case Step::RadioOperatorSound: rxActor.UpdateRadioOperatorPassiveSoundEvent(); break;
    case Step::VocalEffectState: rxActor.UpdateVocalEffectState(); break;
    case Step::SoundPresets: rxActor.UpdateSoundPresets(); break;
    case Step::SoundInteractions: rxActor.UpdateSoundInteractions(); break;
    case Step::AuralMode: rxActor.UpdateAuralMode(); break;
    case Step::LowHealthSound: rxActor.UpdateLowHealthSound(); break;
    case Step::FakeFireEffect: rxActor.UpdateFakeFireEffect(); break;
    case Step::SpectateOnJoinHUD: rxActor.UpdateSpectateOnJoinHUD(); break;
    case Step::GhostImage:
        // Of may give null when the actor has no such handler, and the step is then skipped.
        if (ZT_Actor_GhostImageHandler* const pxGhost =
                ZT_ClientActor_GhostImage::Of(rxActor.GetHandler(ZT_ClientActor_HandlerKind::GhostImage)))
            pxGhost->Update();
        break;
    case Step::AnimFlags: rxActor.HandleAnimFlags(); break;
    // The animated body pushes the foliage about it.
    case Step::Affector:
        if (Tolva_Animation const* const pxAnimation = rxActor.GetAnimation())
            Tolva_Instance_System::RegisterAffector(pxAnimation->GetBoundsData().GetCentre(), pxAnimation->GetBoundsData().GetRadius());
        break;
    case Step::GroundCheck:
        // The check's result is stored as the ground type; without a physics handler the previous
        // type stays.
        if (ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler())
            rxActor.SetGroundType(pxHandler->PerformOnGroundCheck());
        break;
    // The hands' equipment reads the controls (its input adapter exists only
    // on the local player's master copy).
    case Step::ProcessInput: rxActor.GetEquipment(0).ProcessInput(); break;
    // A downed player fights on with the pistol (slot 2) unless it holds one.
    case Step::IncapacitatedWeaponSwap:
        if (rxActor.GetEquipment(0).CurrentCategory() != ZT_ClientEntity_Actor_Sounds_Local::kuPistolCategory)
            rxActor.GetEquipment(0).SwapOnHandToSlot(2);
        break;
    default: break;
    }
}

void ZT_ClientActor_FrameNeighbours::UpdateHUDThreaded(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_HUDHandler* const pxHUD = ZT_Actor_HUDHandler::Of(rxActor.GetHandler(ZT_ClientActor_HandlerKind::HUD)))
        pxHUD->ThreadedUpdate();
}

void ZT_ClientActor_FrameNeighbours::RequestTutorial(unsigned int uPrompt, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uPrompt, bSecondShowing, bInstant);
}

void ZT_ClientActor_FrameNeighbours::UpdateGhostImageThreaded(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_GhostImageHandler* const pxGhost =
            ZT_ClientActor_GhostImage::Of(rxActor.GetHandler(ZT_ClientActor_HandlerKind::GhostImage)))
        pxGhost->ThreadedUpdate();
}

bool ZT_ClientActor_FrameNeighbours::GetItemCameraFacts(ZT_ClientEntity_Actor const& rxActor, ItemCameraFacts& rxFacts)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // Tests that the equipment exists, not that an item is in hand, so the facts may be filled
    // while no item is current.
    if (!rxHands.Exists())
        return false;
    rxFacts.iAimingState = static_cast<int>(rxHands.CurrentAimingState());
    rxFacts.uItemCategory = rxHands.CurrentCategory();
    rxFacts.uItemTypeID = rxHands.CurrentTypeID();
    rxFacts.bHeldForThrow = rxHands.IsCurrentHeldForThrow();
    rxFacts.bBeingPlaced = rxHands.IsCurrentBeingPlaced();
    rxFacts.bIncapacitatedWeapon = rxActor.IsIncapacitatedWeapon();
    rxFacts.bDefusing = rxActor.IsDefusing();
    return true;
}

bool ZT_ClientActor_FrameNeighbours::HasJustFired(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // The exit state is left out, so the tail of a shot does not count as having just fired.
    return rxHands.IsCurrentFiring(true) && rxHands.CurrentState() != ZT_ITEMSTATE_FIRE_EXIT;
}

void ZT_ClientActor_FrameNeighbours::TriggerVocalEvent(ZT_ClientEntity_Actor& rxActor, unsigned int uEvent) { rxActor.TriggerVocalEvent(uEvent); }

void ZT_ClientEntity_Actor::PlayUnplacedSound(unsigned int uHash) const { ZT_ClientEntity_Actor_Sounds_Local::PlayFree(uHash, 1.0f, nullptr, GetGuid()); }

unsigned int ZT_ClientEntity_Actor::GetNumVocalsPlayed() { return ZT_ClientEntity_Actor_Sounds_Local::g_uVocalsPlayed; }
unsigned int ZT_ClientEntity_Actor::GetNumPresetsQueued() { return ZT_ClientEntity_Actor_Sounds_Local::g_uPresetsQueued; }

void ZT_ClientEntity_Actor::InitialisePresentationFromBlueprint()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    // The adversarial tuning needs both an adversarial mode and an external network; an
    // adversarial game without one uses the ordinary tuning.
    unsigned int const uTuning = IsAdversarial() && ZT_Settings::s_bExternalNetwork ? kuPlayerTuningAdversarial : kuPlayerTuning;
    Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerTuningType, uTuning);
    PresentationState& rxState = m_xPresentation;
    // Each value has the same fallback for a missing blueprint and a missing parameter: 20 for the
    // thresholds and 0, meaning no sound, for the hashes. The thresholds are percentages of
    // maximum health.
    rxState.fLowHealthPresetThreshold = pxTuning ? pxTuning->GetParameterAsFloat(0xEB92699Cu, 20.0f) : 20.0f;
    rxState.fLowHealthLoopThreshold = pxTuning ? pxTuning->GetParameterAsFloat(0xA71D9722u, 20.0f) : 20.0f;
    rxState.uLowHealthLoopSound = pxTuning ? pxTuning->GetParameterAsHash(0xE5BBD6B0u, 0) : 0u;
    rxState.uHeavyUnitSound = pxTuning ? pxTuning->GetParameterAsHash(0xFA4AD38Fu, 0) : 0u;
    rxState.uSurvivalCrateSound = pxTuning ? pxTuning->GetParameterAsHash(0xD99857D5u, 0) : 0u;
}

// -------------------------------------------------------------------------
// Vocals.

void ZT_ClientEntity_Actor::TriggerVocalEvent(unsigned int uEvent)
{
    PresentationState& rxState = m_xPresentation;
    // Once the death vocal is done nothing more is voiced. Numbers above ZT_VOCALEVENT_NONE are
    // refused because they name no event.
    if (IsDeathVocalDone() || uEvent > ZT_VOCALEVENT_NONE)
        return;
    if (uEvent >= ZT_VOCALEVENT_OPTICAL_EXIT && !IsLocalPlayer())
        return;
    // Events up to 8 interrupt only a lower priority (a higher number).
    if (uEvent <= ZT_VOCALEVENT_OPTICAL_EXIT && rxState.uVocalEvent <= uEvent)
        return;
    if (uEvent == ZT_VOCALEVENT_RECOVER)
    {
        if (rxState.uVocalEvent == ZT_VOCALEVENT_RECOVER)
            return;
        // A short exertion ends in silence rather than the recover vocal.
        if (rxState.fExertionTime < GetVocalTiming(0))
            uEvent = ZT_VOCALEVENT_NONE;
        rxState.fExertionTime = 0.0f;
    }
    else if (uEvent == ZT_VOCALEVENT_EXERTION)
    {
        if (rxState.uVocalEvent == ZT_VOCALEVENT_EXERTION)
            return;
        // Adds one frame's time, which makes the counter non-zero and so starts it;
        // UpdateVocalEffectState goes on adding from then until a recover event sets it back to 0.
        rxState.fExertionTime += Tolva_Timers::GetGameTime();
    }
    RequestVocalEffectChange(uEvent);
}

void ZT_ClientEntity_Actor::RequestVocalEffectChange(unsigned int uEvent)
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    PresentationState& rxState = m_xPresentation;
    // Stopped before a new one starts, as PlayHeld writes the new handle over this one.
    if (rxState.iVocalSound != -1)
        Tolva_Sound_Event_System::Stop(rxState.iVocalSound, kfFade, false);
    // Keeps the index within m_auVocals: a number at or past kuNumVocals becomes the none event,
    // and the method then ends without playing.
    rxState.uVocalEvent = uEvent < kuNumVocals ? uEvent : static_cast<unsigned int>(ZT_VOCALEVENT_NONE);
    if (rxState.uVocalEvent == ZT_VOCALEVENT_NONE)
        return;
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    if (PlayHeld(m_auVocals[rxState.uVocalEvent], 1.0f, rxState.iVocalSound, &xPosition, GetGuid()))
        ++g_uVocalsPlayed;
}

void ZT_ClientEntity_Actor::UpdateVocalEffectState()
{
    PresentationState& rxState = m_xPresentation;
    // Comes before the early return below, so exertion keeps counting even when no vocal is held.
    if (rxState.fExertionTime != 0.0f)
        rxState.fExertionTime += Tolva_Timers::GetGameTime();
    if (rxState.iVocalSound == -1)
        return;
    // While the vocal plays, it follows the actor. The steps after this block run only once it has
    // ended.
    if (Tolva_Sound_Event_System::IsPlaying(rxState.iVocalSound))
    {
        Tolva_Sound_Event_System::SetPosition(rxState.iVocalSound, GetCurrentPosition());
        return;
    }
    Tolva_Sound_Event_System::FinishedWithHandle(rxState.iVocalSound);
    // Copied because the trigger below may change the current event.
    unsigned int const uEnded = rxState.uVocalEvent;
    // The flag is set when a vocal numbered up to the death event has finished, not when it
    // starts.
    if (uEnded <= ZT_VOCALEVENT_DEATH)
        SetStateFlags(m_uStateFlags | kuStateDeathVocalDone);
    ZT_ClientActor_PresentationNeighbours& rxNeighbours = ZT_ClientActor_PresentationNeighbours::Get();
    // The two calls together ask for any optic: once without binoculars and once with them.
    bool const bOptic = rxNeighbours.IsAimingThroughOptic(*this, false) || rxNeighbours.IsAimingThroughOptic(*this, true);
    if (IsLocalPlayer() && uEnded == ZT_VOCALEVENT_EXHALE && bOptic)
        TriggerVocalEvent(ZT_VOCALEVENT_OPTICAL_ENTER);
    else
        rxState.uVocalEvent = ZT_VOCALEVENT_NONE;
}

// -------------------------------------------------------------------------
// Aural mode.

void ZT_ClientEntity_Actor::SetAuralMode(int iMode)
{
    PresentationState& rxState = m_xPresentation;
    // Keeps the queue and unqueue calls in pairs: asking for the current mode again does nothing,
    // so UpdateAuralMode may call this on each update.
    if (iMode == rxState.iAuralMode)
        return;
    ZT_ClientActor_Neighbours& rxMixer = ZT_ClientActor_Neighbours::Get();
    // Decided by the mode being left: leaving normal queues the listening preset, leaving another
    // mode removes it.
    if (rxState.iAuralMode == ZT_AURALMODE_NORMAL)
    {
        rxMixer.QueueMixerPreset(kuPresetListening, -1.0f, -1.0f);
        ++ZT_ClientEntity_Actor_Sounds_Local::g_uPresetsQueued;
    }
    else
        rxMixer.UnqueueMixerPreset(kuPresetListening);
    rxState.iAuralMode = iMode;
}

void ZT_ClientEntity_Actor::UpdateAuralMode()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    ZT_ClientActor_PresentationNeighbours& rxNeighbours = ZT_ClientActor_PresentationNeighbours::Get();
    PresentationState& rxState = m_xPresentation;
    int const iForced = rxNeighbours.GetForcedStance(*this);
    // A stance forced by the item in hand takes the place of the actor's own when looking for a
    // change. The standing test below still uses m_uStance.
    unsigned int const uEffective = iForced >= 0 ? static_cast<unsigned int>(iForced) : m_uStance;
    ZT_ClientActor_PresentationNeighbours::ItemFacts xItem;
    bool const bAuralItem = rxNeighbours.GetCurrentItem(*this, xItem) && xItem.abComponents[kuItemComponentAural];
    // Moving at all, or holding an item with the aural component, ends listening and discards the
    // time gathered so far.
    if (m_uMovementSpeed >= 1 || bAuralItem)
    {
        SetAuralMode(ZT_AURALMODE_NORMAL);
        rxState.fStillnessTimer = 0.0f;
    }
    else if (uEffective == rxState.uPreviousEffectiveStance && m_uStance != kuStanceStanding)
    {
        if (rxState.iAuralMode == ZT_AURALMODE_NORMAL)
        {
            // Counts only in normal mode. With a listening time of 2 seconds and steps of 0.5, the
            // fourth still update reaches 2.0 and switches the mode; the timer then starts again
            // from 0.
            rxState.fStillnessTimer += Tolva_Timers::GetGameTime();
            if (rxState.fStillnessTimer >= rxState.fListeningTime)
            {
                SetAuralMode(ZT_AURALMODE_LISTENING);
                rxState.fStillnessTimer = 0.0f;
            }
        }
    }
    else
    {
        // The stance must be held unchanged for the whole listening time.
        SetAuralMode(ZT_AURALMODE_NORMAL);
        rxState.fStillnessTimer = 0.0f;
    }
    // Stored on every path. After a stance change, the next update already compares with the new
    // stance and can begin counting.
    rxState.uPreviousEffectiveStance = uEffective;
}

// -------------------------------------------------------------------------
// Mixer presets and the local player's sounds.

void ZT_ClientEntity_Actor::UpdateSoundPresets()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    ZT_ClientActor_PresentationNeighbours& rxNeighbours = ZT_ClientActor_PresentationNeighbours::Get();
    PresentationState& rxState = m_xPresentation;
    float const fHealth = GetHealth();
    // Turns the percentage into health points: with a threshold of 20 and a maximum of 200, the
    // preset comes on at 40 or below.
    float const fThreshold = rxState.fLowHealthPresetThreshold * m_fMaximumHealth / 100.0f;
    if (fHealth <= fThreshold && fHealth > 0.0f)
        QueueOnce(kuPresetLowHealth);
    else if (fHealth > fThreshold)
        UnqueueIfQueued(kuPresetLowHealth);
    // Follows the low-health test so that spectating wins: a preset queued just above is removed
    // again in the same update.
    if (rxNeighbours.IsLocalCameraSpectating(*this))
    {
        for (unsigned int const uPreset : {kuPresetDeath, kuPresetLowHealth, kuPresetBinoculars, kuPresetScope, kuPresetEmptyLung})
            UnqueueIfQueued(uPreset);
        QueueOnce(kuPresetSpectating);
        bool const bPlaying = ZT_Game::GetGameState() == ZT_Game::GetPlayingState();
        // The latch lets the automation start once per spell of spectating. The rules are asked
        // last, after the cheaper tests have passed.
        if (!rxState.bSpectateAutomation && ZT_Settings::s_bExternalNetwork && bPlaying && rxNeighbours.DoGameModeRulesAskForSpectateAutomation())
        {
            rxNeighbours.StartSoundAutomation(kuSpectateAutomation);
            rxState.bSpectateAutomation = true;
        }
    }
    else
    {
        // Stops only what this actor started, and clears the latch so that a later spell can start
        // it again.
        if (rxState.bSpectateAutomation)
        {
            rxNeighbours.StopSoundAutomation(kuSpectateAutomation);
            rxState.bSpectateAutomation = false;
        }
        if (fHealth <= 0.0f)
            QueueOnce(kuPresetDeath);
        UnqueueIfQueued(kuPresetSpectating);
    }
    // These three follow their own tests whether or not the camera is spectating, and they come
    // after the block above, so they have the last word on their presets.
    QueueWhile(rxNeighbours.IsAimingThroughOptic(*this, false), kuPresetScope);
    QueueWhile(rxNeighbours.IsAimingThroughOptic(*this, true), kuPresetBinoculars);
    ZT_Actor_HeartRateHandler const* const pxHeartRate = GetHeartRateHandler();
    QueueWhile(pxHeartRate && pxHeartRate->IsEmptyLung(), kuPresetEmptyLung);
}

void ZT_ClientEntity_Actor::UpdateSoundInteractions()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    PresentationState& rxState = m_xPresentation;
    // Outside speeds 1 to 3 there is no rustle, which also keeps the index into kafVolumes valid:
    // speed 1 plays at 0.5, speed 3 at 1.0.
    if (m_uMovementSpeed >= 1 && m_uMovementSpeed <= 3)
    {
        static constexpr float kafVolumes[3] = {0.5f, 0.75f, 1.0f};
        unsigned int const uEvent = ZT_ClientActor_PresentationNeighbours::Get().GetFoliageSoundEvent(*this);
        float const fNow = Tolva_Timers::GetLocalUnscaledTime();
        // The next-time limit spaces the rustles out; without it one would start on each update
        // spent in foliage.
        if (uEvent != 0 && fNow > rxState.fNextFoliageTime)
        {
            Tolva_Blueprint const* const pxFoliage = Tolva_Blueprint_System::GetBlueprintByHashID(kuFoliageType, kuFoliageBlueprint);
            float const fMean = pxFoliage ? pxFoliage->GetParameterAsFloat(kuFoliageMean, 0.4f) : 0.4f;
            float const fRange = pxFoliage ? pxFoliage->GetParameterAsFloat(kuFoliageRange, 0.2f) : 0.2f;
            // Spreads the gap evenly about the mean. With the fallbacks 0.4 and 0.2, a random
            // value of 0 gives 0.3 seconds, 0.5 gives 0.4, and values near 1 approach 0.5.
            rxState.fNextFoliageTime = fNow + fMean - 0.5f * fRange + fRange * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
            Tolva_Vector_3 const xPosition = GetCurrentPosition();
            PlayFree(uEvent, kafVolumes[m_uMovementSpeed - 1], &xPosition, GetGuid());
        }
    }
    // The stance sound below belongs to the other modes only; foliage has already been handled for
    // all of them.
    if (IsAdversarial())
        return;
    if ((m_uStateFlags & kuStateBit31) && m_uStance != kuStanceStanding)
    {
        // Plays once each time the condition becomes true. The latch is cleared when the flag
        // drops or the actor stands, and the sound may then play again.
        if (!rxState.bStanceSoundPlayed)
        {
            Tolva_Vector_3 const xPosition = GetCurrentPosition();
            PlayFree(m_auSoundHashes[2], 1.0f, &xPosition, GetGuid());
            rxState.bStanceSoundPlayed = true;
        }
    }
    else
        rxState.bStanceSoundPlayed = false;
}

// Keeps a looping sound alive while health is above zero and at or below its own threshold, which
// is separate from the one for the mixer preset. Death ends the loop just as recovery does.
void ZT_ClientEntity_Actor::UpdateLowHealthSound()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    PresentationState& rxState = m_xPresentation;
    float const fHealth = GetHealth();
    if (fHealth > 0.0f && fHealth <= rxState.fLowHealthLoopThreshold * m_fMaximumHealth / 100.0f)
    {
        Tolva_Vector_3 const xPosition = GetCurrentPosition();
        if (!Tolva_Sound_Event_System::IsPlaying(rxState.iLowHealthSound))
        {
            // The old handle is given up before PlayHeld writes a new one into the same field.
            Tolva_Sound_Event_System::FinishedWithHandle(rxState.iLowHealthSound);
            PlayHeld(rxState.uLowHealthLoopSound, 1.0f, rxState.iLowHealthSound, &xPosition, GetGuid());
        }
        // Runs on each update, not only at the start, so that the loop moves with the actor.
        Tolva_Sound_Event_System::SetPosition(rxState.iLowHealthSound, xPosition);
    }
    else if (rxState.iLowHealthSound != -1)
        Tolva_Sound_Event_System::Stop(rxState.iLowHealthSound, kfFade, false);
}

void ZT_ClientEntity_Actor::CheckForAndPlayHeavyUnitSoundEvent()
{
    using namespace ZT_ClientEntity_Actor_Sounds_Local;
    PresentationState& rxState = m_xPresentation;
    ZT_ClientActor_PresentationNeighbours& rxNeighbours = ZT_ClientActor_PresentationNeighbours::Get();
    // The latch is tested first. It is set once and not cleared here, so an actor is marked and
    // announced at most once, however often it changes weapons.
    if (rxState.bHeavyUnitMarked || !ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()) || !rxNeighbours.HasHUDHandler())
        return;
    ZT_ClientActor_PresentationNeighbours::ItemFacts xItem;
    if (!rxNeighbours.GetCurrentItem(*this, xItem) || xItem.uCategory != kuItemCategoryHeavy)
        return;
    // Set only after the item test has passed, so an actor that takes up a heavy item later is
    // still caught.
    rxState.bHeavyUnitMarked = true;
    rxNeighbours.AddHeavyUnitMarker(GetGuid());
    PlayFree(rxState.uHeavyUnitSound, 1.0f, nullptr, GetGuid());
}

void ZT_ClientEntity_Actor::UpdateRadioOperatorPassiveSoundEvent()
{
    // The passive sound started at creation (enemy type 13).
    int const iHandle = m_aiLoopingSounds[4];
    // A handle of -1 means no passive sound was started for this actor, so there is nothing to
    // move.
    if (iHandle == -1)
        return;
    // Starts from the actor's position, so xChest holds a usable point before the chest estimate
    // is asked for.
    Tolva_Vector_3 xChest = GetCurrentPosition();
    GetApproximateChestPosition(this, GetCurrentOrientation(), xChest);
    Tolva_Sound_Event_System::SetPosition(iHandle, xChest);
}

void ZT_ClientEntity_Actor::ReleasePresentationSounds()
{
    PresentationState& rxState = m_xPresentation;
    // Walks over pointers to the two fields, so that the members themselves are passed on and not
    // copies. The looping sounds in m_aiLoopingSounds are not released here.
    for (int* const piHandle : {&rxState.iVocalSound, &rxState.iLowHealthSound})
        Tolva_Sound_Event_System::FinishedWithHandle(*piHandle);
}
