#pragma once
// ZT_Camera: the base of every gameplay camera the player's camera handler
// (ZT_Camera_Handler) switches between. A camera works out a pose (position,
// look direction, orientation, vertical field of view, near clip), an audio
// listener pose and a collision probe (a point and a radius) from the entity
// it follows; the handler blends poses, keeps the camera out of walls and
// hands the result to the engine camera.
//
// World axes: +x right, +z forward, -y up (the engine's up is (0, -1, 0));
// raising a point subtracts from its y. Orientation rows are m0, m1, m2;
// the forward axis is column 2, so m1.z is the forward vector's y.
//
// Life cycle (the handler's): InitialiseFromBlueprint at each handler reset
// when the camera's "Player" blueprint exists, Reset at each handler reset,
// BeginUsingWith... when it becomes current (false: it is not made current),
// Update once a frame while current or blended from.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_Camera_Handler;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_ViewPoint;
struct ZT_Camera_State;

// The handler's thirteen camera slots.
enum Camera_Type : unsigned int
{
    CAMERA_THIRDPERSON = 0,
    CAMERA_THIRDPERSON_ALT = 1,
    CAMERA_FOLIAGE = 2,
    CAMERA_FIRSTPERSON = 3,
    CAMERA_ADS_0 = 4,
    CAMERA_ADS_1 = 5,
    CAMERA_ADS_2 = 6,
    CAMERA_TRAVERSAL = 7,
    CAMERA_TURRET = 8,
    CAMERA_MELEE_KILL = 9,
    CAMERA_DEATH = 10,
    CAMERA_STATIC_ACTOR = 11,
    CAMERA_STATIC_VIEWPOINT = 12,
    CAMERA_NONE = 13,
};

class ZT_Camera
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The blueprint type of every camera's tuning ("Player").
    static constexpr unsigned int kuBlueprintType = 0xC53E9AE1u;
    static constexpr float kfDefaultFOV = 0.8150688f; // 46.7 degrees
    static constexpr float kfDegreesToRadians = 0.017453292f;
    static constexpr float kfNearClip = 0.1f;

    // The blueprint hash of each type's camera; 0 for CAMERA_NONE and beyond.
    static constexpr unsigned int GetBlueprintHash(Camera_Type eType)
    {
        constexpr unsigned int kauHashes[CAMERA_NONE] = {
            0xBE9A6DA1u, 0xE7466092u, 0xE7AC5B9Eu, 0x29A7156Au, 0x33C9F7D5u, 0xD8438AA4u, 0x0C12258Bu,
            0xB5512563u, 0xFAD5C015u, 0x82E1CC77u, 0xF647AE99u, 0x66F7B1A1u, 0xE5E5C8F0u,
        };
        return eType < CAMERA_NONE ? kauHashes[eType] : 0u;
    }

    ZT_Camera() = default;
    virtual ~ZT_Camera() = default;
    ZT_Camera(ZT_Camera const&) = delete;
    ZT_Camera& operator=(ZT_Camera const&) = delete;

    virtual void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint);
    virtual void Reset();
    virtual bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) = 0;
    virtual bool BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const& rxViewPoint) = 0;
    // The base only clears just-begun.
    virtual void Update() { m_bJustBegun = false; }
    virtual bool AllowsDirectionalInput() const { return true; }
    // The actor's current position.
    virtual void GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const;
    virtual bool UseOrientationMatrixForCameraData() const { return false; }
    // Where the camera's pose and smoothing stand, and a camera made anew
    // taking them up (each kind adds its own smoothing).
    virtual void GetState(ZT_Camera_State& rxOut) const;
    virtual void RestoreState(ZT_Camera_State const& rxState);

    // The owning handler's owner and focused guids; 999 without a handler.
    unsigned int GetOwnerGuid() const;
    unsigned int GetFocusedGuid() const;
    // The orientation's angles (x pitch, y yaw, z roll), with the two
    // straight up and down cases.
    Tolva_Euler_3 GetCameraEuler() const { return EulerOf(m_xOrientation); }
    static Tolva_Euler_3 EulerOf(Tolva_Matrix_3x3 const& rxM);

    Camera_Type GetType() const { return m_eType; }
    void SetType(Camera_Type eType) { m_eType = eType; }
    ZT_Camera_Handler* GetHandler() const { return m_pxHandler; }
    void SetHandler(ZT_Camera_Handler* pxHandler) { m_pxHandler = pxHandler; }

    float GetFOV() const { return m_fFOV; }
    float GetDefaultFOV() const { return m_fDefaultFOV; }
    float GetNearClip() const { return m_fNearClip; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& rxPosition) { m_xPosition = rxPosition; }
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }
    void SetDirection(Tolva_Vector_3 const& rxDirection) { m_xDirection = rxDirection; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    Tolva_Vector_3 const& GetListenerPosition() const { return m_xListenerPosition; }
    Tolva_Matrix_3x3 const& GetListenerOrientation() const { return m_xListenerOrientation; }
    bool IsJustBegun() const { return m_bJustBegun; }
    void SetJustBegun(bool bJustBegun) { m_bJustBegun = bJustBegun; }
    float GetTransitionTime() const { return m_fTransitionTime; }
    float GetLookAtRayLength() const { return m_fLookAtRayLength; }
    float GetLookAtMinDistance() const { return m_fLookAtMinDistance; }
    float GetCollisionRadius() const { return m_fCollisionRadius; }
    float GetBlueprintCollisionRadius() const { return m_fBlueprintCollisionRadius; }
    Tolva_Vector_3 const& GetCollisionPoint() const { return m_xCollisionPoint; }

protected:
    Camera_Type m_eType = CAMERA_NONE;
    ZT_Camera_Handler* m_pxHandler = nullptr;
    float m_fFOV = kfDefaultFOV;
    float m_fDefaultFOV = kfDefaultFOV;
    float m_fNearClip = kfNearClip;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 m_xOrientation;
    Tolva_Vector_3 m_xListenerPosition;
    Tolva_Matrix_3x3 m_xListenerOrientation;
    bool m_bJustBegun = true;
    float m_fTransitionTime = 0.0f;
    float m_fLookAtRayLength = 0.0f;
    float m_fLookAtMinDistance = 0.0f;
    float m_fCollisionRadius = 0.0f;
    float m_fBlueprintCollisionRadius = 0.0f;
    Tolva_Vector_3 m_xCollisionPoint;
};

// A slot whose camera is not built yet: it refuses to begin, so the
// handler falls back to the first third-person camera.
class ZT_Camera_Unbuilt final : public ZT_Camera
{
public:
    explicit ZT_Camera_Unbuilt(Camera_Type eType) { m_eType = eType; }
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const&) override { return false; }
    bool BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const&) override { return false; }
};
