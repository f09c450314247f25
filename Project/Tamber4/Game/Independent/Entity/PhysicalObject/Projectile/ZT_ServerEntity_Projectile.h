#pragma once
// ZT_ServerEntity_Projectile: the authoritative half of every thrown or fired
// object that is not a bullet: a dynamic body launched with a pose and a
// velocity, owned by the entity that threw it (the attacker of every damage
// it causes), replicated by the client update of message 168.
//
//   constructed (the body: ignored, groups 0x40, colliding with all, polygons
//   with flags 0x204 ignored, collision reports on; the owner's body ignored)
//   -> Launch (the body placed and set moving; without a body the entity goes)
//   -> Update each frame (the game object's, then the age)
//   -> destroyed (leaves s_xList; the body goes with the engine object)
//
// Projectiles are made only by code (the generic kind's Create), never by
// level data. Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

struct ZT_Message_ProjectileClientUpdate;

class ZT_ServerEntity_Projectile : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned int kuCollisionGroup = 0x40;
    static constexpr unsigned short kusIgnoredPolyFlags = 0x204;
    static constexpr unsigned short kusLaunchIgnoredPolyFlags = 0x200;

    ZT_ServerEntity_Projectile(unsigned short usClassID, unsigned int uGuid, unsigned int uOwnerGuid);
    ~ZT_ServerEntity_Projectile() override;

    void Update() override;
    // Places and sets the body moving, ignoring the body of uIgnoreGuid; the
    // client fuse is kept (never below 0) and a client update is sent.
    virtual void Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xVisualStartPosition,
                        Tolva_Matrix_3x3 const& xVisualStartOrientation, Tolva_Vector_3 const& xVelocity, unsigned int uIgnoreGuid,
                        float fDamageMultiplier, float fClientFuse);

    // The rigid-body instance handle of that entity's body (what a body
    // ignores others by): a game physical object's (a local player's is the
    // one its client half holds), else a container's (its root part's); -1
    // without one.
    static int FindBodyHandle(unsigned int uGuid);
    // The projectile part of the client update (the engine object's part,
    // then the owner, launch state and visual start).
    void FillProjectile(ZT_Message_ProjectileClientUpdate& rxOut) const;

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    void SetOwnerGuid(unsigned int uGuid) { m_uOwnerGuid = uGuid; }
    float GetDamageMultiplier() const { return m_fDamageMultiplier; }
    bool IsLaunched() const { return m_bLaunched; }
    bool HasClientFuse() const { return m_bHasClientFuse; }
    float GetClientFuseTime() const { return m_fClientFuseTime; }
    float GetAge() const { return m_fAge; }
    Tolva_Vector_3 const& GetVisualStartPosition() const { return m_xVisualStartPosition; }
    Tolva_Vector_3 const& GetLaunchVelocity() const { return m_xLaunchVelocity; }

    // Every server projectile by guid.
    static Tolva_EntityHashTable<ZT_ServerEntity_Projectile>& GetList() { return s_xList; }

protected:
    virtual void OnLaunched() {}

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_Projectile> s_xList;
    unsigned int m_uOwnerGuid = 999;
    float m_fDamageMultiplier = 1.0f;
    float m_fAge = 0.0f;
    float m_fClientFuseTime = 0.0f;
    Tolva_Vector_3 m_xVisualStartPosition;
    Tolva_Matrix_3x3 m_xVisualStartOrientation;
    Tolva_Vector_3 m_xLaunchVelocity;
    bool m_bLaunched = false;
    bool m_bHasClientFuse = false;
};
