#pragma once
// The presenting half of a projectile.
//
// ZT_ClientEntity_Projectile hides the latency of a launch: for its blend
// time it draws the projectile on a path predicted from the launch state it
// was given (start + v t + a t^2 / 2, no gravity) and eases, along curve 2,
// into the replicated position; the orientation blends from the start
// orientation by slerp over its own blend time. An impact (0x814D) ends both
// blends at once. GetCurrentPosition and GetCurrentOrientation answer the
// blended pose, so everything that asks where it is sees the drawn one.
//
// ZT_ClientProjectile_GenericProjectile (class 0x800B) is made from the first
// client update of its server half (message 168, ZT_Message_Generic-
// ProjectileClientUpdate) and adds its data's model, trail, the triggered
// trail (0x812C), the fuse sound and the restart of a held projectile from
// the throw (0x809E); the trail and sounds go through ZT_Projectile_Neighbours.
// The model (the render instance's, made from the data's model hash) keeps
// its own look: client updates' animation data are ignored. A trail made
// while the model has the data's trail marker hangs on that marker and
// rides with the model; any other trail is moved to the drawn pose each
// frame.
//
// Outside bytes: a client update shorter than its 156 bytes is refused with a
// console line (no object, or the object unchanged); a throw message shorter
// than 48 bytes or not finite is refused likewise.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_AnimationAttachment_PFX;
class ZT_GenericProjectileData;
struct ZT_Message_ProjectileClientUpdate;
struct ZT_Message_GenericProjectileClientUpdate;

class ZT_ClientEntity_Projectile : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr float kfImpactElapsed = 1.0e30f;
    static constexpr int kiBlendCurve = 2;
    static constexpr unsigned short kusMsgLinkToParent = 151;
    static constexpr unsigned short kusMsgUnlink = 152;
    static constexpr unsigned short kusMsgImpact = 0x814D;

    ZT_ClientEntity_Projectile(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_Projectile() override;

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    Tolva_Vector_3 const& GetCurrentPosition() const override;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override;

    void InitPositionAndVelocity(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xVelocity, Tolva_Quat const& xOrientation);
    void ProcessClientUpdate(ZT_Message_ProjectileClientUpdate const& rxUpdate, float fTime);
    // One blend step at fElapsed seconds (the update's, without the game
    // object's update): the drawn position and orientation.
    void Blend();

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    bool IsLaunched() const { return m_bLaunched; }
    float GetElapsed() const { return m_fElapsed; }
    void SetBlendTimes(float fPosition, float fOrientation)
    {
        m_fBlendTime = fPosition;
        m_fOrientationBlendTime = fOrientation;
    }
    void SetAcceleration(Tolva_Vector_3 const& xAcceleration) { m_xAcceleration = xAcceleration; }
    unsigned int GetParentAttachHash() const { return m_uParentAttachHash; }

    // Every client projectile by guid.
    static Tolva_EntityHashTable<ZT_ClientEntity_Projectile>& GetList() { return s_xList; }

protected:
    float m_fElapsed = 0.0f;

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_Projectile> s_xList;
    bool HandleLink(Tolva_Message const* pxMessage);

    unsigned int m_uOwnerGuid = 999;
    unsigned int m_uParentAttachHash = 0;
    bool m_bLaunched = false;
    Tolva_Vector_3 m_xStartVelocity;
    Tolva_Vector_3 m_xAcceleration;
    float m_fBlendTime = 1.5f;
    Tolva_Vector_3 m_xStartPosition;
    Tolva_Vector_3 m_xDisplayPosition;
    float m_fOrientationBlendTime = 1.0e-7f;
    Tolva_Quat m_xStartOrientation;
    Tolva_Quat m_xDisplayOrientationQuat;
    Tolva_Matrix_3x3 m_xDisplayOrientation;
};

class ZT_ClientProjectile_GenericProjectile final : public ZT_ClientEntity_Projectile
{
public:
    static constexpr unsigned short kusClassID = 0x800B;
    static constexpr unsigned short kusMsgThrow = 0x809E;
    static constexpr unsigned short kusMsgDamageResult = 0x80AE;
    static constexpr unsigned short kusMsgTriggered = 0x812C;
    static constexpr unsigned int kuThrowBytes = 48;

    // The HUD's variable registration calls it last; client projectiles
    // publish no console variables of their own.
    static void AddConsoleVars() {}

    ZT_ClientProjectile_GenericProjectile(unsigned int uGuid, ZT_Message_GenericProjectileClientUpdate const& rxUpdate);
    ~ZT_ClientProjectile_GenericProjectile() override;
    // From the first client update (null, with a console line, when its
    // payload is short).
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;

    ZT_GenericProjectileData const* GetData() const { return m_pxData; }
    bool IsExplosive() const { return m_bExplosive; }
    unsigned int GetAttachedGuid() const { return m_uAttachedGuid; }
    unsigned int GetStrikeFlags() const { return m_uStrikeFlags; }
    float GetEffectScale() const { return m_fEffectScale; }
    float GetAge() const { return m_fAge; }
    bool HasTrail() const { return m_bTrail; }
    // The trail effect's handle (0: none made, it ran out, or it hangs on
    // the model).
    unsigned int GetTrailEffect() const { return m_uTrailEffect; }
    // The trail's link at the model's trail marker (null: not hung there).
    Tolva_AnimationAttachment_PFX const* GetTrailAttachment() const { return m_pxTrailAttachment; }
    bool IsTrailAttached() const { return m_pxTrailAttachment != nullptr; }
    bool IsTrailTriggered() const { return m_bTrailTriggered; }

    static Tolva_EntityHashTable<ZT_ClientProjectile_GenericProjectile>& GetGenericList() { return s_xGenericList; }
    // The explosive warning marker on the HUD's marker page, by the item
    // category of the projectile's type (ZT_ClientProjectile_Marker.cpp).
    void RenderMarker() const;

private:
    static Tolva_EntityHashTable<ZT_ClientProjectile_GenericProjectile> s_xGenericList;
    // The generic fields of an update of at least 156 bytes; false (and a
    // console line) for a shorter one.
    static bool ReadUpdate(Tolva_Message const* pxMessage, ZT_Message_GenericProjectileClientUpdate& rxOut);
    void ProcessGenericUpdate(ZT_Message_GenericProjectileClientUpdate const& rxUpdate, float fTime);
    bool ProcessThrow(Tolva_Message const* pxMessage);
    void CreateTrails(bool bTriggered);
    void DestroyTrails();
    // The new trail onto the model's trail marker, when it has one.
    void HangTrailOnModel();
    // The fuse and flight sounds (ZT_ClientProjectile_GenericProjectile_Sounds.cpp).
    void StartTimerSound();
    void StopTimerSound();
    void UpdateProjectileSound();
    void ReleaseFlightSound();

    ZT_GenericProjectileData const* m_pxData = nullptr;
    float m_fEffectScale = 1.0f;
    unsigned int m_uAttachedGuid = 999;
    unsigned int m_uStrikeFlags = 0;
    float m_fAge = 0.0f;
    bool m_bExplosive = false;
    bool m_bTrail = false;
    bool m_bTrailTriggered = false;
    unsigned int m_uTrailEffect = 0;
    Tolva_AnimationAttachment_PFX* m_pxTrailAttachment = nullptr; // owned
    int m_iTimerSound = -1;    // the fuse sound's handle
    int m_iFlightSound = -1;
    bool m_bHoldsData = false;
};
