/*
 * Turns noises and nearby actors into threats for animals in two steps, Execute and then Update.
 * Execute takes the queued stimuli, tests them against a fresh list of animals, then looks for
 * disturbing actors around each one. Both searches append to one threat list, which
 * InformAnimalOfThreat also feeds directly, and Update hands that list to the world and empties
 * it. Update also widens the hearing range that the next Execute uses.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

// Leaves the maximum range as it has grown; Initialise is what puts it back to 20.
void ZT_Agent_Animal::Reset()
{
    m_axStimuli.clear();
    m_axDraining.clear();
    m_axThreats.clear();
    m_uThreatsHandled = 0;
}

void ZT_Agent_Animal::AddStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength)
{
    ZT_StimulusEvent xStimulus;
    if (ZT_Wildlife::MakeStimulus(uSoundType, rxPosition, bAlarm, fStrength, xStimulus))
        m_axStimuli.push_back(xStimulus);
}

void ZT_Agent_Animal::InformAnimalOfThreat(Tolva_Vector_3 const& rxPosition, unsigned int uAnimalGuid, bool bForce, bool bQuiet)
{
    m_axThreats.push_back({uAnimalGuid, rxPosition, bForce, bQuiet});
}

void ZT_Agent_Animal::ReactAtRange(ZT_StimulusEvent const& rxStimulus, float fMultiplier)
{
    for (ZT_Wildlife_Neighbours::AnimalView const& rxAnimal : m_axAnimals)
    {
        if (rxAnimal.bDead)
            continue;
        // A negative range means the animal has none of its own for this stimulus. With a maximum
        // of 20, multiplier 1 and strength 0.5 it then hears up to 10 m, compared as 100 squared.
        float const fOwn = rxAnimal.afRanges[rxStimulus.ucStimulus];
        float const fRange = (fOwn >= 0.0f ? fOwn : m_fMaximumRange) * fMultiplier * rxStimulus.fStrength;
        if ((rxStimulus.xPosition - rxAnimal.xPosition).MagnitudeSqd() < fRange * fRange)
            m_axThreats.push_back({rxAnimal.uGuid, rxStimulus.xPosition, false, rxStimulus.ucStimulus == ZT_STIMULUS_5});
    }
}

void ZT_Agent_Animal::CheckNearbyActors(ZT_Wildlife_Neighbours::AnimalView const& rxAnimal)
{
    m_axNearbyActors.clear();
    ZT_Wildlife_Neighbours::Get().QueryActors(rxAnimal.xBox, m_axNearbyActors);
    // Points into m_axNearbyActors, so that list must stay untouched until the threat is pushed.
    ZT_Wildlife_Neighbours::ActorView const* pxFound = nullptr;
    for (ZT_Wildlife_Neighbours::ActorView const& rxActor : m_axNearbyActors)
    {
        Tolva_Vector_3 const xOffset = rxActor.xPosition - rxAnimal.xPosition;
        if (rxActor.bDisturbsAnimals && xOffset.MagnitudeSqd() <= kfNearSqd && xOffset.Dot(rxAnimal.xForward) > 0.0f)
            pxFound = &rxActor;
    }
    if (pxFound)
        m_axThreats.push_back({rxAnimal.uGuid, pxFound->xPosition, false, !pxFound->bPlayer});
}

void ZT_Agent_Animal::Execute()
{
    m_axAnimals.clear();
    ZT_Wildlife_Neighbours::Get().GatherAnimals(m_axAnimals);
    // The swap empties the queue in one step and keeps both buffers' capacity for reuse.
    m_axDraining.swap(m_axStimuli);
    for (ZT_StimulusEvent const& rxStimulus : m_axDraining)
        ReactAtRange(rxStimulus, ZT_Wildlife::GetHearingMultiplier(rxStimulus.ucStimulus));
    m_axDraining.clear();
    // Dead animals too: their threats are dropped when handed over.
    for (ZT_Wildlife_Neighbours::AnimalView const& rxAnimal : m_axAnimals)
        CheckNearbyActors(rxAnimal);
}

void ZT_Agent_Animal::Update()
{
    ZT_Wildlife_Neighbours& rxWorld = ZT_Wildlife_Neighbours::Get();
    m_axBrains.clear();
    rxWorld.TakeAnimalBrains(m_axBrains);
    for (ZT_Wildlife_Neighbours::AnimalBrainView const& rxBrain : m_axBrains)
    {
        // The range only grows here: a flee radius of 15 raises 20 to 30, while a radius of 8
        // changes nothing.
        m_fMaximumRange = std::max(m_fMaximumRange, 2.0f * rxBrain.fFleeRadius);
        if (rxBrain.bFleeNoise)
            rxWorld.RegisterSound(rxBrain.uGuid, rxBrain.xPosition, kuFleeSound, kfFleeSoundRadius);
    }
    for (Threat const& rxThreat : m_axThreats)
        if (rxWorld.HandleAnimalThreat(rxThreat.uAnimalGuid, rxThreat.xPosition, rxThreat.bForce, rxThreat.bQuiet))
            ++m_uThreatsHandled;
    // A threat the world did not accept is dropped too, not retried.
    m_axThreats.clear();
}

// Saves only the stimuli still waiting for Execute; pending threats and the grown range are not
// kept.
void ZT_Agent_Animal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Wildlife::WriteStimuli(rxStream, m_axStimuli);
}

bool ZT_Agent_Animal::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Animals: record cut short before its version\n");
        return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Animals: record version %u is not %u; nothing read\n", uVersion, kuRecordVersion);
        // Counts as success, with only the version word consumed.
        return true;
    }
    // Read into a local list so that a failed read leaves the queue intact; success replaces the
    // queue rather than adding to it.
    std::vector<ZT_StimulusEvent> axStimuli;
    if (!ZT_Wildlife::ReadStimuli(rxIn, axStimuli, true, "Animals"))
        return false;
    m_axStimuli.swap(axStimuli);
    return true;
}
