#pragma once
// ZT_ServerEntity_Trap (class 0x800D): the authoritative half of a placed
// trap: a proximity mine, a bounding mine (thrown up before it explodes), a
// tripwire (its trigger is the wire from the mine to a second anchor) or a
// trap planted on a body. Every tuning value comes from its item blueprint.
//
//   created (Create from a placement, the projectile's trap, a save) ->
//   initialised from the blueprint -> PostLoadInitialise (an externally
//   controlled body in place) -> arming (nothing tested until its age passes
//   the arming delay) -> armed: each frame moving actors, vehicles and
//   animals of another allegiance inside the trigger volume trigger it
//   (stationary ones never; the ignore count absorbs the first triggerings,
//   each resetting the re-arm timer) -> triggered: the fuse counts down (a
//   bounding mine is thrown up launch-delay seconds in) -> exploded (radial
//   or, for bounding mines, cylindrical damage) -> destroyed.
//   It also explodes when its health drops to 0 (the destroyer credited) or
//   its lifetime runs out. A defuse (0x8127 start, 0x8129 end) holds the
//   trigger test; the trap goes only on 0x812B after it.
//
// Requests from other machines are checked: a defuse names the sender's own
// actor; 0x812B is taken from the actor whose defuse of this trap ended in
// success, or from this machine's AI soldiers. A tripwire whose wire has no
// length takes its trigger box from the trap's own orientation.
//
// Save record, version 10 (0 to 10 read; a newer one is not read): see
// ZT_ServerTrap_Record.cpp. Client create stream: the game object's, then
// owner guid, placement time, wire end position and orientation, has wire,
// body trap, chained. Client update: message 168 (ZT_Message_TrapClientUpdate).
//
// What it asks of the world goes through ZT_Trap_Neighbours.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the entity
// system's client-update workers (it only reads the trap).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Blueprint;
class Tolva_OBB;
class Tolva_Message;
struct ZT_Message_CreateTrap;
struct ZT_Message_DefuseTrap;

class ZT_ServerEntity_Trap final : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x800D;
    static constexpr unsigned int kuItemBlueprintTypeHash = 0x818AD146u;
    static constexpr unsigned int kuDefuseKitTypeHash = 0x03224185u;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 10;
    static constexpr unsigned int kuBodyTrapLinkHash = 0x888689A4u;
    static constexpr unsigned int kuRockDamageType = 0x00357F65u; // "Rock"
    static constexpr int kiEventDefuseEnd = 10091;

    static constexpr unsigned short kusMsgRequestCreate = 173;
    static constexpr unsigned short kusMsgVictimDamage = 0x80AC;
    static constexpr unsigned short kusMsgVictimDamageCompressed = 0x80AD;
    static constexpr unsigned short kusMsgDefuseStart = 0x8127;
    static constexpr unsigned short kusMsgDefuseStartResponse = 0x8128;
    static constexpr unsigned short kusMsgDefuseEnd = 0x8129;
    static constexpr unsigned short kusMsgDefuseEndResponse = 0x812A;
    static constexpr unsigned short kusMsgDestroyAfterDefuse = 0x812B;

    // Blueprint parameters.
    static constexpr unsigned int kuParamDamageType = 0xF2D2C4D2u;
    static constexpr unsigned int kuParamProximityTrigger = 0x00746211u;
    static constexpr unsigned int kuParamByActors = 0x1DB9D51Fu;
    static constexpr unsigned int kuParamByVehicles = 0x5F9FCE9Eu;
    static constexpr unsigned int kuParamByAnimals = 0x8D2A984Au;
    static constexpr unsigned int kuParamInnerRadius = 0xEDA9BFE2u;
    static constexpr unsigned int kuParamOuterRadius = 0xFF68741Du;
    static constexpr unsigned int kuParamDamage = 0x7D86C198u;
    static constexpr unsigned int kuParamImpulse = 0x507E33ECu;
    static constexpr unsigned int kuParamArmingDelay = 0x89665F4Bu;
    static constexpr unsigned int kuParamLifetime = 0x580CDFC8u;
    static constexpr unsigned int kuParamIgnoreCount = 0xB19D09F8u;
    static constexpr unsigned int kuParamRearmDelay = 0x45CC5F77u;
    static constexpr unsigned int kuParamTriggerRadius = 0x0A536DAFu;
    static constexpr unsigned int kuParamDefuseRadius = 0xFD15948Bu;
    static constexpr unsigned int kuParamBodyTriggerRadius = 0x19DAAF47u;
    static constexpr unsigned int kuParamFuseAfterLaunch = 0x1B35DBEBu;
    static constexpr unsigned int kuParamCylinderHeight = 0x444E5E1Du;
    static constexpr unsigned int kuParamLaunchSpeed = 0x6F4CCA7Bu;
    static constexpr unsigned int kuParamLaunchDelay = 0x71D8DEA8u;
    static constexpr unsigned int kuParamExplosionHash = 0x8FDD8145u;
    static constexpr unsigned int kuParamHealth = 0x5F1CDA55u;
    static constexpr unsigned int kuParamKitEasy = 0xF86AF2B9u;
    static constexpr unsigned int kuParamKitMedium = 0x97514C6Cu;
    static constexpr unsigned int kuParamKitHard = 0xF86C4FA2u;
    static constexpr unsigned int kuParamKitAuthentic = 0xD4797E46u;
    static constexpr unsigned int kuParamKitCustom = 0x8EA7C3F3u;
    static constexpr unsigned int kuParamKitDefault = 0x85ED98D7u;

    ZT_ServerEntity_Trap(unsigned short usClassID, unsigned int uGuid, unsigned int uOwnerGuid);
    ~ZT_ServerEntity_Trap() override;

    // From a create-trap message (its payload and source guid as owner);
    // null for a null or refused message.
    static ZT_ServerEntity_Trap* Create(Tolva_Message const* pxMessage, bool bBodyTrap);
    // A new trap, or null when no item blueprint has the message's hash.
    static ZT_ServerEntity_Trap* Create(ZT_Message_CreateTrap const* pxMessage, unsigned int uOwnerGuid, bool bBodyTrap);
    // The class registry's factory for a save (owner 999).
    static Tolva_Entity_Server* CreateForChunkRead(unsigned int uGuid);
    // Every live trap destroyed with its client halves.
    static void CleanupAllTraps();
    // Every live trap a player (by player info guid) placed, destroyed with
    // its clients; traps of AI and of other players stay.
    static void CleanupTrapsOwnedBy(unsigned int uPlayerInfoGuid);
    static ZT_ServerEntity_Trap* Find(unsigned int uGuid) { return s_xTrapList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_Trap> const& GetList() { return s_xTrapList; }
    // Explosions since start-up.
    static unsigned int GetNumExplosions();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override;
    float GetTimeProbablyKilled() const override { return m_fKillTimeMark; }
    void SetTimeProbablyKilled(float fTime) override { m_fKillTimeMark = fTime; }
    void PostLoadInitialise() override;
    // A trap read from a checkpoint, whose load runs no post-load pass: its
    // body and set-up as the post-load step makes them (none made twice).
    void ResumeAfterCheckpointLoad();
    void OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage) override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    void Explode();
    // The shot ticket the explosion's damage carries.
    void SetShotTicket(unsigned int uTicket) { m_uShotTicket = uTicket; }
    // The designer's destruction messages, the defuser cleared, then the
    // trap and its client halves destroyed (destroy message with the
    // exploded flag).
    void SetThisAndClientsAsDestroyed();
    // Held for the bullet camera's replay: down on the ground below, thrown
    // up to be back in place as the camera's current section ends.
    void RiseFromTheGroundForTheReplay();
    void HandleCreateMessage(ZT_Message_CreateTrap const& rxMessage);
    bool ShouldExplode() const { return m_uTriggeringGuid != kuNoGuid && m_fFuseRemaining <= 0.0f; }
    void GetTriggerOBB(Tolva_OBB& rxOut) const;
    void ApplyDamage(unsigned int const& ruAttackerGuid);

    void SetIsChainedTrap(bool bChained);
    bool CanDefuse(ZT_ServerEntity_Actor const* pxActor) const;
    bool ContainsEntity(ZT_ServerEntity_PhysicalObject const* pxEntity) const;
    bool RayCastFromObjectWithHeightOffset(ZT_ServerEntity_PhysicalObject const* pxEntity, float fHeightOffset) const;
    void Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xVelocity, unsigned int uIgnoreGuid);
    // The defuse kit's blueprint when both its type and hash are set.
    Tolva_Blueprint const* GetDefuseKitBlueprint() const;
    void SetTriggerEndPosition(Tolva_Vector_3 const& xPosition) { m_xWireEndPosition = xPosition; }
    void SetTriggerEndOrientation(Tolva_Quat const& xOrientation) { m_xWireEndOrientation = xOrientation; }

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    // The placing player's info guid; 999 for a trap no player placed.
    unsigned int GetOwnerPlayerInfoGuid() const { return m_uOwnerPlayerInfoGuid; }
    unsigned int GetTriggeringGuid() const { return m_uTriggeringGuid; }
    unsigned int GetDefusingActorGuid() const { return m_uDefusingActorGuid; }
    unsigned int GetChainedPartnerGuid() const { return m_uChainedPartnerGuid; }
    unsigned int GetDefuseKitHash() const { return m_uDefuseKitHash; }
    unsigned int GetIgnoreCount() const { return m_uIgnoreCount; }
    unsigned int GetDestroyerGuid() const { return m_uDestroyerGuid; }
    Tolva_Vector_3 const& GetWireEndPosition() const { return m_xWireEndPosition; }
    Tolva_Quat const& GetWireEndOrientation() const { return m_xWireEndOrientation; }
    float GetFuseRemaining() const { return m_fFuseRemaining; }
    float GetAge() const { return m_fAge; }
    float GetPlacementTime() const { return m_fPlacementTime; }
    bool IsExploded() const { return m_bExploded; }
    bool IsLaunched() const { return m_bLaunched; }
    bool IsChained() const { return m_bChained; }
    bool HasWire() const { return m_bHasWire; }
    bool IsBodyTrap() const { return m_bBodyTrap; }
    bool CanLaunch() const { return m_bCanLaunch; }
    // An AI soldier has taken the trap on to defuse it (no second one does).
    bool IsClaimed() const { return m_bClaimed; }
    void SetClaimed(bool bClaimed) { m_bClaimed = bClaimed; }

private:
    friend struct ZT_ServerTrap_Record;
    static Tolva_EntityHashTable<ZT_ServerEntity_Trap> s_xTrapList;

    // A new externally controlled body at the trap's place, not updating
    // its client and never frozen.
    void SetUpBody();
    void CheckIfTriggered();
    // The radius that catches that entity (a player's scaled).
    float TriggerRadiusFor(ZT_ServerEntity_PhysicalObject const& rxEntity) const;
    void HandleDefuseStart(Tolva_Message const* pxMessage);
    void HandleDefuseEnd(Tolva_Message const* pxMessage);
    void HandleDestroyAfterDefuse(Tolva_Message const* pxMessage);
    bool HandleVictimDamage(Tolva_Message const* pxMessage);
    void SendDefuseResponse(unsigned short usMsgID, ZT_Message_DefuseTrap const& rxPayload) const;
    void ChooseDefuseKit(Tolva_Blueprint const& rxBlueprint);

    unsigned int m_uOwnerGuid = kuNoGuid;
    unsigned int m_uDamageTypeHash = 0;
    bool m_bBodyTrap = false;
    bool m_bBlocksLineOfSight = true;
    bool m_bProximityTriggerEnabled = false;
    bool m_bExploded = false;
    bool m_bHasLifetime = false;
    bool m_bTriggeredByActors = true;
    bool m_bTriggeredByVehicles = true;
    bool m_bTriggeredByAnimals = true;
    float m_fInnerDamageRadius = 0.0f;
    float m_fOuterDamageRadius = 0.0f;
    float m_fDamage = 0.0f;
    float m_fImpulse = 0.0f;
    float m_fPlacementTime = 0.0f;
    float m_fAge = 0.0f;
    float m_fArmingDelay = 0.0f;
    float m_fLifetime = -1.0f;
    unsigned int m_uIgnoreCount = 0;
    bool m_abClear[3] = {true, true, true}; // vehicles, actors, animals
    float m_fRearmDelay = 0.0f;
    float m_fRearmTimer = 0.0f;
    float m_fTriggerRadius = 0.0f;
    float m_fDefuseRadius = 0.0f;
    float m_fBodyTriggerRadius = 0.0f;
    float m_fFuseAfterLaunch = 0.0f;
    float m_fCylinderHeight = 0.0f;
    float m_fLaunchSpeed = 0.0f;
    float m_fLaunchDelay = 0.0f;
    float m_fTotalFuse = 0.0f;
    bool m_bCanLaunch = false;
    bool m_bCylindricalDamage = false;
    bool m_bHasWire = false;
    bool m_bChained = false;
    unsigned int m_uChainedPartnerGuid = kuNoGuid;
    Tolva_Vector_3 m_xWireEndPosition;
    Tolva_Quat m_xWireEndOrientation;
    unsigned int m_uTriggeringGuid = kuNoGuid;
    unsigned int m_uDestroyerPlayerInfoGuid = kuNoGuid;
    unsigned int m_uDestroyerGuid = kuNoGuid;
    unsigned int m_uShotTicket = 0;
    unsigned int m_uOwnerPlayerInfoGuid = kuNoGuid;
    unsigned int m_uExplosionHash = 0;
    unsigned int m_uDefusingActorGuid = kuNoGuid;
    unsigned int m_uDefuseKitHash = 0;
    unsigned int m_uDefuseKitType = 0;
    bool m_bDefuseKitFromSave = false;
    bool m_bReservedFlag = false;
    bool m_bLaunched = false;
    float m_fFuseRemaining = 0.0f;
    float m_fKillTimeMark = -1.0f;
    // The actor whose defuse of this trap last ended in success (999 none):
    // the only player side whose 0x812B is taken.
    unsigned int m_uDefusedBy = kuNoGuid;
    bool m_bRemovalBuffered = false;
    bool m_bClaimed = false;
};

// The trigger test's functor over a tree's candidates: the first moving
// entity the trap contains.
struct ZT_EntityBVH_TrapTest_Callback
{
    explicit ZT_EntityBVH_TrapTest_Callback(ZT_ServerEntity_Trap const* pxTrap) : pxTrap(pxTrap) {}
    void operator()(ZT_ServerEntity_PhysicalObject& rxEntity);

    ZT_ServerEntity_Trap const* pxTrap;
    unsigned int uFoundGuid = ZT_ServerEntity_Trap::kuNoGuid;
};
