#pragma once
// ZT_Game_Camera: the base of the cameras that follow an actor around a
// pivot (third-person, first-person, traversal, turret, melee kill, aiming).
// It fixes the order of each frame's pose work (orientation, offsets,
// positions, near clip, listener), and how a camera takes over the pose of
// the camera it replaces.
//
// Offsets are in the actor's yaw frame (x right, -y up, z forward). The
// offsets follow their targets at the offset blend rate, and snap to them
// while the camera has just begun.
//
// PositionData: a blueprint-described set of offsets (pivot, camera offset,
// collision point), each with an optional curve over the vertical look
// angle (t = (height factor + 1) / 2: 0 and 1 at the extremes, 0.5 level)
// and a left-shoulder form. A set's parameters are the prefix's name hash
// continued with suffixes such as ".Offset.X"; a set with a parent takes
// its defaults from it.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"

template <class T>
class Tolva_Graph;

class ZT_Game_Camera : public ZT_Camera
{
public:
    static constexpr float kfAffectorRadius = 1.5f;
    static constexpr float kfOffsetBlendRate = 5.0f;
    static constexpr Tolva_Vector_3 kxPivotOffset{0.0f, -2.0f, 0.0f};
    static constexpr Tolva_Vector_3 kxCameraOffset{0.5f, -1.7f, -2.5f};
    static constexpr Tolva_Vector_3 kxCollisionOffset{0.0f, -2.0f, 0.0f};

    // The listener sits at the camera ("dvs_bIsListenerAtCameraPos"); off,
    // it sits where the actor speaks from.
    static inline bool dvs_bIsListenerAtCameraPos = true;

    struct PositionData
    {
        Tolva_Graph<Tolva_Vector_3> const* m_pxOffsetCurve = nullptr;
        Tolva_Graph<Tolva_Vector_3> const* m_pxLeftOffsetCurve = nullptr;
        Tolva_Graph<Tolva_Vector_3> const* m_pxPivotCurve = nullptr;
        Tolva_Graph<Tolva_Vector_3> const* m_pxLeftPivotCurve = nullptr;
        Tolva_Vector_3 m_xOffset;
        Tolva_Vector_3 m_xLeftOffset;
        Tolva_Vector_3 m_xPivot;
        Tolva_Vector_3 m_xLeftPivot;
        Tolva_Vector_3 m_xCollisionPoint;
        Tolva_Vector_3 m_xLeftCollisionPoint;
        bool m_bOffsetUsesCurve = true;
        bool m_bPivotUsesCurve = false;

        void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefix,
                                     PositionData const* pxParent);
        Tolva_Vector_3 GetOffSet(float fT, bool bLeft) const;
        Tolva_Vector_3 GetPivot(float fT, bool bLeft) const;
        Tolva_Vector_3 GetCollision(bool bLeft) const { return bLeft ? m_xLeftCollisionPoint : m_xCollisionPoint; }
    };

    // A set's source: its index, blueprint prefix and parent's index
    // (kuNoParent: none). Sets are read in table order, parents first.
    static constexpr unsigned int kuNoParent = ~0u;
    struct SetSource
    {
        unsigned int uSet;
        unsigned int uPrefix;
        unsigned int uParent;
    };
    static void ReadSets(Tolva_Blueprint const& rxBlueprint, SetSource const* pxSources, unsigned int uCount,
                         PositionData* pxSets);

    void Reset() override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    bool BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const&) override { return false; }
    void Update() override;
    void GetState(ZT_Camera_State& rxOut) const override;
    void RestoreState(ZT_Camera_State const& rxState) override;

    virtual void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) = 0;
    virtual void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor);
    virtual void UpdateCameraOrientation();
    virtual void UpdateCameraNearClip(ZT_ClientEntity_Actor const&) { m_fNearClip = kfNearClip; }
    virtual void UpdateAudioListenerPosition(ZT_ClientEntity_Actor const& rxActor);

    // clamp(-m1.z, -1, 1): the sine of the vertical look angle.
    float GetCamHeightFactor() const;
    float GetGraphTimeValueFromVerticalLookAngle() const { return (GetCamHeightFactor() + 1.0f) * 0.5f; }
    void AddConsoleCmdsAndVars() {}
    void DebugCameraRender() {}

    Tolva_Vector_3 const& GetPivot() const { return m_xPivot; }
    Tolva_Vector_3 const& GetPivotOffset() const { return m_xPivotOffset; }
    Tolva_Vector_3 const& GetCameraOffset() const { return m_xCameraOffset; }
    Tolva_Vector_3 const& GetCollisionOffset() const { return m_xCollisionOffset; }

    // The yaw of an orientation, atan2(m0.z, m2.z) (0 when both are 0), and
    // a vector turned by it about the vertical.
    static float YawOf(Tolva_Matrix_3x3 const& rxM);
    // The orientation rows of angles (x pitch, y yaw, z roll).
    static Tolva_Matrix_3x3 OrientationFromEuler(Tolva_Euler_3 const& rxE);
    static Tolva_Vector_3 RotateByYaw(Tolva_Vector_3 const& rxV, float fYaw);

protected:
    // The three offsets follow the set's targets by factor k (at once while
    // just begun).
    void BlendOffsetsTowards(PositionData const& rxData, bool bLeft, float fK);
    void BlendOffsetsTo(Tolva_Vector_3 const& rxPivot, Tolva_Vector_3 const& rxOffset,
                        Tolva_Vector_3 const& rxCollision, float fK);
    // The lagged pivot: the target pivot (the actor's position plus the
    // pivot offset turned by its yaw) is followed at fRate a second (at once
    // while just begun); then position = pivot + O (camera offset - pivot
    // offset) and the collision point from the actor's position.
    void FollowLaggedPivot(ZT_ClientEntity_Actor const& rxActor, float fRate, Tolva_Vector_3& rxLaggedPivot,
                           Tolva_Vector_3& rxLaggedOffset);

    Tolva_Vector_3 m_xPivot;
    Tolva_Vector_3 m_xPivotOffset = kxPivotOffset;
    Tolva_Vector_3 m_xCameraOffset = kxCameraOffset;
    Tolva_Vector_3 m_xCollisionOffset = kxCollisionOffset;
    float m_fOffsetBlendRate = kfOffsetBlendRate;
};
