/*
 * Runs the client-side effect parts of a container: sounds, strobes, colour curves, particle
 * effects, coronas and light shafts. Sounds and particle effects are started by a delay timer
 * registered in Initialise, though a sound may first wait for the listener or be started by a
 * strobe. A strobe part flips on its own timer and passes the new state to its parent collection;
 * the other effects take such a state through SetStrobe and store it, so that an object created
 * later can be given it. Colour curves are evaluated at most once per frame and multiplied into
 * the caller's values, which coronas and shafts fetch through their collection. The played or
 * drawn objects belong to other systems and are reached through handles, which must be given up
 * when a part dies.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Effects.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- sound events

Tolva_ClientContainerInstance_SoundEvent::Tolva_ClientContainerInstance_SoundEvent(Tolva_Container const& rxDefinition,
                                                                                   Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    // Transition-only sounds play on real state transitions, not when a
    // container comes into being or is switched on as a whole.
    if ((Tolva_Container_System::IsDoingActivate() || Tolva_Container_System::IsDoingCreate()) && GetSoundDefinition().IsTransitionOnly())
    {
        SetFlag(kuFlagDisabled, true);
        OnDisableInstance();
    }
    // Kept for the range test in IsInTriggerRange when the definition uses no trigger shape. If
    // the event is not in storage, the member keeps its initial value.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(GetSoundDefinition().GetSoundEventHash()))
        m_fMaxOuterRadius = pxEvent->GetMaxOuterRadius();
}

Tolva_ClientContainerInstance_SoundEvent::~Tolva_ClientContainerInstance_SoundEvent()
{
    if (m_iHandle == -1)
        return;
    Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(GetSoundDefinition().GetSoundEventHash());
    // An endless sound would not end by itself, so it is stopped even if the definition does not
    // ask for it. Otherwise the handle is given back without asking for a stop.
    if (GetSoundDefinition().IsStopOnDeletion() || (pxEvent && pxEvent->IsEndlessPlayback()))
        // A sound heard at some level fades by its own time; a silent one
        // may as well go at once.
        Tolva_Sound_Event_System::Stop(m_iHandle, Tolva_Sound_Event_System::GetVolumeScale(m_iHandle) > 0.0f ? -1.0f : 0.0f, false);
    else
        Tolva_Sound_Event_System::FinishedWithHandle(m_iHandle);
}

// A held handle is not enough: it stays with the part after the sound has ended, until OnTick
// notices.
bool Tolva_ClientContainerInstance_SoundEvent::IsPlaying() const
{
    return m_iHandle != -1 && Tolva_Sound_Event_System::IsPlaying(m_iHandle);
}

// The pending flag is set only if the registration was accepted. OnTick reads it to avoid starting
// a second timer while one is running.
void Tolva_ClientContainerInstance_SoundEvent::RegisterStartTimer()
{
    if (RegisterEvent_OnTimerExpired(GetSoundDefinition().m_fStartDelay, kuTimerStart))
        SetFlag(kuFlagTimerPending, true);
}

void Tolva_ClientContainerInstance_SoundEvent::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                          Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    Tolva_Container_SoundEvent const& rxDefinition = GetSoundDefinition();
    if (HasFlag(kuFlagInitialised) && !rxDefinition.IsRetriggerOnStateChange())
        return;   // the sound plays on
    if (IsDisabled())
    {
        // A disabled part can still be sounded by a strobe, since SetStrobe does not check the
        // disabled flag when it triggers. The tick is then needed to notice the end of that sound.
        if (rxDefinition.IsUsingStrobe() && rxDefinition.IsTriggerOnStrobe())
            RegisterEvent_OnTick();
        SetFlag(kuFlagOutOfRange, false);
        EndInitialisation();
        return;
    }
    // A waiting sound gets no timer here; OnTick registers it once the listener is in range, so
    // the start delay counts from that moment.
    if (rxDefinition.m_uSoundFlags & kuFlagWaitForListener)
        SetFlag(kuFlagWaiting, true);
    else
        RegisterStartTimer();
    RegisterEvent_OnTick();
    // Starts as if the listener were inside. A part that retriggers on entering must first see the
    // listener outside before an entry counts.
    SetFlag(kuFlagOutOfRange, false);
    EndInitialisation();
}

void Tolva_ClientContainerInstance_SoundEvent::OnTimerExpired(unsigned int uTimerID)
{
    if (uTimerID != kuTimerStart)
        return;
    SetFlag(kuFlagTimerPending, false);
    Tolva_Container_SoundEvent const& rxDefinition = GetSoundDefinition();
    // A strobe-triggered sound is not started by the timer; SetStrobe starts it.
    if (!(rxDefinition.IsUsingStrobe() && rxDefinition.IsTriggerOnStrobe()))
        CreateSound(true);
}

// bApplyStrobe is false when SetStrobe itself is the caller. With true, a strobe-triggered sound
// would go from SetStrobe to CreateSound and back without end. A zero or unknown hash plays
// nothing.
void Tolva_ClientContainerInstance_SoundEvent::CreateSound(bool bApplyStrobe)
{
    unsigned int const uHash = GetSoundDefinition().GetSoundEventHash();
    Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
    if (!pxEvent)
        return;
    SetFlag(kuFlagOutOfRange, false);
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &m_iHandle, &GetPosition(), 1.0f, GetOwnerGuid(), 1.0f);
    if (bApplyStrobe)
        SetStrobe(HasFlag(kuFlagStrobeOn));
}

void Tolva_ClientContainerInstance_SoundEvent::OnTick()
{
    if (m_iHandle != -1)
    {
        if (!Tolva_Sound_Event_System::IsPlaying(m_iHandle))
            OnEventFinished();
        // While a sound is held, the range is not looked at. A listener who leaves and returns
        // during playback therefore does not count as entering.
        if (m_iHandle != -1)
            return;
    }
    // Only a sound still waiting for its first start, or one that retriggers on entering, has a
    // use for the range test.
    if (IsDisabled() || !(HasFlag(kuFlagWaiting) || GetSoundDefinition().IsRetriggerOnEnter()))
        return;
    if (!IsInTriggerRange())
    {
        SetFlag(kuFlagOutOfRange, true);
        return;
    }
    // A start needs a change: outside on one tick and inside on a later one registers the timer,
    // and clearing both flags keeps a listener who stays inside from triggering again.
    if (HasFlag(kuFlagWaiting) || HasFlag(kuFlagOutOfRange))
    {
        if (!HasFlag(kuFlagTimerPending))
            RegisterStartTimer();
        SetFlag(kuFlagOutOfRange, false);
        SetFlag(kuFlagWaiting, false);
    }
}

bool Tolva_ClientContainerInstance_SoundEvent::IsInTriggerRange() const
{
    Tolva_Container_SoundEvent const& rxDefinition = GetSoundDefinition();
    // Without a trigger shape the range is the sound's own outer radius, as cached by the
    // constructor.
    if (!(rxDefinition.m_uSoundFlags & kuFlagUseTriggerShape))
        return Tolva_Sound_Event_System::IsSphereInRange(GetPosition(), m_fMaxOuterRadius);
    float const fSize = rxDefinition.m_fTriggerSize;
    if (rxDefinition.m_uTriggerShape == kuShapeSphere)
        return Tolva_Sound_Event_System::IsSphereInRange(GetPosition(), fSize);
    if (rxDefinition.m_uTriggerShape != kuShapeCylinder && rxDefinition.m_uTriggerShape != kuShapeCube)
        return false;
    // The cylinder and cube tests look at listener 0 only; without an active one the answer is out
    // of range.
    Tolva_Audio_Listener const* const pxListener = Tolva_Audio_System::GetListener(0);
    if (!pxListener || !pxListener->IsActive())
        return false;
    Tolva_Vector_3 xOffset = GetPosition() - pxListener->GetPosition();
    if (rxDefinition.m_uSoundFlags & kuFlagOrientedShape)
    {
        // Onto the part's own axes (the columns of its orientation).
        Tolva_Matrix_3x3 const& m = GetOrientation();
        // The dot product with each column gives the offset along that axis. If column 0 is (0, 0,
        // 1), an offset of (0, 0, 5) has x = 5 on the part's axes. The offset points from listener
        // to part, but the tests below are symmetric, so its sign does not matter.
        xOffset = Tolva_Vector_3(m[0] * xOffset.x + m[3] * xOffset.y + m[6] * xOffset.z, m[1] * xOffset.x + m[4] * xOffset.y + m[7] * xOffset.z,
                                 m[2] * xOffset.x + m[5] * xOffset.y + m[8] * xOffset.z);
    }
    // Height is not tested, so the cylinder is endless along y. With size 10, an offset of (6, 50,
    // 7) is inside: 36 + 49 = 85 is below 100.
    if (rxDefinition.m_uTriggerShape == kuShapeCylinder)
        return xOffset.x * xOffset.x + xOffset.z * xOffset.z < fSize * fSize;
    // The size is half the edge: size 10 makes a cube 20 wide. The offset (6, 50, 7) is outside
    // because of its y. An offset exactly on a face is outside too.
    return std::fabs(xOffset.x) < fSize && std::fabs(xOffset.y) < fSize && std::fabs(xOffset.z) < fSize;
}

void Tolva_ClientContainerInstance_SoundEvent::OnEventFinished()
{
    Tolva_Sound_Event_System::FinishedWithHandle(m_iHandle);
    Tolva_Container_SoundEvent const& rxDefinition = GetSoundDefinition();
    // Sounds that can be retriggered stay enabled, since OnTick or a later Initialise may start
    // them again. An already disabled part is skipped so that OnDisableInstance does not run a
    // second time.
    if (!rxDefinition.IsRetriggerOnEnter() && !rxDefinition.IsRetriggerOnStateChange() && !IsDisabled())
    {
        // A one-shot switches itself off once it has been heard.
        SetFlag(kuFlagDisabled, true);
        OnDisableInstance();
    }
}

void Tolva_ClientContainerInstance_SoundEvent::SetStrobe(bool bOn)
{
    // Stored even for a sound that does not use the strobe or is not playing yet; CreateSound
    // passes the stored value on when it starts one.
    SetFlag(kuFlagStrobeOn, bOn);
    Tolva_Container_SoundEvent const& rxDefinition = GetSoundDefinition();
    if (!rxDefinition.IsUsingStrobe())
        return;
    // Not-equal acts as an exclusive or: with inversion, strobe on gives false and strobe off
    // gives true.
    bool const bEffective = bOn != rxDefinition.IsInvertingStrobe();
    if (rxDefinition.IsTriggerOnStrobe())
    {
        // The off phase does nothing here: a sound triggered by the on phase plays out. A new on
        // phase fades the old sound and starts another.
        if (bEffective)
        {
            Tolva_Sound_Event_System::Stop(m_iHandle, kfStrobeFade, false);
            CreateSound(false);
        }
        return;
    }
    // The off phase mutes the sound instead of stopping it, so it runs on unheard. The destructor
    // reads the same volume scale to decide whether a fade is worthwhile.
    if (!IsDisabled() && IsPlaying())
        Tolva_Sound_Event_System::SetVolumeScale(m_iHandle, bEffective ? 1.0f : 0.0f);
}

void Tolva_ClientContainerInstance_SoundEvent::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Done here because OnPositionChange moves the sound only for a part attached to a marker; an
    // explicit placement has to move it in any case.
    if (!IsDisabled())
        Tolva_Sound_Event_System::SetPosition(m_iHandle, rxPosition);
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_SoundEvent::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (IsPlaying())
        Tolva_Sound_Event_System::SetPosition(m_iHandle, rxPosition);
    // Goes straight to OnPositionChange, which does nothing more if the place has not changed.
    OnPositionChange(rxPosition, rxOrientation, true);
}

void Tolva_ClientContainerInstance_SoundEvent::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                bool bNotifyParent)
{
    if (!HasPositionChanged(rxPosition, rxOrientation))
        return;
    // The sound of an unattached part stays where it was put; the part's own position is still
    // passed on below.
    if (HasFlag(kuFlagAttachedToMarker))
        Tolva_Sound_Event_System::SetPosition(m_iHandle, rxPosition);
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}

// ---------------------------------------------------------------- strobes

float Tolva_ClientContainerInstance_Strobe::Draw(float fMin, float fMax)
{
    // Maps the unit draw linearly onto the range: 2 to 5 with a draw of 0.5 gives 3.5. Equal
    // limits give a fixed time.
    return fMin + Tolva_Random::s_xSharedGenerator.GetUnitFloat() * (fMax - fMin);
}

Tolva_ClientContainerInstance_Strobe::~Tolva_ClientContainerInstance_Strobe()
{
    // A state change must not leave the collection's lights dark.
    if (Tolva_Container_System::IsDoingStateChange() && !IsOn())
        if (Tolva_ClientContainerInstance_Collection* const pxParent = GetParentCollection())
            pxParent->SetStrobe(true);
}

void Tolva_ClientContainerInstance_Strobe::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                      Tolva_ContainerInstance_Properties& rxProperties)
{
    bool const bFirst = !HasFlag(kuFlagInitialised);
    BeginInitialisation(pxParent, rxProperties);
    // Only the first initialisation starts the cycle. OnTimerExpired registers the next change
    // itself, so another timer here would run a second cycle beside it.
    if (bFirst)
    {
        Tolva_Container_Strobe const& rxDefinition = GetStrobeDefinition();
        RegisterEvent_OnTimerExpired(Draw(rxDefinition.GetMinTimeOn(), rxDefinition.GetMaxTimeOn()), kuTimerStrobeChange);
    }
    // Repeated at each initialisation during a dark phase, so that parts which joined the
    // collection in the meantime can be told as well.
    if (!IsOn() && pxParent)
        pxParent->SetStrobe(false);
    EndInitialisation();
}

void Tolva_ClientContainerInstance_Strobe::OnTimerExpired(unsigned int uTimerID)
{
    if (uTimerID != kuTimerStrobeChange)
        return;
    bool const bOn = !IsOn();
    SetFlag(kuFlagStrobeOn, bOn);
    Tolva_Container_Strobe const& rxDefinition = GetStrobeDefinition();
    // The length belongs to the phase now starting: on going dark, off times of 0.1 to 0.3 with a
    // draw of 0.5 give 0.2.
    float const fDelay = bOn ? Draw(rxDefinition.GetMinTimeOn(), rxDefinition.GetMaxTimeOn())
                             : Draw(rxDefinition.GetMinTimeOff(), rxDefinition.GetMaxTimeOff());
    RegisterEvent_OnTimerExpired(fDelay, kuTimerStrobeChange);
    if (Tolva_ClientContainerInstance_Collection* const pxParent = GetParentCollection())
        pxParent->SetStrobe(bOn);
}

// ---------------------------------------------------------------- graph colours

namespace Tolva_ClientContainerInstance_Effects_Local
{
namespace
{
// The flicker's floor: how far the curve may pull the intensity down at the
// current game speed (none while the game is paused).
float FlickerFloor(float fFlicker)
{
    float const fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
    // A flicker of 0.3 gives a floor of 0.7 at normal speed and 0.85 at half speed; when paused
    // the floor is 1 and the light holds steady. The clamp is for fast time: 0.6 at double speed
    // would give -0.2 and becomes 0.
    return std::clamp(1.0f - fFlicker * fScale, 0.0f, 1.0f);
}

// The lowest and highest point values, channel by channel; both start as
// the last point. False, bounds untouched, for a graph without points.
bool GetMinMaxValuesFromGraph(Tolva_Graph<Tolva_RGBA> const& rxGraph, Tolva_RGBA& rxMin, Tolva_RGBA& rxMax, bool bLastOnly)
{
    Tolva_Graph_Point<Tolva_RGBA> const* pxLast = rxGraph.GetControlPoints();
    if (!pxLast)
        return false;
    unsigned int uPoints = 1;
    while (pxLast->m_pxNext)
    {
        pxLast = pxLast->m_pxNext;
        ++uPoints;
    }
    rxMin = rxMax = pxLast->m_xValue;
    if (uPoints == 1 || bLastOnly)
        return true;
    // The bounds may be a colour that no point has: red (1, 0, 0) and green (0, 1, 0) give a
    // highest value of (1, 1, 0).
    for (Tolva_Graph_Point<Tolva_RGBA> const* pxPoint = rxGraph.GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext)
    {
        Tolva_RGBA const& v = pxPoint->m_xValue;
        rxMin = Tolva_RGBA(std::min(rxMin.r, v.r), std::min(rxMin.g, v.g), std::min(rxMin.b, v.b), std::min(rxMin.a, v.a));
        rxMax = Tolva_RGBA(std::max(rxMax.r, v.r), std::max(rxMax.g, v.g), std::max(rxMax.b, v.b), std::max(rxMax.a, v.a));
    }
    return true;
}
} // namespace
} // namespace Tolva_ClientContainerInstance_Effects_Local

// The random phase is a fraction of the loop and keeps parts with the same curve from running in
// step. A curve that has a period but does not loop ignores it.
Tolva_ClientContainerInstance_GraphColour::Tolva_ClientContainerInstance_GraphColour(Tolva_Container const& rxDefinition,
                                                                                     Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface),
      m_fPhase(Tolva_Random::s_xSharedGenerator.GetUnitFloat()),
      m_fStartTime(Tolva_Timers::GetLocalScaledTime())
{
}

void Tolva_ClientContainerInstance_GraphColour::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                           Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    // Without this flag the curve runs on through a later initialisation. With it the curve starts
    // from 0, and the cached frame is dropped so that a value computed earlier in this frame is
    // not used again.
    if (GetParam().m_uFlags & kuFlagRestart)
    {
        m_fStartTime = Tolva_Timers::GetLocalScaledTime();
        m_fPhase = 0.0f;
        m_uEvaluationFrame = kuNoFrame;
    }
    EndInitialisation();
}

float Tolva_ClientContainerInstance_GraphColour::GetCurveTime() const
{
    Tolva_Container_GraphColour_Param const& rxParam = GetParam();
    // Written as a negated comparison so that a NaN is caught along with zero and negative
    // periods. The curve then stands still at its phase and no division takes place.
    if (!(rxParam.m_fPeriod > 0.0f))
        return m_fPhase;
    float const fU = (Tolva_Timers::GetLocalScaledTime() - m_fStartTime) / rxParam.m_fPeriod;
    if (rxParam.m_uFlags & kuFlagLoop)
    {
        // Phase 0.7 and 3 seconds into a period of 2 give 0.7 + 1.5 = 2.2, so 0.2 on the curve.
        float const fT = std::fmod(m_fPhase + fU, 1.0f);
        // fmod keeps the sign of its first argument. Should the clock be behind the start time,
        // -0.3 becomes 0.7 and stays in range.
        return fT < 0.0f ? fT + 1.0f : fT;
    }
    // Once the period is over the time stays at 1, so the curve holds its end value.
    return std::clamp(fU, 0.0f, 1.0f);
}

bool Tolva_ClientContainerInstance_GraphColour::GetGraphColour(Tolva_Container_GraphColour_Output& rxOutput)
{
    namespace EL = Tolva_ClientContainerInstance_Effects_Local;
    Tolva_Container_GraphColour_Param const& rxParam = GetParam();
    unsigned int const uChannels = rxParam.m_uFlags & (kuChannelFlicker | kuChannelColour | kuChannelSpread);
    // A part with no channel switched on reports false and leaves the caller's values untouched.
    if (!uChannels)
    {
        m_uEvaluationFrame = kuNoFrame;
        return false;
    }
    // Several lights of one collection ask in the same frame: they must all
    // see the same flicker draw.
    if (m_uEvaluationFrame != Tolva_Timers::GetFrameNumber())
    {
        // Slot 0 is intensity, 1 to 3 are colour and 4 is spread. Channels not in use stay at 1
        // and so have no effect in the product below.
        std::fill(std::begin(m_afCached), std::end(m_afCached), 1.0f);
        float const fT = GetCurveTime();
        if (uChannels & (kuChannelColour | kuChannelSpread))
        {
            Tolva_RGBA const xColour = rxParam.m_xColourGraph.GetValueAtTime(fT);
            if (uChannels & kuChannelColour)
            {
                m_afCached[1] = xColour.r;
                m_afCached[2] = xColour.g;
                m_afCached[3] = xColour.b;
            }
            if (uChannels & kuChannelSpread)
                m_afCached[4] = xColour.a;
        }
        if (uChannels & kuChannelFlicker)
        {
            float const fFloor = EL::FlickerFloor(rxParam.m_xIntensityGraph.GetValueAtTime(fT));
            // The draw lies between the floor and 1: a floor of 0.7 and a draw of 0.5 give 0.85.
            m_afCached[0] = fFloor + Tolva_Random::s_xSharedGenerator.GetUnitFloat() * (1.0f - fFloor);
        }
        m_uEvaluationFrame = Tolva_Timers::GetFrameNumber();
    }
    // Multiplied and not assigned, so the caller must set starting values and several parts can
    // combine: two that give 0.5 leave a quarter of the start value.
    for (unsigned int u = 0; u < 5; ++u)
        rxOutput.m_afValues[u] *= m_afCached[u];
    return true;
}

bool Tolva_ClientContainerInstance_GraphColour::GetGraphColour(Tolva_Container_GraphColour_Output& rxCurrent,
                                                               Tolva_Container_GraphColour_Output& rxMinimum,
                                                               Tolva_Container_GraphColour_Output& rxMaximum, bool bLastOnly)
{
    namespace EL = Tolva_ClientContainerInstance_Effects_Local;
    if (!GetGraphColour(rxCurrent))
        return false;
    Tolva_Container_GraphColour_Param const& rxParam = GetParam();
    float afMin[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float afMax[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    if (rxParam.m_uFlags & (kuChannelColour | kuChannelSpread))
    {
        Tolva_RGBA xMin(1.0f, 1.0f, 1.0f, 1.0f);
        Tolva_RGBA xMax(1.0f, 1.0f, 1.0f, 1.0f);
        // A looping curve comes back to its earlier points, so for it the request for the last
        // point alone is ignored. A graph without points leaves both bounds at 1.
        EL::GetMinMaxValuesFromGraph(rxParam.m_xColourGraph, xMin, xMax, bLastOnly && !(rxParam.m_uFlags & kuFlagLoop));
        if (rxParam.m_uFlags & kuChannelColour)
        {
            afMin[1] = xMin.r, afMin[2] = xMin.g, afMin[3] = xMin.b;
            afMax[1] = xMax.r, afMax[2] = xMax.g, afMax[3] = xMax.b;
        }
        if (rxParam.m_uFlags & kuChannelSpread)
        {
            afMin[4] = xMin.a;
            afMax[4] = xMax.a;
        }
    }
    // The strongest flicker on the curve gives the lowest floor: a maximum of 0.4 means the
    // intensity can fall to 0.6 at normal speed.
    if (rxParam.m_uFlags & kuChannelFlicker)
        afMin[0] = EL::FlickerFloor(rxParam.m_xIntensityGraph.GetMaxDiscreteValue(1.0f));
    for (unsigned int u = 0; u < 5; ++u)
        rxMinimum.m_afValues[u] *= afMin[u];
    // The highest intensity is the curve's own: the flicker only lowers it.
    for (unsigned int u = 1; u < 5; ++u)
        rxMaximum.m_afValues[u] *= afMax[u];
    return true;
}

// ---------------------------------------------------------------- particle effects

Tolva_ClientContainerInstance_PFX::Tolva_ClientContainerInstance_PFX(Tolva_Container const& rxDefinition,
                                                                     Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    // The start timer is still registered for a part disabled here; StartEffect checks the flag
    // and plays nothing.
    if ((Tolva_Container_System::IsDoingCreate() || Tolva_Container_System::IsDoingActivate()) &&
        (GetPFXDefinition().m_uEffectFlags & kuEffectTransitionOnly))
        SetFlag(kuFlagDisabled, true);
}

Tolva_ClientContainerInstance_PFX::~Tolva_ClientContainerInstance_PFX()
{
    // A state change lets a lingering effect die away unless told otherwise.
    bool const bLinger = Tolva_Container_System::IsDoingStateChange() && !(GetPFXDefinition().m_uEffectFlags & kuEffectStopAtOnce);
    // When lingering, the effect is asked to stop but not cut off, so it can outlive this part.
    StopEffect(!bLinger);
}

// Not const, because asking can change the part: a handle whose effect the host no longer knows
// goes through OnEffectFinished before the answer is given.
bool Tolva_ClientContainerInstance_PFX::IsPlaying()
{
    if (m_uHandle && !Tolva_PFX_EffectHost::Get().GetEffect(m_uHandle))
        OnEffectFinished();
    return m_uHandle != 0;
}

void Tolva_ClientContainerInstance_PFX::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                   Tolva_ContainerInstance_Properties& rxProperties)
{
    bool const bFirst = !HasFlag(kuFlagInitialised);
    BeginInitialisation(pxParent, rxProperties);
    unsigned int const uFlags = GetPFXDefinition().m_uEffectFlags;
    bool const bPlaying = IsPlaying();
    bool bStart = false;
    if (uFlags & kuEffectRestartAlways)
        bStart = true;
    else if (uFlags & kuEffectRestartWhenIdle)
    {
        bStart = !bPlaying;
        // bStart was taken before this stop, so this pass ends the effect without starting
        // another. The next initialisation finds the part idle and starts it.
        if (bPlaying && (uFlags & kuEffectStopAtOnce))
            StopEffect(true);
    }
    // An effect with a respawn delay keeps registering its own timer, so after the first
    // initialisation it must not get another, or two chains would run together.
    if (bFirst || (bStart && !(GetPFXDefinition().m_xEffectData.m_fRespawnDelayMax > 0.0f)))
        RegisterEvent_OnTimerExpired(GetPFXDefinition().m_fStartDelay, kuTimerStart);
    EndInitialisation();
}

void Tolva_ClientContainerInstance_PFX::OnTimerExpired(unsigned int uTimerID)
{
    if (uTimerID != kuTimerStart)
        return;
    StartEffect(GetPosition(), GetOrientation());
    Tolva_Container_PFX_EffectData const& rxData = GetPFXDefinition().m_xEffectData;
    // The next start is registered even if this one played nothing. Delays of 2 to 6 with a draw
    // of 0.25 give 3; a maximum of 0 means no repeat.
    if (rxData.m_fRespawnDelayMax > 0.0f)
        RegisterEvent_OnTimerExpired(rxData.m_fRespawnDelayMin +
                                         Tolva_Random::s_xSharedGenerator.GetUnitFloat() * (rxData.m_fRespawnDelayMax - rxData.m_fRespawnDelayMin),
                                     kuTimerStart);
}

void Tolva_ClientContainerInstance_PFX::StartEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // The part has one handle only, so the old effect must be stopped before its handle is
    // overwritten.
    StopEffect(true);
    Tolva_Container_PFX_EffectData const& rxData = GetPFXDefinition().m_xEffectData;
    if (IsDisabled() || rxData.m_uEffectHash == 0)
        return;
    // Lives only in this call and refers to the definition's data, so the host has to be done with
    // it by the time Create returns.
    PostCreateFunctor xFunctor(rxData, GetOwnerGuid());
    // The effect volumes the data may name are not sized by the engine yet:
    // the effect plays at its point.
    m_uHandle =
        Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, rxData.m_uEffectHash, nullptr, kusCameraMask, GetOwnerGuid(), &xFunctor);
    // The strobe may have gone dark before the effect existed, so the stored state is applied to
    // the new one.
    if (m_uHandle && !HasFlag(kuFlagStrobeOn))
        SetStrobe(false);
}

void Tolva_ClientContainerInstance_PFX::StopEffect(bool bAtOnce)
{
    if (!m_uHandle)
        return;
    bool const bExists = Tolva_PFX_EffectHost::Get().GetEffect(m_uHandle) != nullptr;
    if (bExists)
        Tolva_PFX_EffectHost::Get().StopEffect(m_uHandle, bAtOnce);
    // After a gentle stop the handle is kept while the effect dies away; IsPlaying gives it up
    // later. An effect the host no longer knows is given up at once.
    if (bAtOnce || !bExists)
        OnEffectFinished();
}

void Tolva_ClientContainerInstance_PFX::PostCreateFunctor::PostCreate(Tolva_PFX_Effect* pxEffect)
{
    if (!pxEffect)
        return;
    // The owner is looked up by id and may not be found, in which case the effect's collision
    // plane is not set.
    if (Tolva_ClientEntity_Container const* const pxOwner = Tolva_ClientEntity_Container::FindByGuid(m_uOwnerGuid))
        pxEffect->SetCollisionPlane(pxOwner->GetCollisionPlanePoint(), pxOwner->GetCollisionPlaneNormal());
    uint16_t usRenderType = 0;
    // Bit 2 wins over bit 3 if both are set; with neither, the effect keeps the render type it was
    // made with.
    if (m_rxData.m_uFlags & (1u << 2))
        usRenderType = 2;
    else if (m_rxData.m_uFlags & (1u << 3))
        usRenderType = 4;
    // The mask clears the old type first, since or-ing alone would mix the two. Type 2 becomes
    // 0x2000 in the flags and type 4 becomes 0x4000.
    if (usRenderType)
        pxEffect->SetFlags(static_cast<uint16_t>((pxEffect->GetFlags() & ~Tolva_PFX_Effect::kusRenderTypeMask) | (usRenderType << 12)));
}

void Tolva_ClientContainerInstance_PFX::SetStrobe(bool bOn)
{
    SetFlag(kuFlagStrobeOn, bOn);
    if (!m_uHandle || !(GetPFXDefinition().m_uEffectFlags & kuEffectHideWithStrobe))
        return;
    // IsPlaying also drops a handle whose effect has ended, so the host is not called with a stale
    // one.
    if (IsPlaying())
        Tolva_PFX_EffectHost::Get().SetEffectInvisibleByAttachment(m_uHandle, !bOn);
}

void Tolva_ClientContainerInstance_PFX::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Set before the base placement, so that an OnPositionChange arising from it counts as a jump
    // and is not dropped for an unchanged place.
    m_bFirstMove = true;
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_PFX::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    m_bFirstMove = true;
    Tolva_ClientContainerInstance::TeleportTo(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_PFX::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                         bool bNotifyParent)
{
    if (!m_bFirstMove && !HasPositionChanged(rxPosition, rxOrientation))
        return;
    // An effect of a part that is not attached stays where it started.
    if (HasFlag(kuFlagAttachedToMarker) && m_uHandle)
        Tolva_PFX_EffectHost::Get().SetEffectPosition(m_uHandle, rxPosition, rxOrientation, m_bFirstMove);
    // Cleared once a change has gone through; later calls must differ from the current place to
    // have an effect.
    m_bFirstMove = false;
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}

// ---------------------------------------------------------------- coronas

Tolva_ClientContainerInstance_Corona::~Tolva_ClientContainerInstance_Corona()
{
    // The corona holds a pointer to this part's m_xGraphColour, so it must not outlive the part.
    if (m_iCorona >= 0)
        Tolva_DynamicLight_Neighbours::Get().DestroyCorona(m_iCorona);
    m_iCorona = -1;
}

Tolva_Corona* Tolva_ClientContainerInstance_Corona::GetCorona() const
{
    return m_iCorona >= 0 ? Tolva_DynamicLight_Neighbours::Get().GetCorona(m_iCorona) : nullptr;
}

void Tolva_ClientContainerInstance_Corona::CreateRenderObject()
{
    int const iCorona = Tolva_DynamicLight_Neighbours::Get().CreateCorona();
    Tolva_Corona* const pxCorona = Tolva_DynamicLight_Neighbours::Get().GetCorona(iCorona);
    // The index is kept only if the corona can really be fetched; otherwise -1 makes the other
    // methods do nothing.
    m_iCorona = pxCorona ? iCorona : -1;
    // The pointer leads into this object, so the part must stay at its address while the corona
    // exists.
    if (pxCorona)
        pxCorona->m_pxPreRenderFunctor = &m_xGraphColour;
}

void Tolva_ClientContainerInstance_Corona::UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Corona* const pxCorona = GetCorona();
    if (!pxCorona)
        return;
    Tolva_Container_Corona_Param const& p = GetParam();
    PlaceRenderObject(rxPosition, rxOrientation);
    pxCorona->m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(p.m_uTextureHash);
    pxCorona->m_fSize = p.m_fRadius;
    pxCorona->m_fVolumetricDepthScale = p.m_fVolumetricDepthScale;
    // This clamp holds for the authored colour; UpdateFromGraphColour later overwrites it with
    // unclamped values when a curve is in use.
    pxCorona->m_afColour[0] = std::clamp(p.m_xColour.r, 0.0f, kfMaxColour);
    pxCorona->m_afColour[1] = std::clamp(p.m_xColour.g, 0.0f, kfMaxColour);
    pxCorona->m_afColour[2] = std::clamp(p.m_xColour.b, 0.0f, kfMaxColour);
    if (!HasFlag(kuFlagStrobeOn))
        SetStrobe(false);
}

void Tolva_ClientContainerInstance_Corona::PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Kept in the part, and set even when there is no corona to place.
    m_xDirection = rxOrientation.GetColumn(2);
    if (Tolva_Corona* const pxCorona = GetCorona())
        pxCorona->m_xPosition = rxPosition;
}

void Tolva_ClientContainerInstance_Corona::SetStrobe(bool bOn)
{
    SetFlag(kuFlagStrobeOn, bOn);
    Tolva_Corona* const pxCorona = GetCorona();
    if (!pxCorona || !(GetParam().m_uFlags & kuParamHideWithStrobe))
        return;
    // Only the hidden bit changes; the corona's other options are kept.
    pxCorona->m_uOptions = bOn ? (pxCorona->m_uOptions & ~Tolva_Corona::kuOptionHidden) : (pxCorona->m_uOptions | Tolva_Corona::kuOptionHidden);
}

void Tolva_ClientContainerInstance_Corona::UpdateFromGraphColour(Tolva_Corona& rxCorona)
{
    Tolva_Container_Corona_Param const& p = GetParam();
    // Leaving early keeps the colour that UpdateRenderObject set. The same holds when the
    // collection has no curve values to give.
    if (!(p.m_uFlags & (kuParamGraphTint | kuParamGraphIntensity)) || !GetParentCollection())
        return;
    Tolva_Container_GraphColour_Output xOut;
    if (!GetGraphColourFromCollection(xOut))
        return;
    float const* const af = xOut.m_afValues;
    // Scales the definition's colour and not the corona's current one, so repeated calls do not
    // build up. Red 2 with intensity 0.5 and red tint 0.8 gives 0.8.
    float const fScale = (p.m_uFlags & kuParamGraphIntensity) ? af[0] : 1.0f;
    bool const bTint = (p.m_uFlags & kuParamGraphTint) != 0;
    // Unclamped: the curve may push a corona past its authored brightness.
    rxCorona.m_afColour[0] = p.m_xColour.r * fScale * (bTint ? af[1] : 1.0f);
    rxCorona.m_afColour[1] = p.m_xColour.g * fScale * (bTint ? af[2] : 1.0f);
    rxCorona.m_afColour[2] = p.m_xColour.b * fScale * (bTint ? af[3] : 1.0f);
}

// ---------------------------------------------------------------- light shafts

namespace Tolva_ClientContainerInstance_Effects_Local
{
namespace
{
void CopyColour(Tolva_RGBA const& rxColour, float afOut[4])
{
    afOut[0] = rxColour.r;
    afOut[1] = rxColour.g;
    afOut[2] = rxColour.b;
    afOut[3] = rxColour.a;
}
} // namespace
} // namespace Tolva_ClientContainerInstance_Effects_Local

Tolva_ClientContainerInstance_LightShaft::~Tolva_ClientContainerInstance_LightShaft() = default;

void Tolva_ClientContainerInstance_LightShaft::CreateRenderObject()
{
    Tolva_LightShaft* const pxShaft = m_xShaft.Create();
    if (!pxShaft)
        return;
    pxShaft->m_pxPreRenderFunctor = &m_xGraphColour;
    // Reached only when a shaft was really created; after a failed creation m_bOn keeps its value.
    SetOn(true);
}

void Tolva_ClientContainerInstance_LightShaft::SetOn(bool bOn)
{
    // Remembered even if there is no shaft to switch.
    m_bOn = bOn;
    if (Tolva_LightShaft* const pxShaft = m_xShaft.Get())
        pxShaft->m_bEnabled = bOn;
}

void Tolva_ClientContainerInstance_LightShaft::UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    namespace EL = Tolva_ClientContainerInstance_Effects_Local;
    Tolva_LightShaft* const pxShaft = m_xShaft.Get();
    if (!pxShaft)
        return;
    Tolva_LightShaft& x = *pxShaft;
    Tolva_Container_LightShaft_Param const& p = GetParam();
    // The shaft's own record has no fade distances or corona view factor
    // yet; those stay with the definition.
    x.m_afConeShape[0] = p.m_afEndRadius[0];
    // The cone shape holds the two end radii first and the two end distances after them.
    x.m_afConeShape[1] = p.m_afEndRadius[1];
    x.m_afConeShape[2] = p.m_afEndDistance[0];
    x.m_afConeShape[3] = p.m_afEndDistance[1];
    // One loop serves two different pairs: the colour belongs to an end of the shaft, the texture
    // values to a layer.
    for (int i = 0; i < 2; ++i)
    {
        EL::CopyColour(p.m_axEndColour[i], x.m_aafColour[i]);
        x.m_aiTextureIndex[i] = Tolva_Texture_Management::GetIndexFromHashID(p.m_auLayerTexture[i]);
        x.m_afTextureScale[i] = p.m_afLayerScale[i];
        x.m_afScrollSpeed[i] = p.m_afLayerScroll[i];
    }
    x.m_iCoronaTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(p.m_xCorona.m_uTextureHash);
    x.m_afCoronaSize[0] = p.m_xCorona.m_fRadius;
    x.m_afCoronaSize[1] = p.m_xCorona.m_fVolumetricDepthScale;
    // Forced, so the given position is taken exactly, however near it is to the old one.
    UpdatePosition(rxPosition, rxOrientation, true);
    if (!HasFlag(kuFlagStrobeOn))
        SetStrobe(false);
}

void Tolva_ClientContainerInstance_LightShaft::UpdatePosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                              bool bForce)
{
    Tolva_LightShaft* const pxShaft = m_xShaft.Get();
    if (!pxShaft)
        return;
    // The limit is squared: 1e-6 stands for a distance of 0.001. The comparison is with the stored
    // position, so slow drift is not lost: steps of 0.0004 in one direction are taken up at the
    // third, when they add up to 0.0012.
    pxShaft->m_xPosition = (bForce || (rxPosition - pxShaft->m_xPosition).MagnitudeSqd() >= 1e-6f) ? rxPosition : pxShaft->m_xPosition;
    pxShaft->m_xOrientation = rxOrientation;
    // Must come last, after both position and orientation have been set. The orientation has no
    // threshold, so the box is refreshed even if the position was held.
    pxShaft->UpdateBoundingBox();
}

void Tolva_ClientContainerInstance_LightShaft::PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    UpdatePosition(rxPosition, rxOrientation, false);
}

void Tolva_ClientContainerInstance_LightShaft::SetStrobe(bool bOn)
{
    SetFlag(kuFlagStrobeOn, bOn);
    // The shaft takes its strobe and curve flags from its corona parameters and reads them with
    // the corona part's constants.
    if (m_xShaft.Get() && (GetCoronaParam().m_uFlags & Tolva_ClientContainerInstance_Corona::kuParamHideWithStrobe))
        SetOn(bOn);
}

void Tolva_ClientContainerInstance_LightShaft::UpdateFromGraphColour(Tolva_LightShaft& rxShaft)
{
    unsigned int const uFlags = GetCoronaParam().m_uFlags;
    using Corona = Tolva_ClientContainerInstance_Corona;
    if (!(uFlags & (Corona::kuParamGraphTint | Corona::kuParamGraphIntensity)) || !GetParentCollection())
        return;
    Tolva_Container_GraphColour_Output xOut;
    if (!GetGraphColourFromCollection(xOut))
        return;
    float const* const af = xOut.m_afValues;
    float const fScale = (uFlags & Corona::kuParamGraphIntensity) ? af[0] : 1.0f;
    bool const bTint = (uFlags & Corona::kuParamGraphTint) != 0;
    // Unlike the corona, the shaft keeps its colours and gets a separate factor: tint 0.8 with
    // intensity 0.5 stores 0.4. A channel not in use counts as 1.
    for (int i = 0; i < 3; ++i)
        rxShaft.m_afTint[i] = (bTint ? af[1 + i] : 1.0f) * fScale;
    // Intensity is already in the three colour factors, so the fourth stays neutral.
    rxShaft.m_afTint[3] = 1.0f;
}
