#pragma once
// ZT_Agent_Animal: the every-frame job that hands the level's animals their
// threats; their brains (ZT_Brain_Animal) do the fleeing.
//
//   AddStimulus / InformAnimalOfThreat (main thread) -> Execute (worker):
//   stimuli heard within range, actors close in front -> Update (main
//   thread): flee noises registered (0x10022), threats handed to the brains
//
// Hearing: an animal hears a stimulus within its blueprint's range for it
// (the job's maximum range by default: 20 m, or twice the largest flee
// radius seen) × the stimulus's hearing multiplier × its strength; stimulus
// 5 makes a quiet threat. Sight: an actor that disturbs animals (the actor
// flag, on by default), alive, within √20 m and in front of the animal (on
// the positive side of its forward axis) is a threat; the last one the box
// tree gives wins, quiet unless it is a player.
//
// Record, version 0: u32 0, the stimuli (ZT_Agent_Wildlife.h). Another
// version is skipped; a count past the bytes left or a record cut short is
// refused with a console line and the job keeps what it had.
//
// Threads: AddStimulus, InformAnimalOfThreat, Initialise, Update, Reset and
// the records on the main thread; Execute on a worker.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Wildlife.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_Agent_Animal final : public ZT_Agent
{
public:
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr float kfStartMaximumRange = 20.0f;
    static constexpr float kfNearSqd = 20.0f;
    static constexpr unsigned int kuFleeSound = 0x10022;
    static constexpr float kfFleeSoundRadius = 15.0f;

    struct Threat
    {
        unsigned int uAnimalGuid = 999;
        Tolva_Vector_3 xPosition;
        bool bForce = false;
        bool bQuiet = false;
    };

    void Initialise() { m_fMaximumRange = kfStartMaximumRange; }
    void Reset();
    void AddStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength);
    void InformAnimalOfThreat(Tolva_Vector_3 const& rxPosition, unsigned int uAnimalGuid, bool bForce, bool bQuiet);
    void Execute() override;
    void Update() override;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    float GetMaximumRange() const { return m_fMaximumRange; }
    std::vector<ZT_StimulusEvent> const& GetStimuli() const { return m_axStimuli; }
    std::vector<Threat> const& GetThreats() const { return m_axThreats; }
    // Threats handed to brains since the last Reset (the run's per-second line).
    unsigned int GetNumThreatsHandled() const { return m_uThreatsHandled; }

private:
    void ReactAtRange(ZT_StimulusEvent const& rxStimulus, float fMultiplier);
    void CheckNearbyActors(ZT_Wildlife_Neighbours::AnimalView const& rxAnimal);

    std::vector<ZT_StimulusEvent> m_axStimuli;
    std::vector<ZT_StimulusEvent> m_axDraining;
    std::vector<Threat> m_axThreats;
    std::vector<ZT_Wildlife_Neighbours::AnimalView> m_axAnimals;
    std::vector<ZT_Wildlife_Neighbours::ActorView> m_axNearbyActors;
    std::vector<ZT_Wildlife_Neighbours::AnimalBrainView> m_axBrains;
    float m_fMaximumRange = kfStartMaximumRange;
    unsigned int m_uThreatsHandled = 0;
};
