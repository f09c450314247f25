#pragma once
// ZT_ClientEntity_Turret (class 0x8018): the presenting half of a mounted
// gun. It sends its actors' mount and dismount requests to the server half,
// applies the answers (0x8101) in message-time order to the occupying actor,
// holds the arcs the occupier's aiming obeys (clamped to what the turret
// animations can show: 120 and 30 degrees) and owns the turret's animation
// handler.
//
// An answer shorter than its 8 bytes is refused with a console line. An
// answer older than the last applied one only clears a refused actor's
// pending turret.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Turret_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

#include <memory>
#include <vector>

class ZT_ClientEntity_Actor;
struct ZT_TurretAnswer;

class ZT_ClientEntity_Turret : public ZT_ClientEntity_PhysicalObject, public ZT_Turret_AnimationOwner
{
public:
    static constexpr unsigned short kusClassID = 0x8018;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfMaxAnimatedTurretAngleHorizontal = 2.0943952f; // 120 degrees
    static constexpr float kfMaxAnimatedTurretAngleVertical = 0.5235988f;   // 30 degrees
    static constexpr unsigned int kauParamAnimations[3] = {0x538A3D4Fu, 0xBC4C4B55u, 0xB0208087u};
    static constexpr unsigned short kusMsgDestroy = 2;
    static constexpr unsigned short kusMsgDeactivate = 4;

    explicit ZT_ClientEntity_Turret(unsigned int uGuid);
    ~ZT_ClientEntity_Turret() override;
    // Message 169 with a payload: the turret, which then reads it.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_Turret* Find(unsigned int uGuid);
    // Every client turret, in the order they were made (destroyed ones
    // included until they go).
    static std::vector<ZT_ClientEntity_Turret*> const& GetList();

    // False (a console line, the turret unchanged) when refused.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    int GetPhysicsObjectHandle() const override;
    bool IsLocalPlayer() const override { return false; }
    void PostCreateInitialise() override;
    bool IsAIActor() const override;
    void* GetAIActor() const override;
    virtual void CreateAnimationHandler();

    void RequestMountGuid(unsigned int uActorGuid);
    void RequestDismountGuid(unsigned int uActorGuid);
    void ForceDismountTurret();
    void SetOccupierGuid(unsigned int uGuid) { m_uOccupierGuid = uGuid; }
    unsigned int GetOccupierGuid() const { return m_uOccupierGuid; }
    // For a unit direction: inside the vertical arc and the horizontal one.
    bool IsDirectionInFieldOfFire(Tolva_Vector_3 const& xDirection) const;
    void GetTurnAnimStartPosition(Tolva_Vector_3& rxOut) const { rxOut = m_xTurnAnimStartPosition; }
    void GetMountOrientation(Tolva_Matrix_3x3& rxOut) const { rxOut = GetCurrentOrientation(); }
    float GetHorizontalFieldOfFire() const { return m_fHorizontalFieldOfFire; }
    float GetVerticalFieldOfFire() const { return m_fVerticalFieldOfFire; }
    unsigned int GetAnimationHash(unsigned int uIndex) const { return m_auAnimationHashes[uIndex < 3 ? uIndex : 0]; }
    float GetLastAnswerTime() const { return m_fLastAnswerTime; }
    void* GetAnimationHandler() const override { return m_pxAnimationHandler.get(); }
    ZT_Turret_AnimationHandler* GetTurretAnimationHandler() const { return m_pxAnimationHandler.get(); }

    // What the animation handler reads.
    using ZT_ClientEntity_PhysicalObject::GetRenderInstance;
    Tolva_Skin_Instance& GetRenderInstance() override { return ZT_ClientEntity_PhysicalObject::GetRenderInstance(); }
    unsigned int GetBlueprintType() const override { return GetBlueprintTypeHash(); }
    unsigned int GetBlueprintHash() const override { return Tolva_Entity::GetBlueprintHash(); }
    unsigned int GetGuid() const override { return Tolva_Entity::GetGuid(); }
    unsigned int GetUserGuid() const override { return m_uOccupierGuid; }
    bool IsUserMounting() const override;
    float GetMaxHorizontalAngleAsAnimated() const override { return kfMaxAnimatedTurretAngleHorizontal; }
    float GetMaxVerticalAngleAsAnimated() const override { return kfMaxAnimatedTurretAngleVertical; }
    // The gun's animation: the current item's as its percept shows it (its
    // model's own, else the turret's); the turret's own while its
    // equipment holds no item.
    Tolva_Animation* GetCurrentItemAnimation() override;

private:
    void ApplyAnswer(ZT_TurretAnswer const& rxAnswer, float fTime);
    void SendRequest(unsigned short usMsgID, unsigned int uActorGuid) const;
    void UpdateOccupier();

    std::unique_ptr<ZT_Turret_AnimationHandler> m_pxAnimationHandler;
    float m_fHorizontalFieldOfFire = 1.5707964f;
    float m_fVerticalFieldOfFire = 1.5707964f;
    Tolva_Vector_3 m_xTurnAnimStartPosition{0.0f, 0.0f, 0.0f};
    unsigned int m_uOccupierGuid = kuNoGuid;
    int m_iPhysicsObjectHandle = -1;
    unsigned int m_auAnimationHashes[3] = {};
    float m_fLastAnswerTime = 0.0f;
    unsigned int m_uLastAnswerGuid = kuNoGuid;
    unsigned short m_usLastAnswerFlags = 0;
};
