#pragma once
// ZT_ClientEntity_Ephemeron: a short-lived physical trinket that lives on
// the client that made it only (class 0x8036, not registered, never sent or
// saved): an ejected case, a dropped magazine, debris of a dropped item.
//
//   ZT_ClientEntity_Ephemeron::Create(pxItemType, xPosition, xOrientation, xVelocity, xSpin,
//                                     ZT_EPHEMERON_CASE, 999);
//
// Creation refuses a place the current camera cannot see: behind it (more
// than 1 m), outside its frustum, or farther than the maximum distance
// scaled by the zoom (a 50 degree view sees it at the maximum distance, a
// narrower one farther). It then falls as a dynamic body of its model's
// collision bounds (a 0.04 cube without a skin) that collides with the
// world only, thrown with its velocity 0.02 off its centre so it tumbles.
//
// Each frame it goes once the camera is farther than its reach; in the
// bullet camera's deep slow motion a slow-motion ephemeron moves in real
// time (3x its velocity, 10x its spin); a spin-down speeds it up at first
// and eases off over 3x its duration; a lifetime counts down, then it
// shrinks to nothing over 10 s and goes (lifetime -1: no end); a floor
// contact plays its impact sound, at most once per 0.2 s.
//
// Made with the guid of a client physical object that has an animation, it
// rides on that object's bone nearest to where it was made (an ejected case
// with a running gun, a dropped hat with the body that wears it) until it
// first touches the floor, or until the object's animation goes; then it
// falls free.
//
// At most kuMaxLive ephemera live at once: a new one past that sends the
// oldest away, so unending ones cannot pile up.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

#include <memory>

class Tolva_Animation;
class Tolva_AnimationAttachment_BoneRelativeAnimation;
class Tolva_Collision_Object;
class Tolva_Physics_Object;
class ZT_ItemType;
struct Tolva_CameraData;

enum ZT_EPHEMERON_TYPES
{
    ZT_EPHEMERON_CASE = 0,
    ZT_EPHEMERON_MAGAZINE = 1,
    ZT_EPHEMERON_DEBRIS = 2,
};

// What an ephemeron asks of the game; the defaults ask the real systems.
struct ZT_Ephemeron_Neighbours
{
    bool (*pfnIsBulletCamActive)();
    // The game's time scale, 0 while the game is paused.
    float (*pfnGetEffectiveTimeScale)();
    void (*pfnPlaySound)(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition);
    // Whether the body touches the floor this frame (false without a body).
    bool (*pfnIsOnFloor)(Tolva_Physics_Object const* pxBody);

    static void Install(ZT_Ephemeron_Neighbours const& rxNeighbours);
    static ZT_Ephemeron_Neighbours const& Get();
    static void Test_Reset();
};

class ZT_ClientEntity_Ephemeron final : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = 0x8036;
    static constexpr unsigned int kuMaxLive = 256;
    static constexpr float kfUnlimitedLifetime = -1.0f;
    static constexpr float kfFadeTime = 10.0f;
    static constexpr float kfSoundCooldown = 0.2f;
    static constexpr float kfStandardViewAngle = 0.87266463f;  // 50 degrees
    static constexpr float kfNoSkinHalfSize = 0.02f;
    static constexpr unsigned int kuCollisionGroup = 128;
    static constexpr unsigned short kusIgnoredPolyFlags = 0x204;
    static constexpr unsigned int kuNoAttachment = 999;

    struct Params
    {
        unsigned int uModelHash = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 xAngularVelocity;
        unsigned int uAttachToGuid = kuNoAttachment;
        unsigned int uImpactSoundHash = 0;
        bool bSlowMotion = false;
        float fLifetime = kfUnlimitedLifetime;
        float fMass = 1.0f;
        float fFriction = 0.0f;
        float fElasticity = 0.0f;
        float fMaxDistance = 10.0f;
        int iCollisionProxy = 0;
        float fSpinDownDuration = 0.0f;
    };

    ~ZT_ClientEntity_Ephemeron() override;

    // The item type's ephemeron of that type, its throw shaped by the
    // type's record; null without a record or when the raw form refuses.
    static ZT_ClientEntity_Ephemeron* Create(ZT_ItemType const* pxItemType, Tolva_Vector_3 const& rxPosition,
                                             Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                             Tolva_Vector_3 const& rxAngularVelocity, ZT_EPHEMERON_TYPES eType,
                                             unsigned int uAttachToGuid);
    // Null for model 0 or a place the current camera does not see.
    static ZT_ClientEntity_Ephemeron* Create(Params const& rxParams);
    // Whether the camera sees the place; rfMaxDistanceSqd is the zoom-scaled
    // reach squared.
    static bool IsSeenByCamera(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& rxPosition, float fMaxDistance,
                               float& rfMaxDistanceSqd);
    static unsigned int GetNumLive();

    // Leaves the live ephemera and its bone at once (the entity itself goes
    // later).
    void SetAsDestroyed() override;
    void Update() override;
    void Render() override;
    Tolva_Vector_3 const& GetCurrentPosition() const override;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override;
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;

    float GetLifetime() const { return m_fLifetime; }
    bool IsFading() const { return m_bFading; }
    // 1, or while fading what is left of the fade out of 10 s.
    float GetScale() const;
    float GetMaxDistanceSqd() const { return m_fMaxDistanceSqd; }
    float GetSpinDownTimeLeft() const { return m_fSpinDownTimeLeft; }
    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxBody; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation.get(); }
    // The bone it rides on; null once free (or never bound).
    Tolva_AnimationAttachment_BoneRelativeAnimation const* GetBoneAttachment() const { return m_pxAttachment.get(); }

private:
    ZT_ClientEntity_Ephemeron(unsigned int uGuid, Params const& rxParams, float fMaxDistanceSqd);
    void CreateBody(Params const& rxParams);
    // Rides on the nearest bone of the object's animation; stays free when
    // there is none or the binding fails.
    void BindToBone(Params const& rxParams);
    // Falls free from the bone it rode on.
    void ReleaseAttachment();
    // Keeps the body at the bone's pose while the binding holds.
    void FollowAttachment();
    void UpdateMotion(float fGameStep);
    void UpdateLifetime(float fGameStep);
    void UpdateImpactSound(float fGameStep);

    std::unique_ptr<Tolva_Collision_Object> m_pxCollision;
    Tolva_Physics_Object* m_pxBody = nullptr;
    std::unique_ptr<Tolva_AnimationAttachment_BoneRelativeAnimation> m_pxAttachment;
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
    unsigned int m_uImpactSoundHash = 0;
    float m_fImpactSoundCooldown = kfSoundCooldown;
    float m_fLifetime = kfUnlimitedLifetime;
    float m_fMaxDistanceSqd = 100.0f;
    bool m_bOnFloorLastFrame = false;
    bool m_bSlowMotion = false;
    bool m_bFading = false;
    bool m_bSpinDownStarted = false;
    float m_fSpinDownDuration = 0.0f;
    float m_fSpinDownTimeLeft = 0.0f;
    Tolva_Vector_3 m_xInitialAngularVelocity;
    mutable Tolva_Vector_3 m_xPose;
    mutable Tolva_Matrix_3x3 m_xPoseOrientation;
};
