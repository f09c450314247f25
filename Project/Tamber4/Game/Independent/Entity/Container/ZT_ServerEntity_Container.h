#pragma once
// ZT_ServerEntity_Container: the game's server container (class 83, the
// engine container's identifier). Registered with the container registry in
// place of the engine's (Register, with replace), so every container the
// engine makes on the server, from level data or at run time, is this one.
// It owns the game state (ZT_Container_GameState.h) and wires it in: the
// message table (ZT_ServerContainer_Messages), the damage intake
// (ZT_ServerContainer_Damage, through TakeDamageExtended), the statistics of
// destroyed parts, the push of a part whose damage state changed, the
// shooting-range timer, the focus, the create data and the save record.
//
// Save record: u32 version 1024, the engine container's record, the game
// state's body. A record whose first word is an engine record version
// (below 1000: level data of the engine's format) is read as the engine's
// record alone; a game version outside 1000 to 1024 is refused with a
// console line.
//
// What it asks of other systems goes through ZT_ServerContainer_Neighbours:
// the shooting range and the statistics are the statistics tracker's by
// default; the local player's focus handler (not built yet) is absent.
//
// Threads: main thread, but for RefreshUpdateableStatus, which a worker of
// the threaded entity update may call (it then only requests the change).
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Damage.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"

class ZT_EntityDamage_RequestVictim;

// What the server container asks of the systems around it; installable.
class ZT_ServerContainer_Neighbours
{
public:
    virtual ~ZT_ServerContainer_Neighbours() = default;
    // The shooting range running (4: none), the state that starts a target's
    // timer, the target time and the score tuning, and the range's and the
    // statistics' records: by default the statistics tracker's.
    virtual unsigned int GetRangeType() const;
    virtual unsigned int GetRangeActiveState() const;
    virtual float GetRangeTargetTime() const;
    virtual ZT_ContainerRange::ScoreTuning GetScoreTuning() const;
    virtual void RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const& rxRequest);
    virtual void RecordContainerDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType, unsigned int uScore,
                                          unsigned int uBlueprintHash, float fValue, bool bMultiple, bool bForced);
    // The local player's focus handler: the default is the live tagging
    // system's (ZT_Tagging_ActorAnswers.cpp); false without one.
    virtual bool UpdateFocus(unsigned int uGuid, float& rfAmount, bool& rbComplete);
    // The default asks the physical objects' neighbours.
    virtual bool IsLivePlayer(unsigned int uGuid) const;
    // The shared generator's unit float (the push scale and cone).
    virtual float GetUnitRandom();

    // Null installs the neutral default.
    static void Install(ZT_ServerContainer_Neighbours* pxNeighbours);
    static ZT_ServerContainer_Neighbours& Get();
};

// The push of a part whose damage state changed by a hit (the functor the
// engine's damage runs on such parts): only where the server runs, only for
// a mesh whose body on the client half is dynamic. The damage type's design
// values (0x9643CB29 blueprints, ZT_ServerContainer_Damage::PushTuning) pick
// the scale (one draw of the shared generator), the cone and the lever.
class ZT_Container_ServerFunctor_ApplyDamage final : public Tolva_Container_ServerFunctor_NonConst
{
public:
    ZT_Container_ServerFunctor_ApplyDamage(unsigned int uGuid, ZT_EntityDamage_RequestVictim const& rxRequest)
        : m_uGuid(uGuid), m_rxRequest(rxRequest)
    {
    }
    void Process(Tolva_ServerContainerInstance& rxInstance) override;

private:
    unsigned int m_uGuid;
    ZT_EntityDamage_RequestVictim const& m_rxRequest;
};

class ZT_ServerEntity_Container : public Tolva_ServerEntity_Container
{
public:
    // Container-type blueprints: type, its type, base score, multiple and
    // value parameters.
    static constexpr unsigned int kuTypeBlueprintType = 0x3300A438u;
    static constexpr unsigned int kuParamType = 0x2F88DB79u;
    static constexpr unsigned int kuParamMultiple = 0x32609CCBu;
    static constexpr unsigned int kuParamValue = 0x1EBFA35Du;
    static constexpr unsigned int kuParamBaseScore = 0x06833E92u;
    static constexpr unsigned int kuNoTypeBlueprint = 23;
    static constexpr unsigned int kuForcingType = 5;
    static constexpr unsigned int kuImpulseHitType = 19;
    static constexpr unsigned int kuImpulseHitHash = 0x0653207Bu;
    // Damage-type blueprints: the push's design values.
    static constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
    static constexpr float kfThrownLifetime = 10.0f;
    static constexpr float kfWaypointProbe = 50.0f;

    explicit ZT_ServerEntity_Container(unsigned int uGuid = 999);
    ~ZT_ServerEntity_Container() override;

    static Tolva_ServerEntity_Container* Create(unsigned int uGuid);
    // The container registry makes this class for every server container.
    static void Register();
    // The live game container of the guid, or null.
    static ZT_ServerEntity_Container* Find(unsigned int uGuid);

    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void FillCreateMessageProjectData(Tolva_Container_Create_Stream& rxStream) const override;
    void RefreshUpdateableStatus() override;
    // The game blocks a part's links for every user, whatever the part's
    // own flags say.
    void BlockLinkForInstanceProjectFlags(Tolva_AI_NavConnection_Index const& rxConnection, unsigned int uUniqueID,
                                          Tolva_Container const& rxDefinition, bool bBlock) override;

    // The game's damage intake; false when it was refused or named no part.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bUnused, bool bSendToClients);
    void SetLastDamage(ZT_EntityDamage_RequestVictim const& rxRequest);
    void SetLastDamage(unsigned int uAttacker, unsigned int uOwner, unsigned int uShotTicket, unsigned int uDamageType,
                       unsigned int uItem)
    {
        m_xState.SetLastDamage(uAttacker, uOwner, uShotTicket, uDamageType, uItem);
    }
    // The container-type blueprint's type (23 without one or when the
    // blueprint system does not know it).
    unsigned int GetContainerType() const;
    void SetContainerStateChangeInfo(unsigned int uStateHash);
    // The nearest waypoint for the AI: the one nearest the ground found
    // straight below (within kfWaypointProbe), else the one nearest the
    // container. False, keeping the stored one, when neither is found.
    bool UpdateWaypoint();
    void UpdateFocusInfo();
    // The statistics of a destroyed part by a container-type blueprint;
    // false when the blueprint system does not know it.
    bool RecordStats(unsigned int uTypeBlueprintHash, ZT_EntityDamage_RequestVictim const& rxRequest, int iMultiple);
    // The push of a part on the client half in this process (nothing
    // without one).
    void ApplyImpulse(unsigned int uUniqueID, Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint);

    bool IsTagged(unsigned int uOwner) const { return m_xState.xTags.IsTagged(uOwner); }
    bool IsAutoTagged(unsigned int uOwner) const { return m_xState.xTags.IsAutoTagged(uOwner); }
    void SetIsTagged(unsigned int uOwner, bool bValue) { m_xState.xTags.SetIsTagged(uOwner, bValue); }
    void SetIsAutoTagged(unsigned int uOwner, bool bValue) { m_xState.xTags.SetIsAutoTagged(uOwner, bValue); }
    bool HasBeenTagged() const { return m_xState.xTags.HasBeenTagged(); }
    void RemoveTagOwner(unsigned int uOwner) { m_xState.xTags.Remove(uOwner); }
    bool CanBeSavedToChunk() const { return m_xState.bCanBeSaved; }

    ZT_ServerContainer_GameState& GetGameState() { return m_xState; }
    ZT_ServerContainer_GameState const& GetGameState() const { return m_xState; }

private:
    class Owners;
    // The container-type blueprint part's hash (0: none) and the
    // blueprint, when the blueprint system knows it.
    unsigned int FindTypeBlueprintHash() const;
    // The statistics of a part whose damage state changed: by the
    // container-type blueprint, or, for a blueprint that counts multiples
    // (or none on the container), by the one the hit part's collection
    // names on the client half. False when nothing was recorded.
    bool RecordDestroyedPart(ZT_EntityDamage_RequestVictim const& rxRequest);

    ZT_ServerContainer_GameState m_xState;
};
