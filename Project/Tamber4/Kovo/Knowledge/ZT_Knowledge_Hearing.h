#pragma once
// ZT_Knowledge_Hearing: the level's one store of what every AI listener has
// heard. Each AI frame (Update, main thread, after the jobs' wait) it takes
// the hearing job's pairs (ZT_Agent_CanHear), remembers each sound in the
// listener's list (at most 10, one per type, the oldest trimmed a second
// after the next), turns it into a detection of its source in the source's
// last-known-position record with the listener's settings, and starts the
// type's side effects (reactions, barks, investigations, dead-body reports)
// through ZT_Knowledge_HearingNeighbours. A sound whose source resolves to
// no one (999, or a container without an owner) is not remembered; any
// other source's is, a soldier's or a trigger's as well as a player's, but
// only a source with vision knowledge (a player) takes a detection.
//
//   ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
//   rxHearing.RegisterSoundInternally(uPlayer, uPlayer, uSoldier, xAt, xAt, 0x10000, uId, 0.0f, 0.0f);
//   ZT_Knowledge_Hearing::SoundData const* pxLast = rxHearing.GetMostRecentSoundForEntity(uSoldier);
//
// A sound passed on over d metres arrives 0.005 s per square metre after it
// was made; the "most recent" queries ignore it until then.
//
// Save record (version 16, 32-bit words and floats): version, list count;
// per list the listener guid, sound count and per sound listener, identifier,
// source, emitter, type, position, perceived position, age, arrival time;
// then the ignored explosion sources (count, guids). Versions 11 to 16 read
// (11 lacks the emitter, before 13 the arrival time, before 14 the time is
// stored instead of the age; 11 to 14 hold a retired word after the lists);
// a newer version is left unread and an older one refused, both changing
// nothing.
//
// Threads: main thread; the hearing job reads the lists (once per emitter)
// on a worker while nothing changes them.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_CanHear.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_Knowledge_Hearing
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 16;
    static constexpr unsigned int kuOldestRecordVersion = 11;
    static constexpr unsigned int kuMaxSounds = 10;
    static constexpr unsigned int kuMaxIgnoredSources = 64;
    static constexpr float kfArrivalPerSquareMetre = 0.005f;
    // Blueprint of the propagation ranges (type, name, parameters).
    static constexpr unsigned int kuTuningType = 0xF9288956u;
    static constexpr unsigned int kuTuningName = 0xA29D2B5Du;
    static constexpr unsigned int kuPropagationRangeParam = 0xA0944024u;
    static constexpr unsigned int kuClosePropagationRangeParam = 0xCCA0E9C3u;
    // Barks and reactions started by sounds.
    static constexpr unsigned int kuBarkHeardNoise = 14;
    static constexpr unsigned int kuBarkHeardLoudNoise = 46;
    static constexpr unsigned int kuReactionGrenade = 0xD89C2F9Eu;
    static constexpr unsigned int kuReactionTNT = 0x98D0E33Cu;
    static constexpr unsigned int kuReactionBulletSeen = 0xA04866E9u;
    static constexpr unsigned int kuReaction1001E = 0x87A61338u;
    static constexpr unsigned int kuReactionCombatMinor = 0x4979AA6Au;

    struct SoundData
    {
        unsigned int uSourceGuid = kuNoGuid;
        unsigned int uEmitterGuid = kuNoGuid;
        unsigned int uListenerGuid = kuNoGuid;
        Tolva_Vector_3 xPosition{};
        Tolva_Vector_3 xPerceivedPosition{};
        unsigned int uType = 0;
        unsigned int uSoundID = 0;
        float fTime = 0.0f;
        float fArrivalTime = 0.0f;
    };
    typedef std::vector<SoundData> SoundList;

    ZT_Knowledge_Hearing() = default;
    virtual ~ZT_Knowledge_Hearing() = default;
    ZT_Knowledge_Hearing(ZT_Knowledge_Hearing const&) = delete;
    ZT_Knowledge_Hearing& operator=(ZT_Knowledge_Hearing const&) = delete;

    // The AI system's instance.
    static ZT_Knowledge_Hearing& Get();

    void Initialise();
    void InitialiseFromBlueprints();
    // The hearing job's frame starts (its sounds copied, the registry emptied).
    void InitialiseCanHearAgent();
    void Shutdown();
    void Reset();
    void Update();
    // The frame's heard pairs, in order (Update takes the hearing job's).
    void HandleHeardRecords(std::vector<ZT_Agent_CanHear::HeardRecord> const& raxHeard);

    void RegisterSoundInternally(unsigned int uSource, unsigned int uEmitter, unsigned int uListener,
                                 Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxPerceived, unsigned int uType,
                                 unsigned int uSoundID, float fTime, float fDistanceSq);
    void RegisterSoundWithRelocationData(unsigned int uListener, unsigned int uSource, Tolva_Vector_3 const& rxPosition,
                                         unsigned int uType, float fDetection, float fTriangulation);
    void RegisterInvestigationEvent(unsigned int uSoundID);
    void RegisterCombatMinorReaction(unsigned int uListener);
    void RegisterReaction(unsigned int uListener, Tolva_Vector_3 const& rxSoundPosition, Tolva_Vector_3 const& rxSourcePosition);
    // The NPC's latest arrived sound to the other members of its squad and,
    // while its squad's target is not a cooling validated one, to the member
    // of each nearby squad of its side nearest to it (within the close
    // range, or the range with the waypoints in sight), a nearer one each.
    void PropagateNPCSoundData(unsigned int uNPC);
    void PropagateSound(unsigned int uFrom, unsigned int uTo);

    // The squad's list when it has one, else the entity's own, else none.
    // Pointers stay valid until that list next changes.
    SoundList const* GetSoundListForEntity(unsigned int uGuid) const;
    // The same with the entity's squad known (999 none).
    SoundList const* GetSoundListForEntity(unsigned int uGuid, unsigned int uSquadGuid) const;
    SoundData const* GetMostRecentSoundForEntity(unsigned int uGuid) const;
    SoundData const* GetMostRecentSoundForEntityByType(unsigned int uGuid, unsigned int uType) const;
    SoundData const* GetMostRecentEnemySoundForEntity(unsigned int uGuid) const;
    SoundData const* GetNearestSoundForEntity(unsigned int uGuid) const;
    SoundData const* GetNearestFriendlyGunfireSoundForEntity(unsigned int uGuid) const;
    static unsigned int GetDetectionCauseFromSoundType(unsigned int uType);
    // (distance + 0.1) / range, the input of the settings' graphs; a range
    // of 0 or less (a parameter missing or zeroed) counts as the far end, 1.
    static float NormalisedDistance(float fDistance, float fRange) { return fRange > 0.0f ? (fDistance + 0.1f) / fRange : 1.0f; }
    bool ShouldRegisterSoundEventWithKnowledge(unsigned int uGuid) const;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False with a console line for a record cut short or a count past the
    // bytes left; the lists are then as they were.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    ZT_Agent_CanHear* GetAgent() const { return m_pxAgent; }
    unsigned int GetNumLists() const { return static_cast<unsigned int>(m_xLists.size()); }
    std::vector<unsigned int> const& GetIgnoredExplosionSources() const { return m_auIgnoredExplosionSources; }
    float GetPropagationRangeSq() const { return m_fPropagationRangeSq; }
    float GetClosePropagationRangeSq() const { return m_fClosePropagationRangeSq; }
    // Heard pairs handled since the start (the per-second line).
    unsigned int GetNumHeard() const { return m_uNumHeard; }

private:
    void UpdateExistingSounds();
    void HandleHeard(ZT_Agent_CanHear::HeardRecord const& rxHeard);
    bool HandleRangedShot(ZT_Agent_CanHear::HeardRecord const& rxHeard, bool bGunfire);
    bool HandleExplosion(ZT_Agent_CanHear::HeardRecord const& rxHeard);
    void PlayBark14(unsigned int uListener);
    SoundList* ListFor(unsigned int uGuid);
    SoundData const* Best(unsigned int uGuid, bool (*pfnKeep)(SoundData const&, unsigned int, unsigned int), unsigned int uValue,
                          bool bNearest) const;

    std::map<unsigned int, SoundList> m_xLists;
    std::vector<unsigned int> m_auIgnoredExplosionSources;
    float m_fPropagationRangeSq = 625.0f;
    float m_fClosePropagationRangeSq = 225.0f;
    ZT_Agent_CanHear* m_pxAgent = nullptr;
    unsigned int m_uAgentSession = 0;
    unsigned int m_uNumHeard = 0;
};

// What hearing asks of systems not built yet, behind one installable
// object. By default: a source resolves to itself, a server container to
// its owner; perceived positions resolve onto the navigation space; squads are
// the snapshot's squad guids (no squad passes sounds on yet: the squads do
// that); reactions are the listeners' actor brains' (their dressing flinch too),
// the dialogue plays no bark (the dialogue manager), investigations are the
// AI system's manager's, vehicles and their wreck containers are the server
// vehicles' and no container has an
// owner to hear a sound from (the game's server container keeps none of
// its own).
class ZT_Knowledge_HearingNeighbours
{
public:
    virtual ~ZT_Knowledge_HearingNeighbours() = default;
    virtual unsigned int GetPlayerGuidFromSourceGuid(unsigned int uGuid);
    virtual void ResolvePosition(Tolva_Vector_3& rxPosition);
    virtual unsigned int GetSquadGuid(unsigned int uGuid);
    // The squads, by default the live server squads (main thread;
    // ZT_Knowledge_HearingSquadAnswers.cpp). The NPC's squad is the one
    // its server actor names.
    // Squad members with an actor (other than the NPC) of the NPC's squad
    // when that squad passes sounds on (it has escalated); none otherwise.
    virtual void GetPropagatingSquadMembers(unsigned int uNPC, std::vector<unsigned int>& rauMembers);
    // The NPC's squad's current target, its best threat (999 none), and the
    // other live squads (active, with a member) of the NPC's allegiance in
    // list order, each with its position and its members'
    // guids and positions.
    struct NearbySquad
    {
        Tolva_Vector_3 xPosition{};
        std::vector<std::pair<unsigned int, Tolva_Vector_3>> axMembers;
    };
    virtual unsigned int GetSquadTarget(unsigned int uNPC);
    virtual void GetOtherSquads(unsigned int uNPC, std::vector<NearbySquad>& raxSquads);
    // Whether the waypoints nearest the two positions see each other by the
    // level's line-of-fire data; false without the data.
    virtual bool HasWaypointLineOfFire();
    virtual bool CanSeeWP(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo);
    // The listener's actor brain starts the reaction (Kovo_Project_Brain::
    // TriggerAIReaction) and names the event its current one was started
    // for (0: none, or no brain).
    virtual void TriggerReaction(unsigned int uListener, unsigned int uReaction, bool bForced);
    virtual unsigned int GetCurrentReaction(unsigned int uListener);
    // The listener's actor brain's dressing flinch at a sound that near it,
    // turning toward the sound's source (Kovo_Project_Brain::
    // AttemptBehaviourDressingFlinchReaction; nothing without a brain).
    virtual void FlinchReaction(unsigned int uListener, Tolva_Vector_3 const& rxSoundPosition, Tolva_Vector_3 const& rxSourcePosition);
    virtual void PlayBark(unsigned int uListener, unsigned int uCategory); // the dialogue manager's
    // The AI system's investigation manager's (ZT_Knowledge_HearingInvestigations.cpp).
    virtual void RegisterNewSound(unsigned int uSoundID);
    virtual void SetSearchInvestigationPosition(Tolva_Vector_3 const& rxPosition);
    virtual void SetDeadBodySpotted(unsigned int uBody, unsigned int uListener, Tolva_Vector_3 const& rxAt);
    // The wreck container a server vehicle left (999 none or no vehicle).
    virtual unsigned int GetDestroyedVehicleContainer(unsigned int uVehicle);
    virtual bool IsVehicle(unsigned int uGuid);
    virtual unsigned int GetContainerOwner(unsigned int /*uGuid*/) { return 999; }
    // A listener's brain: in combat, and its best threat's LKP state
    // (none without one).
    virtual bool IsInCombat(unsigned int uListener);
    virtual unsigned int GetBestThreatLKPState(unsigned int uListener);
    // The listener's server actor heard something.
    virtual void OnSoundHeard(unsigned int uListener);

    static void Install(ZT_Knowledge_HearingNeighbours* pxNeighbours);
    static ZT_Knowledge_HearingNeighbours& Get();
};
