/*
 * Carries a parameter change from an instance through its channels to their sound events, which
 * start, update or stop sounds. Each event filters the move by direction and range, then lets its
 * channel evaluate the variable curves and send volume and pitch scales to the sound's handle.
 * Looping sounds keep their handle between changes, while others are let go once started. The
 * system part owns the list of live instances; instances point into their preset, which must
 * remain while parameters are being set.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Instance.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Preset.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"

#include <algorithm>
#include <new>

Tolva_Audio_PSA_EventInstance_SoundEvent::~Tolva_Audio_PSA_EventInstance_SoundEvent()
{
    Tolva_Sound_Event_System::Stop(m_iHandle, -1.0f, true);
}

void Tolva_Audio_PSA_EventInstance_SoundEvent::Apply(float fPrevious, float fCurrent)
{
    float const fMin = m_pxPreset->m_fParameterMinimum;
    float const fMax = m_pxPreset->m_fParameterMaximum;
    int const iDirection = m_pxPreset->m_iDirectionFilter;
    // Value 2 blocks rises and 1 blocks falls; an unchanged value passes both. A blocked move
    // returns before anything else, so it neither starts, updates nor stops the sound.
    if ((iDirection == 2 && fCurrent > fPrevious) || (iDirection == 1 && fCurrent < fPrevious))
        return;
    bool const bWasInside = fPrevious >= fMin && fPrevious <= fMax;
    bool const bInside = fCurrent >= fMin && fCurrent <= fMax;
    // Value 1 lets through only a move from outside the range to inside it.
    if (m_pxPreset->m_iRangeFilter == 1 && (bWasInside || !bInside))
        return;
    if (m_pxPreset->m_iRangeFilter == 2)
    {
        if (!bWasInside || bInside)
            return;
        // The value is already outside here, and passing it on would stop the sound instead of
        // playing it. For range 10 to 20, a move from 15 to 25 is applied as 20.
        fCurrent = fCurrent < fMin ? fMin : fMax;
    }
    Apply(fCurrent);
}

void Tolva_Audio_PSA_EventInstance_SoundEvent::Apply(float fValue)
{
    if (fValue < m_pxPreset->m_fParameterMinimum || fValue > m_pxPreset->m_fParameterMaximum)
    {
        Tolva_Sound_Event_System::Stop(m_iHandle, -1.0f, true);
        return;
    }
    Tolva_Audio_PSA_Instance const* pxOwner = m_pxChannelInstance->GetOwner();
    Tolva_Vector_3 xPosition;
    bool const bHasPosition = pxOwner && pxOwner->GetPlaybackPosition(xPosition);
    Tolva_Audio_PSA_AutomationTarget xTarget;
    xTarget.m_pxSource = this;
    // A kept loop is only updated; the replay delay and the event lookup concern new starts.
    if (m_iHandle != -1)
    {
        xTarget.m_iHandle = m_iHandle;
        m_pxChannelInstance->ApplyVariables(fValue, &xTarget);
        if (bHasPosition)
            Tolva_Sound_Event_System::SetPosition(m_iHandle, xPosition);
        return;
    }
    float const fNow = Tolva_Timers::GetLocalUnscaledTime();
    // With a delay of 0.5 and a last start at 10.0, a change at 10.3 is ignored and one at 10.5
    // may start the sound.
    if (fNow - m_fLastPlayTime < m_pxPreset->m_fReplayDelay)
        return;
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(m_pxPreset->m_uSoundEventHash);
    if (!pxEvent)
        return;
    Tolva_Vector_3 const* pxAt = nullptr;
    if (bHasPosition)
        pxAt = &xPosition;
    else if (!pxEvent->PlaysWithoutPosition())
    {
        // An event that needs a position is placed at the first listener when the owner has none.
        xPosition = Tolva_Audio_System::GetListener(0)->GetPosition();
        pxAt = &xPosition;
    }
    int iHandle = -1;
    Tolva_Sound_Event_System::PrepareEvent(pxEvent, &iHandle, pxAt, 999u);
    // The handle keeps its initial -1 when nothing was prepared, and the last play time then stays
    // as it was, so the next change may try again at once.
    if (iHandle == -1)
        return;
    // The scales are set before the sound starts.
    xTarget.m_iHandle = iHandle;
    m_pxChannelInstance->ApplyVariables(fValue, &xTarget);
    Tolva_Sound_Event_System::PlayPreparedEvent(iHandle, nullptr);
    // A sound that ends by itself gives its handle back, leaving m_iHandle at -1, so a later
    // change past the delay plays the event afresh.
    if (Tolva_Sound_Event_System::IsLooping(iHandle))
        m_iHandle = iHandle;
    else
        Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
    m_fLastPlayTime = fNow;
}

Tolva_Audio_PSA_ChannelInstance::Tolva_Audio_PSA_ChannelInstance(Tolva_Audio_PSA_Instance* pxOwner, Tolva_Audio_PSA_ChannelPreset const* pxPreset)
    : m_pxOwner(pxOwner), m_pxPreset(pxPreset)
{
    // Slots match the preset's slots, gaps included; an empty preset slot leaves a null here,
    // which the loops over events test for.
    for (unsigned int u = 0; u < kuMaxSlots; ++u)
        if (Tolva_Audio_PSA_EventPreset_SoundEvent const* pxEvent = pxPreset->m_apxEventPresets[u].get())
            m_apxEvents[u] = new Tolva_Audio_PSA_EventInstance_SoundEvent(this, pxEvent);
}

Tolva_Audio_PSA_ChannelInstance::~Tolva_Audio_PSA_ChannelInstance()
{
    for (Tolva_Audio_PSA_EventInstance_SoundEvent*& rpxEvent : m_apxEvents)
    {
        delete rpxEvent;
        rpxEvent = nullptr;
    }
}

void Tolva_Audio_PSA_ChannelInstance::Apply(float fPrevious, float fCurrent)
{
    for (Tolva_Audio_PSA_EventInstance_SoundEvent* pxEvent : m_apxEvents)
        if (pxEvent)
            pxEvent->Apply(fPrevious, fCurrent);
}

void Tolva_Audio_PSA_ChannelInstance::ApplyVariables(float fParameter, Tolva_Audio_PSA_AutomationTarget* pxTarget) const
{
    if (!pxTarget || pxTarget->m_iKind != Tolva_Audio_PSA_AutomationTarget::kiKindSoundEvent)
        return;
    for (auto const& rxVariable : m_pxPreset->m_apxVariables)
    {
        if (!rxVariable)
            continue;
        // Each curve is read at the parameter's value. Pitch takes the result as it is, while
        // volume is also multiplied by the instance's and the preset's amplitude: 0.5 on the curve
        // with amplitudes 0.8 and 0.5 gives 0.2.
        float const fValue = rxVariable->m_xCurve.Evaluate(fParameter);
        if (rxVariable->m_eKind == Tolva_Audio_PSA_Variable::KIND_PITCH)
        {
            pxTarget->m_fPitchScale = fValue;
            if (pxTarget->m_iHandle != -1)
                Tolva_Sound_Event_System::SetPitchScale(pxTarget->m_iHandle, fValue);
            continue;
        }
        float fFactor = 1.0f;
        // The amplitude is read only here, so a new one reaches a kept sound with the next
        // parameter change that gets past the filters.
        if (m_pxOwner)
            fFactor = m_pxOwner->GetAmplitude() * (m_pxOwner->GetPreset() ? m_pxOwner->GetPreset()->m_fAmplitude : 1.0f);
        pxTarget->m_fVolumeScale = fValue * fFactor;
        if (pxTarget->m_iHandle != -1)
            Tolva_Sound_Event_System::SetVolumeScale(pxTarget->m_iHandle, pxTarget->m_fVolumeScale);
    }
}

Tolva_Audio_PSA_Instance::Tolva_Audio_PSA_Instance(Tolva_Audio_PSA_Preset const* pxPreset) : m_pxPreset(pxPreset)
{
    for (unsigned int u = 0; pxPreset && u < kuMaxChannels; ++u)
        if (Tolva_Audio_PSA_ChannelPreset const* pxChannel = pxPreset->m_apxChannels[u].get())
            m_apxChannels[u] = new Tolva_Audio_PSA_ChannelInstance(this, pxChannel);
}

Tolva_Audio_PSA_Instance::~Tolva_Audio_PSA_Instance()
{
    for (Tolva_Audio_PSA_ChannelInstance*& rpxChannel : m_apxChannels)
    {
        delete rpxChannel;
        rpxChannel = nullptr;
    }
}

void Tolva_Audio_PSA_Instance::SetParameter(float fValue)
{
    // All channels must see the same previous value, so the new one is stored after the loop. The
    // first call counts as a move from 0: for an event with range 0 to 10 that filters on
    // entering, a first value of 5 is no entry.
    for (Tolva_Audio_PSA_ChannelInstance* pxChannel : m_apxChannels)
        if (pxChannel)
            pxChannel->Apply(m_fParameter, fValue);
    m_fParameter = fValue;
}

void Tolva_Audio_PSA_Instance::SetPlaybackPositionToListener()
{
    // The position is copied once; later listener movement is not followed.
    SetPlaybackPosition(Tolva_Audio_System::GetListener(0)->GetPosition());
}

bool Tolva_Audio_PSA_Instance::GetPlaybackPosition(Tolva_Vector_3& rxPosition) const
{
    if (m_bHasPlaybackPosition)
        rxPosition = m_xPlaybackPosition;
    return m_bHasPlaybackPosition;
}

Tolva_Audio_PSA_Instance* Tolva_Audio_PSA_System::CreateInstance(unsigned int uPresetHash)
{
    // Room is made before the instance exists, so the push_back below cannot reallocate and throw,
    // which would leak it. Capacity grows at least to 8, then by doubling.
    if (s_xPSAInstances.size() == s_xPSAInstances.capacity())
        s_xPSAInstances.reserve(std::max<size_t>(8, s_xPSAInstances.size() * 2));
    Tolva_Audio_PSA_Preset const* pxPreset = FindPreset(uPresetHash);
    if (!pxPreset)
        return nullptr;
    auto* pxInstance = new (std::nothrow) Tolva_Audio_PSA_Instance(pxPreset);
    if (pxInstance)
        s_xPSAInstances.push_back(pxInstance);
    return pxInstance;
}

void Tolva_Audio_PSA_System::DestroyInstance(Tolva_Audio_PSA_Instance*& rpxInstance)
{
    auto xIt = std::find(s_xPSAInstances.begin(), s_xPSAInstances.end(), rpxInstance);
    // A pointer that is not in the list is neither deleted nor changed. Only the caller's own
    // variable is nulled on success; other copies are left dangling.
    if (!rpxInstance || xIt == s_xPSAInstances.end())
        return;
    s_xPSAInstances.erase(xIt);
    delete rpxInstance;
    rpxInstance = nullptr;
}

unsigned int Tolva_Audio_PSA_System::GetNumPlayingLoops()
{
    unsigned int uPlaying = 0;
    for (Tolva_Audio_PSA_Instance const* pxInstance : s_xPSAInstances)
        for (unsigned int c = 0; c < Tolva_Audio_PSA_Instance::kuMaxChannels; ++c)
            for (unsigned int e = 0; pxInstance->GetChannelInstance(c) && e < Tolva_Audio_PSA_ChannelInstance::kuMaxSlots; ++e)
            {
                Tolva_Audio_PSA_EventInstance_SoundEvent const* pxEvent = pxInstance->GetChannelInstance(c)->GetEventInstance(e);
                // Handles are kept for looping sounds only, so sounds that end by themselves are
                // not counted.
                if (pxEvent && pxEvent->GetHandle() != -1 && Tolva_Sound_Event_System::IsPlaying(pxEvent->GetHandle()))
                    ++uPlaying;
            }
    return uPlaying;
}

void Tolva_Audio_PSA_System::Reset()
{
    while (!s_xPSAInstances.empty())
    {
        // A local copy is needed because DestroyInstance writes null through its argument after
        // erasing the list element, which must therefore not be that argument.
        Tolva_Audio_PSA_Instance* pxInstance = s_xPSAInstances.back();
        DestroyInstance(pxInstance);
    }
    // Swapping with an empty vector also releases the capacity, which clear would keep.
    std::vector<Tolva_Audio_PSA_Instance*>().swap(s_xPSAInstances);
    ++s_uResetCount;
}

void Tolva_Audio_PSA_System::Shutdown()
{
    // The presets go before the instances that point at them, so the destructors run by Reset must
    // not read a preset; they use only the sound handles.
    s_xPSAPresets.clear();
    Reset();
}
