#pragma once
// ZT_FirstPerson_Camera (type 3): the eye-level camera. Its camera offset
// comes from seven stance sets (pivot and collision offsets stay); while the
// actor emerges from cover the eye slides toward the emerge position at 4 a
// second; the field of view is the held item's zoom; the near clip is
// pushed out as far as the space ahead of the lens allows, the more the
// further the view is zoomed, so long sight lines keep depth precision.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"

class ZT_FirstPerson_Camera : public ZT_Game_Camera
{
public:
    enum Set : unsigned int
    {
        SET_CROUCH,
        SET_CROUCH_MOVING,
        SET_PRONE,
        SET_STANDING,
        SET_EMERGE_LEFT,
        SET_EMERGE_RIGHT,
        SET_OVER_LEDGE,
        SET_COUNT,
    };

    static constexpr float kfNearClipReach = 3.0f;
    static constexpr float kfEmergeRate = 4.0f;

    // A near-clip sweep: a box of half-size xHalf from xStart by xMove;
    // bActors: the widened box against actor and externally controlled
    // bodies (group mask 0x0D06, sliding), else against static, dynamic,
    // environment and externally controlled bodies, stopping at the first
    // hit. Answers the distance reached. Tests install a fixture.
    struct NearClipSweep
    {
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xMove;
        Tolva_Vector_3 xHalf;
        int iHandleToIgnore = -1;
        bool bActors = false;
    };
    typedef float (*NearClipSweepFn)(NearClipSweep const& rxSweep);
    static float DefaultNearClipSweep(NearClipSweep const& rxSweep);
    static void SetNearClipSweep(NearClipSweepFn pfnSweep) { s_pfnNearClipSweep = pfnSweep ? pfnSweep : &DefaultNearClipSweep; }
    // Puts the built sweep back.
    static void Test_Reset() { s_pfnNearClipSweep = &DefaultNearClipSweep; }

    ZT_FirstPerson_Camera() { m_eType = CAMERA_FIRSTPERSON; }

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Reset() override;
    void GetState(ZT_Camera_State& rxOut) const override;
    void RestoreState(ZT_Camera_State const& rxState) override;
    bool BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor) override;
    void GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const override;
    void UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateCameraNearClip(ZT_ClientEntity_Actor const& rxActor) override;
    void UpdateAudioListenerPosition(ZT_ClientEntity_Actor const&) override;

    // The set the actor's state selects.
    Set ChooseSet(ZT_ClientEntity_Actor const& rxActor) const;
    // The near clip for a reach d (already clamped to [0.1, 3]) at a zoom
    // in degrees.
    static float NearClipFor(float fReach, float fZoomDegrees);

    PositionData const& GetSet(Set eSet) const { return m_axSets[eSet]; }
    float GetEmergeWeight() const { return m_fEmergeWeight; }
    Tolva_Vector_3 const& GetEmergePosition() const { return m_xEmergePosition; }

private:
    // Near-clip box tuning: half sizes by default and while scoped looking
    // down, and the downward pitch that counts as looking down.
    static inline float s_fBBNearClipSafety_HalfWidthDefault = 0.03f;
    static inline float s_fBBNearClipSafety_HalfHeightDefault = 0.03f;
    static inline float s_fBBNearClipSafety_HalfDepthDefault = 0.03f;
    static inline float s_fBBNearClipSafety_HalfWidthScopeDown = 0.05f;
    static inline float s_fBBNearClipSafety_HalfHeightScopeDown = 0.05f;
    static inline float s_fBBNearClipSafety_HalfDepthScopeDown = 0.05f;
    static inline float s_fMinCameraDownwardsPitchForScopeBBTest = 0.06f;
    static inline NearClipSweepFn s_pfnNearClipSweep = &DefaultNearClipSweep;

    bool ReadEmergePosition(ZT_ClientEntity_Actor const& rxActor);

    PositionData m_axSets[SET_COUNT];
    Tolva_Vector_3 m_xEmergePosition;
    float m_fEmergeWeight = 0.0f;
};
