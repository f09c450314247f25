#pragma once
// ZT_ServerEntity_SearchLight (class 0x8029): the authoritative half of a
// placed lamp the search-light brain sweeps over the level. It owns the
// brain (through ZT_SearchLight_BrainInterface), the operator who mans it,
// the beam's origin markers and the point-at direction the client half
// shows, tests the 500 m beam against the environment each frame and can be
// shot out, by another side only (the client half decides, see
// ZT_ClientEntity_SearchLight::ShouldHandleDamage).
//
// Life: made (brain created) -> InitialiseFromBlueprint or a record ->
// PostLoadInitialise (paused: message 42 to its own brain; a destroyed
// light's brain made inactive) -> Update each frame -> PreDestructionShutdown
// (the body first).
//
// Save record, version 3: u32 3, the game physical object's record, bool
// destroyed, u32 designer guid, u32 operator guid, bool releases operator
// when destroyed. Versions 1 and 2 hold fewer of the light's fields; any
// other version stops after its version word (a console line). A record cut
// short leaves the light's own fields as they were (a console line).
//
// Client create data: the game physical object's, then bool destroyed.
// Client update: ZT_Message_SearchLight_ClientUpdate (the point-at direction).
//
// What the light asks of its brain and of the investigation manager goes
// through ZT_SearchLight_Neighbours.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Kovo_Brain;
class ZT_ServerEntity_SearchLight;

// Connects the brain to its light.
class ZT_SearchLight_BrainInterface : public Tolva_PhysicalObject_BrainInterface
{
public:
    explicit ZT_SearchLight_BrainInterface(ZT_ServerEntity_SearchLight& rxLight);
    ZT_ServerEntity_SearchLight& GetSearchLight() const { return m_rxLight; }

private:
    ZT_ServerEntity_SearchLight& m_rxLight;
};

// What the light asks of the systems around it; installable.
class ZT_SearchLight_Neighbours
{
public:
    virtual ~ZT_SearchLight_Neighbours() = default;
    // The search-light brain over the interface (ZT_Brain_SearchLight).
    virtual Kovo_Brain* CreateBrain(ZT_SearchLight_BrainInterface& rxInterface);
    // The point the brain aims the beam at, its current search position
    // (false: none yet, or not a search-light brain).
    virtual bool GetBrainTargetPoint(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxPoint) const;
    // Whether the investigation manager runs an investigation for the actor
    // (the AI system's, ZT_Investigation_BehaviourAnswers.cpp).
    virtual bool HasInvestigation(unsigned int uActorGuid) const;

    // Null installs the neutral default.
    static void Install(ZT_SearchLight_Neighbours* pxNeighbours);
    static ZT_SearchLight_Neighbours& Get();
};

class ZT_ServerEntity_SearchLight : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8029;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned int kuBlueprintType = 0xE08E186Eu;
    static constexpr unsigned int kuBlueprintHash = 0x8A429045u;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfBeamLength = 500.0f;
    static constexpr float kfDefaultConeDegrees = 17.0f;
    static constexpr unsigned int kuCollisionGroup = 4;
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr unsigned int kuParamConeAngle = 0x07792CA5u;
    static constexpr unsigned int kuBeamMarker = 0x7A878071u;
    static constexpr unsigned int kuMountMarker = 0x56D62835u;
    // Messages.
    static constexpr unsigned short kusMsgPause = 42;
    static constexpr unsigned int kuPauseBytes = 8;
    static constexpr unsigned short kusMsgTriggerAIReaction = 0x8036;
    static constexpr unsigned int kuReactionBytes = 8;
    static constexpr unsigned int kuOperatorReaction = 0x48DD6887u;
    static constexpr unsigned short kusMsgDeactivate = 4;
    static constexpr unsigned short kusMsgShotOut = 0x8102;
    static constexpr int kiEventShotOut = 10065;

    explicit ZT_ServerEntity_SearchLight(unsigned int uGuid);
    ~ZT_ServerEntity_SearchLight() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_SearchLight* Find(unsigned int uGuid);
    // The live light whose operator is the actor; null for none (or 999).
    static ZT_ServerEntity_SearchLight* FindOperatedBy(unsigned int uOperatorGuid);
    // Every light made and not yet destroyed (the AI snapshot walks it).
    static Tolva_EntityHashTable<ZT_ServerEntity_SearchLight> const& GetList();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void PostLoadInitialise() override;
    void PreDestructionShutdown() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    Kovo_Brain* CreateBrain() override;
    // The client update 168 (ZT_Message_SearchLight_ClientUpdate).
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    // Message 42 to its own brain, byte 4 the flag; stores it.
    void SendSearchlightPauseMsg(bool bPause);
    bool IsAIActorOperatorDead() const;
    bool IsOperatorPassiveOrCautious() const;
    void SetupAIOperator();
    void GetPointAtDirection(Tolva_Vector_3& rxOut) const;
    void UpdateVisonMarkerPosAndOri();
    void SetupPhysics();
    void ShutDownPhysics();

    bool IsShotOut() const { return m_bDestroyed; }
    bool IsPaused() const { return m_bPaused; }
    float GetBeamLength() const { return m_fBeamLength; }
    float GetConeAngle() const { return m_fConeAngle; }
    unsigned int GetOperatorGuid() const { return m_uOperatorGuid; }
    void SetOperatorGuid(unsigned int uGuid) { m_uOperatorGuid = uGuid; }
    bool IsOperatorSetUp() const { return m_bOperatorSetUp; }
    unsigned int GetDesignerGuid() const { return m_uDesignerGuid; }
    void SetDesignerGuid(unsigned int uGuid) { m_uDesignerGuid = uGuid; }
    bool ReleasesOperatorWhenDestroyed() const { return m_bReleaseOperatorWhenDestroyed; }
    void SetReleasesOperatorWhenDestroyed(bool bRelease) { m_bReleaseOperatorWhenDestroyed = bRelease; }
    Tolva_Vector_3 const& GetBeamMarkerPosition() const { return m_xBeamMarkerPosition; }
    Tolva_Matrix_3x3 const& GetBeamMarkerOrientation() const { return m_xBeamMarkerOrientation; }
    // Where its operator stands to man it, and the light's orientation there.
    Tolva_Vector_3 const& GetMountMarkerPosition() const { return m_xMountMarkerPosition; }
    Tolva_Matrix_3x3 const& GetMountMarkerOrientation() const { return m_xMountMarkerOrientation; }

private:
    bool ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    bool m_bDestroyed = false;
    unsigned int m_uDesignerGuid = kuNoGuid;
    float m_fBeamLength = 0.0f;
    unsigned int m_uOperatorGuid = kuNoGuid;
    bool m_bOperatorSetUp = false;
    Tolva_Vector_3 m_xBeamMarkerPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xBeamMarkerOrientation;
    float m_fConeAngle = 0.3f;
    bool m_bReleaseOperatorWhenDestroyed = true;
    bool m_bPaused = false;
    Tolva_Vector_3 m_xMountMarkerPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xMountMarkerOrientation;
};
