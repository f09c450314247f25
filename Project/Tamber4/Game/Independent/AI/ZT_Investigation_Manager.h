#pragma once
// ZT_Investigation_Manager: the AI system's one register of investigations
// (Kovo_Project_System::GetInvestigationManager). Each AI frame (Update, after
// the hearing knowledge) it turns the frame's new heard sounds and the
// dead-body job's sightings into investigations (ZT_InvestigationData),
// clears investigations whose soldiers are gone and recruits soldiers near
// those investigating. It keeps one record per dead body (finders,
// investigated, revisit time), the places squads should search after
// explosions, and tells the clients when the AI investigates a sound
// (0x8105, once per change) or a dead body (0x8104), and a player whose lure
// distracted a soldier (0x810D to its player info).
//
//   ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
//   rxManager.AddInvestigationData(uSoldier, uPlayer, xAt, LKP_CAUSE_NOISE, false, 0x10000u, 0.0f);
//   if (rxManager.IsInvestigating(uSoldier)) ... rxManager.GetInvestigationPosition(uSoldier) ...
//
// Everything the manager asks of actors, brains, squads, the agents, the
// network and the clock goes through ZT_Investigation_World (installable;
// the default is the game's own, ZT_Investigation_World.cpp).
//
// Save record (version 12, 32-bit words and floats, bools as bytes): version,
// identifier counter, investigations (count, records); soldier map (count;
// soldier, identifier); dead bodies (count; guid, body record v3: position,
// investigated, missing ally, ages of the spotted and revisit times, finders);
// revisits (count; soldier, body); search positions (count; position, squad
// count; squared distance, squad); combat-minor-reaction soldiers (count,
// guids). Versions 6 to 12 read; the record is read whole or not at all.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/AI/ZT_InvestigationData.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// What the manager needs to know of one soldier (or body, or target).
struct ZT_InvestigationActorFacts
{
    bool bServerActor = false;
    bool bBrain = false;
    bool bAlive = false;        // liveness and health above 0
    int iStance = 0;
    int iMeleeState = 0;
    bool bPlayer = false;
    unsigned int uStateFlags = 0;
    unsigned int uAllegiance = 0;
    unsigned int uBestThreatLKPState = 0; // of the brain's best threat
    unsigned int uSquadGoalType = 0;      // 0: no goal
    unsigned int uSquadFlags = 0;
    bool bVIP = false;
    unsigned int uEnemyType = 0;
    Tolva_Vector_3 xPosition{};
    Tolva_Vector_3 xFirstAxis{1.0f, 0.0f, 0.0f}; // the orientation's first axis
    int iVehicleType = 63;                         // 63: not riding
    unsigned int uTrapGuid = 999;
    bool bLevelDeadBody = false;
    int iTraversalState = 0;
    unsigned int uTraversalAttractor = 0;
    bool bInCombat = false;
    unsigned int uRunningReaction = 0; // 0: none runs
    Tolva_Vector_3 xCameraDirection{};
    unsigned int uPlayerInfoGuid = 999;
    bool bOnGamesceneNode = false; // on a gamescene with a gamescene-actor node over a node child
};

// A proxy record the body handling reads, in index order.
struct ZT_InvestigationObserver
{
    unsigned int uGuid = 999;
    bool bDead = false;
    bool bObserver = false; // the proxy's observer flag
    unsigned int uEnemyType = 0;
    unsigned int uBestThreatLKPState = 0;
    Tolva_Vector_3 xPosition{};
};

struct ZT_InvestigationHeardSound
{
    unsigned int uSoundID = 0;
    unsigned int uListener = 999;
    unsigned int uSource = 999;
    unsigned int uType = 0;
    Tolva_Vector_3 xPosition{};
};

struct ZT_InvestigationSquadFacts
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition{};
    unsigned int uNumMembers = 0;
    bool bActive = false;
};

class ZT_Investigation_World
{
public:
    enum ActorEvent : unsigned char
    {
        ON_SUSPICIOUS,
        ON_SUSPICIOUS_FINISHED,
        ON_HAS_FOUND_DEAD_BODY,
        ON_MY_DEAD_BODY_FOUND,
        ON_SPOOKED
    };
    virtual ~ZT_Investigation_World() = default;
    virtual float Now() const;
    // False for a guid that is no server actor (the facts stay default).
    virtual bool GetActor(unsigned int uGuid, ZT_InvestigationActorFacts& rxFacts) const;
    // The soldier brain's known LKP state of the target; without a brain the
    // target's record state (0 none).
    virtual unsigned int GetKnownLKPState(unsigned int uSoldier, unsigned int uTarget) const;
    // The brain's TriggerAIReaction (false without a brain).
    virtual bool TriggerBrainReaction(unsigned int uSoldier, unsigned int uReaction, bool bForce);
    // Message 0x8036 {reaction, force} to the guid.
    virtual void SendTriggerAIReaction(unsigned int uGuid, unsigned int uReaction, bool bForce);
    // The reaction the soldier's reaction map registers for the event (0 none).
    virtual unsigned int FindMappedReaction(unsigned int uSoldier, unsigned int uEvent) const;
    virtual void NotifyActor(unsigned int uGuid, ActorEvent eEvent);
    virtual bool HasLOFData() const;
    // Whether the two actors' current waypoints see each other.
    virtual bool CanSeeWP(unsigned int uA, unsigned int uB) const;
    // The server actors whose bounding volumes overlap the box.
    virtual void FindActorsInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, std::vector<unsigned int>& rauOut) const;
    // The detection cause of an AI sound type (the hearing knowledge's table).
    virtual unsigned int GetCauseOfSoundType(unsigned int uType) const;
    virtual void GetHeardSounds(std::vector<ZT_InvestigationHeardSound>& raxOut) const;
    virtual void GetObservers(std::vector<ZT_InvestigationObserver>& raxOut) const;
    // The observer's held sightings (at most 10): bodies and positions.
    virtual unsigned int GetSightings(unsigned int uObserver, unsigned int* auBodies, Tolva_Vector_3* axPositions,
                                      unsigned int uMax) const;
    virtual bool IsDestroyingAllEntities() const;
    virtual void RemoveLocksOfType(unsigned short usType);
    virtual void ResolveToUnoccupiedPosition(Tolva_Vector_3& rxPosition, unsigned int uOwner, unsigned char ucMask);
    // A stand position near the body along the offset; false when none.
    virtual bool ResolveStandNearbyPosition(unsigned int uBody, Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxOut) const;
    virtual void GetSquads(std::vector<ZT_InvestigationSquadFacts>& raxOut) const;
    // The "Investigate" blueprint's parameter (the default without it).
    virtual float GetTuning(unsigned int uParam, float fDefault) const;
    // The difficulty's repeat threshold above escalation 1, or at 1 or below.
    virtual int GetRepeatThreshold(bool bEscalated) const;
    virtual bool IsSurvival() const;
    virtual void ReportDetectionToHUD(unsigned int uCause);
    // Network: to every client / to one player info; false when the message cannot be made.
    virtual bool SendToAllClients(unsigned short usMsgID, void const* pData, unsigned int uBytes);
    virtual bool SendToPlayerInfo(unsigned int uPlayerInfo, unsigned short usMsgID, void const* pData, unsigned int uBytes);

    static void Install(ZT_Investigation_World* pxWorld);
    static ZT_Investigation_World& Get();
};

class ZT_Investigation_Manager
{
public:
    struct ZT_DeadBodyInvestigationData
    {
        Tolva_Vector_3 xPosition{};
        std::vector<unsigned int> auFinders; // at most kuMaxFinders
        bool bInvestigated = false;
        bool bMissingAlly = false;
        float fSpottedTime = 0.0f;
        float fRevisitTime = 0.0f;
    };
    struct SearchInvestigationSquad
    {
        unsigned int uSquadGuid = 999;
        float fDistanceSq = 0.0f;
    };
    struct SearchInvestigationPosition
    {
        Tolva_Vector_3 xPosition{};
        std::vector<SearchInvestigationSquad> axSquads; // ascending by squared distance
    };

    static constexpr unsigned int kuRecordVersion = 12;
    static constexpr unsigned int kuOldestRecordVersion = 6;
    static constexpr unsigned int kuBodyRecordVersion = 3;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxFinders = 64;
    static constexpr unsigned int kuMaxSearchPositions = 64;
    static constexpr unsigned int kuMaxCombatMinor = 64;
    static constexpr unsigned int kuMaxSightings = 10;
    static constexpr unsigned int kuMaxSearchMembers = 5;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    static constexpr unsigned short kusMsgInvestigatingDeadBody = 0x8104;
    static constexpr unsigned short kusMsgInvestigatingSound = 0x8105;
    static constexpr unsigned short kusMsgDistracted = 0x810D;
    static constexpr unsigned int kuReactionRevisit = 0x1172EF36u;
    static constexpr unsigned int kuReactionKeepInvestigating = 0xE7F68DBAu;
    static constexpr unsigned int kuReactionSoundForced = 0xAC16D01Bu;
    static constexpr unsigned int kuReactionSearch = 0x18DBB537u;
    static constexpr unsigned int kuReactionSearch2 = 0x48DD6887u;
    static constexpr unsigned int kuPropagationBoxParam = 0xB614528Eu;
    static constexpr unsigned int kuPropagationRadiusParam = 0x826609ADu;
    static constexpr unsigned int kuRevisitDelayParam = 0x2A82AF24u;
    static constexpr float kfSameSpotSq = 1.0f;
    static constexpr float kfBodyNearSq = 16.0f;
    static constexpr float kfSearchPositionNearSq = 100.0f;
    static constexpr float kfSearchSquadRangeSq = 6400.0f;
    static constexpr float kfAnimDistance = 1.5f;
    static constexpr float kfRecentEvent = 3.0f;
    static constexpr float kfRevisitLocked = 1e30f;

    ZT_Investigation_Manager() = default;
    virtual ~ZT_Investigation_Manager() = default;
    ZT_Investigation_Manager(ZT_Investigation_Manager const&) = delete;
    ZT_Investigation_Manager& operator=(ZT_Investigation_Manager const&) = delete;

    void Update();
    // The same steps on the AI system's manager (Kovo_Project_System_Investigations.cpp);
    // nothing in the AI frame calls it, and it must not run beside Update.
    static void ThreadedUpdate();
    void Reset();
    void AddConsoleVars() {}
    void RegisterNewSound(unsigned int uSoundID);
    void AddInvestigationData(unsigned int uSoldier, unsigned int uTarget, Tolva_Vector_3 const& rxPosition, unsigned int uCause,
                              bool bRefocus, unsigned int uSoundType, float fTime);
    bool ShouldConsiderActorForRegistration(unsigned int uSoldier, unsigned int uCause, unsigned int uSoundType) const;
    ZT_InvestigationData::EscalationType DetermineEscalationType(unsigned int uCause, unsigned int uTarget, unsigned int uSoldier) const;
    bool TriggerInvestigationReaction(unsigned int uSoldier, unsigned int uReaction, bool bForce);
    bool CanUpdateInvestigationPositionWithoutReacting(unsigned int uSoldier) const;
    ZT_InvestigationData* FindActorInvestigatingData(unsigned int uSoldier);
    ZT_InvestigationData const* FindActorInvestigatingData(unsigned int uSoldier) const;
    bool IsInvestigating(unsigned int uSoldier) const { return m_xSoldierMap.count(uSoldier) != 0; }
    Tolva_Vector_3 GetInvestigationPosition(unsigned int uSoldier) const;
    bool CanActorInvestigate(unsigned int uSoldier) const;
    void InvestigationFinished(unsigned int uSoldier);
    void ClearAssociatedInvestigationData(unsigned int uSoldier);
    void InvestigationFailed(unsigned int uSoldier);
    void PropagateInvestigation(ZT_InvestigationData& rxInvestigation, unsigned int uSoldier, bool bForce);
    void DelegateDeadBodyInvestigation(unsigned int uFirst, unsigned int uSecond);
    void SetDeadBodySpotted(unsigned int uBody, unsigned int uSpotter, Tolva_Vector_3 const& rxPosition, float fTime, bool bMissingAlly);
    void SetDeadBodyInvestigated(unsigned int uBody, bool bFlag);
    void SetMissingAllyInvestigated(unsigned int uBody);
    bool BodyCanBeRevisited(unsigned int uBody) const;
    bool CanRevisitDeadBody(unsigned int uSoldier, unsigned int uBody) const;
    bool ResolveDeadBodyPosition(unsigned int uSoldier, unsigned int uBody, Tolva_Vector_3& rxPosition) const;
    static bool IsCloseEnoughToBodyForAnim(float fDistance) { return fDistance < kfAnimDistance; }
    static float GetLastHeardEventOverheadIconTime() { return 3.0f; }
    void SetSearchInvestigationPosition(Tolva_Vector_3 const& rxPosition);
    bool GetInvestigationPositionForSquad(unsigned int uSquad, Tolva_Vector_3& rxPosition) const;
    void RegisterCombatMinorReaction(unsigned int uSoldier, bool bAdd);
    void OnPlayerConnected();
    void SendAIInvestigatingSoundMessage(bool bOn);
    void SendAIInvestigatingDeadBodyMessage(bool bOn);
    void SendAIDistractedMessage(unsigned int uSource, unsigned int uSoundType);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (console line, nothing changed) when cut short, of a version
    // outside 6-12, or holding a count that cannot be right.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    // For the investigations and the readers.
    unsigned int TakeIdentifier() { return m_uIdentifierCounter++; }
    unsigned int GetIdentifierCounter() const { return m_uIdentifierCounter; }
    void MapSoldier(unsigned int uSoldier, unsigned int uIdentifier) { m_xSoldierMap[uSoldier] = uIdentifier; }
    void UnmapSoldier(unsigned int uSoldier) { m_xSoldierMap.erase(uSoldier); }
    ZT_InvestigationData* FindInvestigation(unsigned int uIdentifier);
    ZT_DeadBodyInvestigationData const* FindDeadBody(unsigned int uBody) const;
    ZT_Investigation_World& World() const { return ZT_Investigation_World::Get(); }

    // Read-only views (tests, the per-second line, the behaviours).
    std::map<unsigned int, ZT_InvestigationData> const& GetInvestigations() const { return m_xInvestigations; }
    std::map<unsigned int, unsigned int> const& GetSoldierMap() const { return m_xSoldierMap; }
    std::map<unsigned int, ZT_DeadBodyInvestigationData> const& GetDeadBodies() const { return m_xDeadBodies; }
    std::map<unsigned int, unsigned int> const& GetRevisits() const { return m_xRevisits; }
    std::vector<SearchInvestigationPosition> const& GetSearchPositions() const { return m_axSearchPositions; }
    std::vector<unsigned int> const& GetCombatMinorReactions() const { return m_auCombatMinor; }
    std::vector<unsigned int> const& GetNewSounds() const { return m_auNewSounds; }
    bool GetInvestigatingSoundFlag() const { return m_bInvestigatingSound; }
    // Investigations created since the start (the run's line).
    unsigned int GetNumCreated() const { return m_uNumCreated; }

private:
    void HandleNewSounds();
    void HandleNewSound(ZT_InvestigationHeardSound const& rxSound);
    void HandleBodies();
    void HandleSightings(ZT_InvestigationObserver const& rxObserver);
    bool HandleRevisit(unsigned int uObserver, unsigned int uBody, Tolva_Vector_3 const& rxAt);
    void HandleBodyRecords();
    void HandleBodyFinder(unsigned int uBody, ZT_DeadBodyInvestigationData& rxRecord, unsigned int uFinder);
    void HandleOrphanedInvestigationClearing();
    bool KeepInvestigator(unsigned int uSoldier, unsigned int uIdentifier);
    void DropStaleRevisits();
    void HandlePropagation();
    void MarkNearbyBodies(unsigned int uBody, Tolva_Vector_3 const& rxPosition, unsigned int uTrapGuid);
    void CreateInvestigation(unsigned int uSoldier, unsigned int uTarget, Tolva_Vector_3 const& rxPosition, unsigned int uCause,
                             bool bRefocus, unsigned int uSoundType, float fTime, Tolva_Vector_3 const& rxDirection,
                             ZT_InvestigationData::EscalationType eEscalation);
    ZT_DeadBodyInvestigationData& NewBodyRecord(unsigned int uBody);
    ZT_InvestigationObserver const* FindObserver(unsigned int uGuid) const;
    bool ReadBodies(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_Investigation_Manager& rxInto) const;
    bool ReadSearchPositions(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_Investigation_Manager& rxInto) const;
    void TakeRecord(ZT_Investigation_Manager& rxFrom);

    std::map<unsigned int, ZT_InvestigationData> m_xInvestigations;
    std::map<unsigned int, unsigned int> m_xSoldierMap;
    std::vector<unsigned int> m_auNewSounds;
    std::map<unsigned int, ZT_DeadBodyInvestigationData> m_xDeadBodies;
    std::map<unsigned int, unsigned int> m_xRevisits;
    std::vector<SearchInvestigationPosition> m_axSearchPositions;
    std::vector<unsigned int> m_auCombatMinor;
    unsigned int m_uIdentifierCounter = 0;
    bool m_bInvestigatingSound = false;
    unsigned int m_uNumCreated = 0;
    // Scratch lists of the frame's steps (kept to save allocations).
    std::vector<ZT_InvestigationHeardSound> m_axHeardScratch;
    std::vector<ZT_InvestigationObserver> m_axObserverScratch;
    std::vector<unsigned int> m_auGuidScratch;
    std::vector<unsigned int> m_auSoldierScratch;
    std::vector<unsigned int> m_auNearScratch;
};
