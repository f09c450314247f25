#pragma once
// ZT_Projectile_Arc: the preview of a throw or launch while the player aims.
// The flight from the launch point is swept in 0.25 s steps (at most 20, so
// at most 5 s) with the projectile's box until it first meets something;
// the curve up to there is kept as 35 to 45 points for a trail effect, and a
// landing marker sits on the surface met. A second pair of effects (the
// "blocked" arc and landing) shows instead while something occupies the
// landing point. The arc fades in (state 1) and out (state 3) over 0.75 s.
//
//   ZT_Projectile_Arc xArc(&rxType.GetLaunch());
//   xArc.SetLaunchParameters(xFrom, xOrientation, xVelocity);
//   xArc.SetFadeState(ZT_Projectile_Arc::FADE_IN, 0.01f);
//   each frame: xArc.Update();
//
// A step whose two ends coincide (no speed, no gravity, no acceleration)
// ends the sweep there: the arc lands nowhere (zero normal) at that time.
//
// What the arc asks of systems built elsewhere (the local player's physics
// handle, the sweep itself, whether an entity occupies the landing point and
// the trail effects' path and alpha) goes through ZT_Projectile_Arc_Neighbours.
//
// Threads: main thread (the update side of the frame, outside the physics
// step). Nothing is allocated per frame.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"


// Installable; the defaults: the local player actor's physics handle, the
// engine's movement query, the landing test over the broad phase (below) and
// no trail path or alpha (the effects take none yet).
//
// The landing test: a body in the box of the radius around the point blocks
// it unless its entity is none, not a live active client entity (or all are
// being destroyed), a client physical object with flag 0x2000 or the player's
// actor, or a client physics prop of health 0 or less (or destroyed); a
// trap's body blocks whatever its flags; otherwise a body with flag 0x0040
// or 0x0200 does not block. The game's containers have their own rules, not
// taken yet: they count as plain bodies.
class ZT_Projectile_Arc_Neighbours
{
public:
    virtual ~ZT_Projectile_Arc_Neighbours() = default;
    virtual int PlayerPhysicsHandle() const;
    virtual Tolva_Physics_MovementQuery_Results Sweep(Tolva_Physics_MovementQuery const& rxQuery) const;
    virtual bool IsLandingBlocked(Tolva_Vector_3 const& rxAt, float fRadius) const;
    // The arc's points and alpha to the effect's trail sources (none for an
    // effect that has run out).
    virtual void SetTrail(unsigned int uHandle, Tolva_Vector_3 const* pxPoints, unsigned int uCount, float fAlpha) const;

    static void Set(ZT_Projectile_Arc_Neighbours const* pxNeighbours);
    static ZT_Projectile_Arc_Neighbours const& Get();
};

class ZT_Projectile_Arc
{
public:
    static constexpr unsigned int kuMaxPoints = 45;
    static constexpr unsigned int kuMinPoints = 35;
    static constexpr float kfStep = 0.25f;
    static constexpr float kfPointSpacing = 0.08f;
    static constexpr float kfMaxDuration = 5.0f;
    static constexpr float kfFadeTime = 0.75f;
    static constexpr unsigned int kuEffectFlags = 0x58F;
    static constexpr unsigned int kuBoxGroups = 0x407;
    enum FadeState : unsigned int
    {
        FADE_HIDDEN = 0,
        FADE_IN = 1,
        FADE_OUT = 3,
    };
    enum Effect : unsigned int
    {
        EFFECT_ARC,
        EFFECT_LANDING,
        EFFECT_BLOCKED_ARC,
        EFFECT_BLOCKED_LANDING,
        kuNumEffects
    };

    explicit ZT_Projectile_Arc(ZT_Projectile_Arc_Data const* pxData);
    virtual ~ZT_Projectile_Arc();
    ZT_Projectile_Arc(ZT_Projectile_Arc const&) = delete;
    ZT_Projectile_Arc& operator=(ZT_Projectile_Arc const&) = delete;

    void SetLaunchParameters(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity);
    void SetFadeState(unsigned int uState, float fAlpha);
    void Update();
    // Sweeps the flight and, unless fading, rebuilds the points and the
    // blocked flag; places the landing markers.
    void UpdateArc(bool bFading);
    // s + v t + t^2 / 2 (a v/|v| + (0, g, 0)); the along term needs a != 0.
    static Tolva_Vector_3 GetArcPosAtTime(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxVelocity, float fTime, float fGravity,
                                          float fAlong);

    // The launch speed along a direction (normalised), its pitch held to
    // [minimum, maximum]: speed x (sin yaw cos pitch, -sin pitch, cos yaw cos
    // pitch). The data's form takes its pitch limits and launch speed.
    static Tolva_Vector_3 AdjustVelocityForArc(Tolva_Vector_3 const& rxDirection, float fMaximum, float fMinimum, float fSpeed);
    static Tolva_Vector_3 AdjustVelocityForArc(Tolva_Vector_3 const& rxDirection, ZT_Projectile_Arc_Data const& rxData);

    unsigned int GetPointCount() const { return m_uPointCount; }
    Tolva_Vector_3 const& GetPoint(unsigned int u) const { return m_axPoints[u < kuMaxPoints ? u : kuMaxPoints - 1]; }
    float GetSweepTime() const { return m_fSweepTime; }
    Tolva_Vector_3 const& GetLandingPosition() const { return m_xLandingPosition; }
    Tolva_Vector_3 const& GetLandingNormal() const { return m_xLandingNormal; }
    bool IsBlocked() const { return m_bBlocked; }
    float GetAlpha() const { return m_fAlpha; }
    unsigned int GetFadeState() const { return m_uFadeState; }
    unsigned int GetEffect(unsigned int uIndex) const { return uIndex < kuNumEffects ? m_auEffects[uIndex] : 0u; }

private:
    bool HasAllEffectHashes() const;
    void CreateAllPFX();
    void RenderArcPFX(bool bShow, unsigned int uHandle);
    void RenderLandingPFX(bool bShow, bool bImmediate, unsigned int uHandle);
    void StopAllPFX();
    void DestroyAllPFX();

    ZT_Projectile_Arc_Data const* m_pxData;
    unsigned int m_auEffects[kuNumEffects] = {};
    Tolva_Vector_3 m_xLaunchPosition;
    Tolva_Matrix_3x3 m_xLaunchOrientation;
    Tolva_Vector_3 m_xLaunchVelocity;
    Tolva_Vector_3 m_axPoints[kuMaxPoints];
    unsigned int m_uPointCount = 0;
    unsigned int m_uFadeState = FADE_HIDDEN;
    float m_fAlpha = 1.0f;
    bool m_bBlocked = false;
    bool m_bPreviousBlocked = false;
    bool m_bPlayerFetched = false;
    int m_iPlayerHandle = -1;
    float m_fSweepTime = 0.0f;
    Tolva_Vector_3 m_xLandingPosition;
    Tolva_Vector_3 m_xLandingNormal;
};
