/*
 * Turns an event hash into something playable: storage looks the hash up among the mappings, the
 * event picks one of its sounds, and FillInPlayParams folds the event's settings into the
 * parameters of the play. Mappings count references on their event, so an event lives while its
 * own hash or an alias still reaches it. Picking a sound is const, yet it advances mutable play
 * state kept in the event, so two picks on one event must not overlap. A network message can also
 * start a play by hash, once Initialise has registered its handler.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <new>


namespace Tolva_Sound_Event_Local
{
namespace
{
// Sounds on the master channel keep no channel pointer.
constexpr unsigned int kuMasterChannelHash = 0xBF8D2A62u;

// Built on the first call, so the set exists whenever it is first needed, whatever the order of
// static initialisation.
Tolva_ResourceSet<Tolva_Sound_Sample, unsigned int, 10u>& Samples()
{
    static Tolva_ResourceSet<Tolva_Sound_Sample, unsigned int, 10u> ls_xSamples;
    return ls_xSamples;
}

Tolva_ResourceSet<Tolva_Sound_Event_Mapping, unsigned int, 10u>& Mappings()
{
    static Tolva_ResourceSet<Tolva_Sound_Event_Mapping, unsigned int, 10u> ls_xMappings;
    return ls_xMappings;
}

// Linear blend: 0 gives fMin and 1 gives fMax; 0.8 to 1.2 at 0.25 gives 0.9.
float Between(float fMin, float fMax, float fUnit)
{
    return fMin + (fMax - fMin) * fUnit;
}
} // namespace
} // namespace Tolva_Sound_Event_Local

void Tolva_Sound_Event::FillInPlayParams(Tolva_Sound_PlayParams& rxParams) const
{
    // The three draws in the order volume, pitch, delay, under one lock.
    float afUnit[3];
    Tolva_Sound_Random::GetGenerator().GetUnitFloats(afUnit, 3);
    FillInDrawnPlayParams(rxParams, afUnit);
}

void Tolva_Sound_Event::FillInDrawnPlayParams(Tolva_Sound_PlayParams& rxParams, float const (&afUnit)[3]) const
{
    using namespace Tolva_Sound_Event_Local;
    rxParams.m_fVolume *= Between(m_fVolumeMin, m_fVolumeMax, afUnit[0]);
    rxParams.m_fPitch *= Between(m_fPitchMin, m_fPitchMax, afUnit[1]);
    rxParams.m_fDelay += Between(m_fDelayMin, m_fDelayMax, afUnit[2]);
    rxParams.m_fOcclusionScale *= m_fOcclusionScale;
    static constexpr struct
    {
        unsigned char m_ucBit;
        unsigned int m_uFlag;
    } ls_axOptionFlags[] = {{1u << 1, FLAG_DISTANCE_FILTER}, {1u << 2, FLAG_DOPPLER},    {1u << 3, FLAG_REVERB_SEND},
                            {1u << 4, FLAG_MASTER_DSP},      {1u << 5, FLAG_SIDECHAIN},  {1u << 6, FLAG_NO_CLOSE_BLEND},
                            {1u << 7, FLAG_HDR}};
    // Bits are cleared but not set here, so an option one event switches off stays off for the
    // events after it. The default flags 0x434 lack Doppler, sidechain and HDR, which turns 0xFF
    // into 0x5B.
    for (auto const& rxOption : ls_axOptionFlags)
        if (!(m_uFlags & rxOption.m_uFlag))
            rxParams.m_ucOptions = static_cast<unsigned char>(rxParams.m_ucOptions & ~rxOption.m_ucBit);
    // The first event to supply a channel keeps it. A master-channel event leaves the pointer
    // null, so a later event may still fill it.
    if (!rxParams.m_pxChannel && m_uMixerChannelHash != kuMasterChannelHash)
        rxParams.m_pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(m_uMixerChannelHash);
    // From here on values are overwritten, so the last event to fill the parameters decides. The
    // graph pointer is borrowed from the event and must not outlive it.
    rxParams.m_iVolumeModel = m_iVolumeModel;
    rxParams.m_iHDRContributionMode = m_iHDRContributionMode;
    rxParams.m_pxGraph = m_iVolumeModel == 3 ? m_pxGraph.get() : nullptr;
    rxParams.m_afPan[0] = m_afPan[0];
    rxParams.m_afPan[1] = m_afPan[1];
}

Tolva_Sound_Event::Tolva_Sound_Event(unsigned int uHash) : m_uEventHash(uHash) {}
// Defaulted here because the header only forward-declares Tolva_PrimeSearch, which the unique_ptr
// needs complete to delete.
Tolva_Sound_Event::~Tolva_Sound_Event() = default;
Tolva_Sound_Event::Tolva_Sound_Event(Tolva_Sound_Event&&) noexcept = default;
Tolva_Sound_Event& Tolva_Sound_Event::operator=(Tolva_Sound_Event&&) noexcept = default;

void Tolva_Sound_Event::SetPlaybackType(int iType)
{
    // A new event already has the shuffle type, so asking for it again returns here without a
    // search object; GetPlayableSound makes one when it needs it.
    if (iType == m_iPlaybackType)
        return;
    if (m_iPlaybackType == TOLVA_SOUND_PLAYBACK_VARIABLE)
        m_pxVariableParams.reset();
    if (m_iPlaybackType == TOLVA_SOUND_PLAYBACK_SHUFFLE)
        m_pxShuffle.reset();
    m_iPlaybackType = iType;
    if (iType == TOLVA_SOUND_PLAYBACK_VARIABLE)
        m_pxVariableParams.reset(new (std::nothrow) VariableParams);
    if (iType == TOLVA_SOUND_PLAYBACK_SHUFFLE && !m_xSounds.empty())
        m_pxShuffle.reset(new (std::nothrow) Tolva_PrimeSearch(static_cast<int>(m_xSounds.size()), &Tolva_Sound_Random::GetGenerator()));
}

Tolva_Sound_Playable const* Tolva_Sound_Event::GetPlayableSound() const
{
    unsigned int const uCount = GetNumSounds();
    if (uCount == 0)
        return nullptr;
    unsigned int uIndex = 0;
    switch (m_iPlaybackType)
    {
    // Steps on from the stored index and wraps: with three sounds, 1 is followed by 2, then 0.
    case TOLVA_SOUND_PLAYBACK_CYCLE:
        uIndex = (m_uLastChosenSound + 1) % uCount;
        break;
    case TOLVA_SOUND_PLAYBACK_RANDOM:
        uIndex = (Tolva_Sound_Random::GetGenerator().Step() >> 1) % uCount;
        break;
    case TOLVA_SOUND_PLAYBACK_SHUFFLE:
        if (uCount > 1)
        {
            // Events made in code may have sounds added after their type.
            if (!m_pxShuffle || m_pxShuffle->GetCount() != static_cast<int>(uCount))
                m_pxShuffle.reset(new (std::nothrow) Tolva_PrimeSearch(static_cast<int>(uCount), &Tolva_Sound_Random::GetGenerator()));
            // Without memory for the search, index 0 is chosen.
            if (!m_pxShuffle)
                break;
            auto const Next = [this]() {
                int iNext = m_pxShuffle->GetNext();
                // A negative index marks a used-up order; a new one is drawn and its first entry
                // taken.
                if (iNext < 0)
                {
                    m_pxShuffle->Regenerate();
                    iNext = m_pxShuffle->GetNext();
                }
                return iNext < 0 ? 0u : static_cast<unsigned int>(iNext);
            };
            uIndex = Next();
            // A new order can begin with the index the old one ended on. If 2 played last and the
            // new order starts 2, 0, the second draw gives 0.
            if (uIndex == m_uLastChosenSound)
                uIndex = Next();
            uIndex %= uCount;
        }
        break;
    default:
        break;
    }
    m_uLastChosenSound = uIndex;
    return m_xSounds[uIndex];
}

// The draw lies in 0 to 99, so a probability of 30 passes on 0 to 29 and 0 never passes. At 100
// the shared generator is not advanced.
bool Tolva_Sound_Event::CheckPlayProbability() const
{
    if (m_ucPlayProbability == 100)
        return true;
    return (Tolva_Sound_Random::GetGenerator().Step() >> 1) % 100u < m_ucPlayProbability;
}

// pxEvent must not be null. An event starts at count 0, and its first mapping brings it to 1.
Tolva_Sound_Event_Mapping::Tolva_Sound_Event_Mapping(Tolva_Sound_Event* pxEvent) : m_pxEvent(pxEvent)
{
    ++m_pxEvent->m_iReferenceCount;
}

Tolva_Sound_Event_Mapping::~Tolva_Sound_Event_Mapping()
{
    if (--m_pxEvent->m_iReferenceCount <= 0)
        delete m_pxEvent;
}

// A non-zero uHash takes precedence and the name is then ignored.
Tolva_Sound_Event* Tolva_Sound_Event_Storage::CreateEvent(char const* szName, bool& rbExists, unsigned int uHash)
{
    using namespace Tolva_Sound_Event_Local;
    if (uHash == 0)
        uHash = Tolva_GetHashID(szName ? szName : "");
    if (Tolva_Sound_Event_Mapping* pxMapping = Mappings().GetResource(uHash))
    {
        rbExists = true;
        Mappings().AddResource(uHash, pxMapping);
        return pxMapping->GetEvent();
    }
    rbExists = false;
    Tolva_Sound_Event* pxEvent = new (std::nothrow) Tolva_Sound_Event(uHash);
    if (!pxEvent)
        return nullptr;
    Tolva_Sound_Event_Mapping* pxMapping = new (std::nothrow) Tolva_Sound_Event_Mapping(pxEvent);
    if (!pxMapping)
    {
        // No mapping has counted this event yet, so it has to be deleted directly.
        delete pxEvent;
        return nullptr;
    }
    if (!Mappings().AddResource(uHash, pxMapping))
    {
        delete pxMapping; // takes the event with it
        return nullptr;
    }
    return pxEvent;
}

Tolva_Sound_Sample* Tolva_Sound_Event_Storage::CreateSample(char const* szName, bool& rbExists)
{
    using namespace Tolva_Sound_Event_Local;
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    if (Tolva_Sound_Sample* pxSample = Samples().GetResource(uHash))
    {
        rbExists = true;
        Samples().AddResource(uHash, pxSample);
        return pxSample;
    }
    rbExists = false;
    Tolva_Sound_Sample* pxSample = new (std::nothrow) Tolva_Sound_Sample(uHash);
    if (pxSample && !Samples().AddResource(uHash, pxSample))
    {
        delete pxSample;
        return nullptr;
    }
    return pxSample;
}

// The alias holds the event itself, not the target's mapping, so an alias of an alias adds no
// chain and keeps working after the target's mapping goes. The target must be filed first.
void Tolva_Sound_Event_Storage::AddEventMapping(unsigned int uAliasHash, unsigned int uTargetHash)
{
    using namespace Tolva_Sound_Event_Local;
    Tolva_Sound_Event_Mapping* pxTarget = Mappings().GetResource(uTargetHash);
    if (!pxTarget || !pxTarget->GetEvent())
        return;
    if (Tolva_Sound_Event_Mapping* pxAlias = Mappings().GetResource(uAliasHash))
    {
        Mappings().AddResource(uAliasHash, pxAlias);
        return;
    }
    Tolva_Sound_Event_Mapping* pxAlias = new (std::nothrow) Tolva_Sound_Event_Mapping(pxTarget->GetEvent());
    // Deleting the unfiled alias only takes back its own count; the target's mapping still holds
    // the event.
    if (pxAlias && !Mappings().AddResource(uAliasHash, pxAlias))
        delete pxAlias;
}

Tolva_Sound_Event const* Tolva_Sound_Event_Storage::FindEvent(unsigned int uHash)
{
    Tolva_Sound_Event_Mapping const* pxMapping = Tolva_Sound_Event_Local::Mappings().GetResource(uHash);
    return pxMapping ? pxMapping->GetEvent() : nullptr;
}

Tolva_Sound_Sample const* Tolva_Sound_Event_Storage::FindSample(unsigned int uHash)
{
    return Tolva_Sound_Event_Local::Samples().GetResource(uHash);
}

void Tolva_Sound_Event_Storage::Shutdown()
{
    // Events keep raw pointers to samples, so they go first and none is left pointing at a
    // destroyed sample.
    Tolva_Sound_Event_Local::Mappings().DestroyAllResourceBanks();
    Tolva_Sound_Event_Local::Samples().DestroyAllResourceBanks();
}

namespace Tolva_Sound_Event_Net
{
namespace
{
// The payload is four words: the event hash, then x, y and z. A position equal to the default
// vector means none and is passed on as null. An unknown hash plays nothing but still counts as
// handled; only a failed payload check returns false.
bool OnPlayEventMessage(Tolva_Message const* pxMessage)
{
    if (!Tolva_Network_MessageTable::HasPayload(pxMessage, 16))
        return false;
    Tolva_Vector_3 const xPosition(Tolva_Network_MessageTable::FloatWord(pxMessage, 1), Tolva_Network_MessageTable::FloatWord(pxMessage, 2),
                                   Tolva_Network_MessageTable::FloatWord(pxMessage, 3));
    if (Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(Tolva_Network_MessageTable::Word(pxMessage, 0)))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, xPosition == Tolva_Vector_3() ? nullptr : &xPosition, 1.0f, 999u, 1.0f);
    return true;
}
} // namespace
} // namespace Tolva_Sound_Event_Net

void Tolva_Sound_Event_System::Initialise()
{
    // The pool comes before the registration, so no play message can be handled without it.
    CreatePool();
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusMsgPlayEvent, &Tolva_Sound_Event_Net::OnPlayEventMessage);
}
