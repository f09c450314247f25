#pragma once
// ZT_ServerEntity_Turret (class 0x8018): the authoritative half of a mounted
// gun one actor at a time occupies. It arbitrates mount and dismount
// requests by message time, answers the AI's field-of-fire questions, frees
// the turret when its occupier dies and fires the level events 10003 (a new
// occupier) and 10004 (free again) when its client half changes occupier.
//
// Requests (0x80FF mount, 0x8100 dismount) name the actor in the message's
// entity guid, which any client may set: a request is taken only for an
// actor that plays on the sending machine (AI actors play on the server)
// and stands within kfInUseRange of the turret; anything else is refused.
// Every request gets an answer (0x8101, ZT_TurretAnswer) to the clients.
//
// Save record, version 2: u32 2, the game physical object's record, f32
// release delay, f32 release time, u32 occupier. Version 0 holds the
// physical object's record only, version 1 adds the two floats; a newer
// record stops after its version word. A record cut short leaves the
// turret's own fields as they were (a console line).
//
// Client create stream: the game physical object's, then f32 horizontal and
// vertical field of fire, the turn-animation start (3 x f32), i32 body
// handle (-1 without a body), u32 occupier.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

class ZT_ServerEntity_Actor;

// The answer message's payload (8 bytes).
struct ZT_TurretAnswer
{
    static constexpr unsigned int kuBytes = 8;
    unsigned int uActorGuid = 999;
    bool bGranted = false;
    bool bMount = false;

    void Write(unsigned char (&aucOut)[kuBytes]) const;
    // False for a payload shorter than kuBytes.
    bool Read(void const* pData, unsigned int uBytes);
};

class ZT_ServerEntity_Turret : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8018;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuBlueprintType = 0xCC9870F0u; // "Turret"
    static constexpr unsigned int kuBlueprintHash = 0x4BA8FDD0u;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfInUseRange = 2.0f;
    static constexpr unsigned int kuCollisionGroup = 4;
    // Blueprint parameters.
    static constexpr unsigned int kuParamHorizontalFieldOfFire = 0x6AAD2D56u;
    static constexpr unsigned int kuParamVerticalFieldOfFire = 0xB52EAD28u;
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr unsigned int kuParamTurnStartX = 0xDC47E6F2u;
    static constexpr unsigned int kuParamTurnStartZ = 0xDC47E6F4u;
    static constexpr float kfDefaultHorizontalDegrees = 90.0f;
    static constexpr float kfDefaultVerticalDegrees = 30.0f;
    // Messages.
    static constexpr unsigned short kusMsgMountRequest = 0x80FF;
    static constexpr unsigned short kusMsgDismountRequest = 0x8100;
    static constexpr unsigned short kusMsgAnswer = 0x8101;
    static constexpr unsigned short kusMsgFirstIgnored = 0x80A1;
    static constexpr unsigned short kusMsgLastIgnored = 0x80A4;
    static constexpr unsigned short kusMsgForceDismount = 0x8012;
    // Level events.
    static constexpr int kiEventMounted = 10003;
    static constexpr int kiEventDismounted = 10004;

    explicit ZT_ServerEntity_Turret(unsigned int uGuid);
    ~ZT_ServerEntity_Turret() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_Turret* Find(unsigned int uGuid);
    // The guid of the first turret (in the order they were made) within
    // kfInUseRange of the actor; 999 for none or a null actor.
    static unsigned int GetTurretInUseRange(ZT_ServerEntity_Actor const* pxActor);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void PostLoadInitialise() override;
    bool IsAIActor() const override;
    ZT_ServerEntity_Actor* GetAIActor() const override;
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // The occupier is forced off, then the base handling.
    void OnEntityDeactivateMessage() override;

    // Inside the arcs and in front (the last two arguments are not read).
    bool IsPositionInFieldOfFire(Tolva_Vector_3 const& xPosition, bool bUnused = false,
                                 ZT_ServerEntity_Actor const* pxUnused = nullptr) const;
    // Frees the turret, asking an AI occupier's brain to dismount.
    void ForceDismount();
    void SetOccupierGuid(unsigned int uGuid) { m_uOccupierGuid = uGuid; }
    unsigned int GetOccupierGuid() const { return m_uOccupierGuid; }
    float GetHorizontalFieldOfFire() const { return m_fHorizontalFieldOfFire; }
    float GetVerticalFieldOfFire() const { return m_fVerticalFieldOfFire; }
    void SetFieldsOfFire(float fHorizontal, float fVertical)
    {
        m_fHorizontalFieldOfFire = fHorizontal;
        m_fVerticalFieldOfFire = fVertical;
    }
    Tolva_Vector_3 const& GetTurnAnimStartPosition() const { return m_xTurnAnimStartPosition; }
    float GetReleaseDelay() const { return m_fReleaseDelay; }
    void SetReleaseDelay(float fDelay) { m_fReleaseDelay = fDelay; }
    float GetReleaseTime() const { return m_fReleaseTime; }
    float GetMountTime() const { return m_fMountTime; }

private:
    // Whether the request may speak for the actor it names: one of the
    // sending machine's actors, alive and within reach.
    bool MaySpeakFor(Tolva_Message const& rxMessage, ZT_ServerEntity_Actor const* pxActor) const;
    void HandleRequest(Tolva_Message const& rxMessage, bool bMount);
    void SendAnswer(unsigned int uActor, bool bGranted, bool bMount) const;
    void CreateStaticBody();
    void UpdateIgnorePhysics();
    void FollowClientHalf();

    float m_fHorizontalFieldOfFire;
    float m_fVerticalFieldOfFire;
    Tolva_Vector_3 m_xTurnAnimStartPosition{0.0f, 0.0f, 0.0f};
    unsigned int m_uOccupierGuid = kuNoGuid;
    float m_fReleaseDelay = 0.0f;
    float m_fReleaseTime = 0.0f;
    float m_fMountTime = 0.0f;
};
