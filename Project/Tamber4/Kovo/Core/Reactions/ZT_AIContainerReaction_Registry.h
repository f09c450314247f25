#pragma once
// ZT_AIContainerReaction_Registry: short-lived announcements of containers
// (a prop sabotaged, destroyed or switched) that soldiers nearby may notice.
// Each AI frame every entry is examined: each eligible soldier in the box
// around the container gets an investigation of the container's waypoint.
//
//   rxRegistry.RegisterContainerAIReaction(uContainer, 0xBFBE8F75u, 0x1C8733D6u, fLight);
//   rxRegistry.Update();                                   // once an AI frame
//
// Event hashes: 0x06879507 small (type 0), 0xBFBE8F75 medium (1),
// 0x061FBB3B large (2), 0xB7CCE6E7 cancel (3: the container's entries go,
// none is added); any other is type 4 (nothing registered). The hashed
// registration's value is both the entry's radius (metres, the search
// box's half size) and the light change reported for the container. Stimulus hashes 0x1910C08A, 0xF243248B, 0x1C8733D6,
// 0x5D9B1ABF, 0xF310B732 are stimuli 0 to 4. Stimuli 0 and 1 need the
// soldier's waypoint to see the container's; 0 and 2 are examined once;
// 4 is examined once without the sight test, then becomes 1; 1 and 3 stay
// while the container is sabotaged (state 0x18C4F21C or 0xFB2CC77E).
//
// Save record (32-bit words): version 0, count, per entry: guid, reaction
// type, stimulus, f32 radius, f32 time. Another version reads nothing
// further; a count the bytes left cannot hold is refused.
//
// What it needs of the world goes through ZT_AIContainerReaction_Neighbours
// (the containers, soldiers and investigations are the game's; the player
// info's note and the dead-body agent are not built yet).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_AIContainerReaction_Neighbours
{
public:
    struct Container
    {
        bool bCanUpdateWaypoint = false;
        unsigned int uWaypoint = 0xFFFF;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xWaypointPosition;
        unsigned int uStateHash = 0;
    };
    struct Soldier
    {
        unsigned int uGuid = 999;
        bool bActive = false, bPlayer = false, bHasBrain = false;
        float fHealth = 0.0f;
        unsigned int uWaypoint = 0xFFFF;
        unsigned int uAnimAlertState = 0;
    };
    virtual ~ZT_AIContainerReaction_Neighbours() = default;
    // The container: false when none has that guid. By default the game's
    // server container, which looks for its waypoint again (UpdateWaypoint);
    // its state is its first input's.
    virtual bool GetContainer(unsigned int uGuid, Container& rxOut) const;
    // The actors whose boxes meet the box (by default the server actors
    // whose position lies in it, with their brains' alert states).
    virtual void GetSoldiersInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, std::vector<Soldier>& rxOut) const;
    // Whether one waypoint sees the other (by default the waypoint
    // line-of-fire data; both valid).
    virtual bool CanSeeWaypoint(unsigned int uFrom, unsigned int uTo) const;
    // The waypoint count (by default the navigation store's; 0 without one).
    virtual unsigned int GetNumWaypoints() const;
    // A soldier's notice: an investigation of the container (by default the
    // AI system's investigation manager's, neither refocused nor of a
    // sound); a destroyed container noticed is a new last-known-position
    // detection of cause 19 for the player infos' HUD AI state manager. A
    // light change tells the AI system's dead-body agent to refresh the light
    // of the dead actors within the value of the container.
    virtual void AddInvestigation(unsigned int uSoldier, unsigned int uContainer, Tolva_Vector_3 const& rxAt, unsigned int uCause,
                                  float fTime);
    virtual void OnDestroyedContainerNoticed(unsigned int uSoldier);
    virtual void OnLightChanged(unsigned int uContainer, float fValue);

    static void Install(ZT_AIContainerReaction_Neighbours* pxNeighbours);
    static ZT_AIContainerReaction_Neighbours& Get();
};

class ZT_AIContainerReaction_Registry
{
public:
    enum ReactionType : int
    {
        REACTION_SMALL = 0,
        REACTION_MEDIUM = 1,
        REACTION_LARGE = 2,
        REACTION_CANCEL = 3,
        REACTION_NONE = 4,
    };
    enum StimuliType : int
    {
        STIMULUS_SIGHT_ONCE = 0,
        STIMULUS_SIGHT_KEPT = 1,
        STIMULUS_ONCE = 2,
        STIMULUS_KEPT = 3,
        STIMULUS_ONCE_THEN_SIGHT = 4,
    };
    struct ContainerStateChange
    {
        unsigned int uContainer = 999;
        int iReactionType = REACTION_NONE;
        int iStimulus = STIMULUS_ONCE;
        float fRadius = 0.0f;
        float fTime = 0.0f;
    };
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr int s_iMempoolPageSize = 18;
    static constexpr unsigned int kuDetectionCause = 19;
    static constexpr unsigned int kuDestroyedState = 0x766B9619u;

    void Initialise();
    void Shutdown() { ClearEntryList(); }
    // By hashes: the cancel event, or a known event with a known stimulus,
    // registers (the cancel stops there); otherwise, and after a known
    // registration, the container's light change is reported.
    void RegisterContainerAIReaction(unsigned int uContainer, unsigned int uEventHash, unsigned int uStimulusHash, float fValue);
    // Typed: the container's entries are replaced (type 3 only removes them).
    void RegisterContainerAIReaction(unsigned int uContainer, int iReactionType, int iStimulus, float fRadius);
    void RegisterContainerAIReactionCompleted(unsigned int uContainer);
    void Update();
    void ClearEntryList() { m_xEntries.clear(); }
    unsigned int GetNumEntries() const { return static_cast<unsigned int>(m_xEntries.size()); }
    ContainerStateChange const* GetEntry(unsigned int uIndex) const { return uIndex < m_xEntries.size() ? &m_xEntries[uIndex] : nullptr; }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxReader);

    static int ReactionTypeOfEvent(unsigned int uEventHash);
    static int StimulusOfHash(unsigned int uStimulusHash); // -1: not known

private:
    bool CheckForAndPushReaction(ContainerStateChange const& rxEntry) const;

    std::vector<ContainerStateChange> m_xEntries;
};
