#pragma once
// Tolva_Physics_JointLimit: the arithmetic the joint rows are set up with,
// shared by two-body constraints, one-body constraints and ragdoll joints.
//
// Angles between joint frames come from an approximation of atan2 that needs
// no trigonometry: for a component pair (y, x) it maps the half plane onto
// 0 ... pi monotonically (0 along +x, pi/2 along y, pi along -x) and fades
// to 0 as the pair shrinks, so that a frame axis that has nearly vanished
// from the plane measured in gives no angle rather than noise:
//
//   float fSwing = Tolva_Physics_JointLimit::ApproximateAngle(a0.Dot(b2), a2.Dot(b2));
//   if (fSwing > fLimit) fError = Tolva_Physics_JointLimit::ShapeError(fSwing - fLimit);
//
// Units: angles and limits in radians; an error is the angle (or distance)
// the row should take back in one step.
//
// Threads: no state of its own; the tuning statics it reads are set at
// start-up, so any thread may call it.
#include <cstdint>

class Tolva_AMatrix3x3;
class Tolva_AVector3;

class Tolva_Physics_JointLimit
{
public:
    // pi / 128: a limit below it is raised to it, so a joint "locked" at 0
    // keeps a cone the approximation can still measure.
    static constexpr float fSMALLEST_LIMIT = 0.024543693f;
    // pi / 4, the approximation's scale, and the gain of its fade.
    static constexpr float fANGLE_SCALE = 0.785398185f;
    static constexpr float fFADE_GAIN = 100.0f;

    // The angle of (y, x) with y taken as |y|, in 0 ... pi, times the fade
    // 100 r^2 / (100 r^2 + 1). The zero pair answers 0.
    static float ApproximateAngle(float fY, float fX);

    // The error of a cone-twist row for an excess angle d > 0:
    // min((d / alpha)^3, d), alpha being the physics system's joint alpha
    // (1.2): small excesses are eased in, large ones taken back whole.
    static float ShapeError(float fExcess);

    // Whether the two swing limits, already raised to fSMALLEST_LIMIT, form
    // one elliptical cone: the limit flags ask for it (both swing limits and
    // the cone bit) and the larger limit is below twice the smaller.
    static bool UsesEllipticalCone(uint32_t uLimitFlags, float fLimit1, float fLimit2);
    // The ragdoll form: no flags, a cone whenever the limits are that close.
    static bool AreLimitsCloseEnoughForCone(float fLimit1, float fLimit2);

    // The limit as the set-up uses it: at least fSMALLEST_LIMIT.
    static float RaiseLimit(float fLimit) { return fLimit > fSMALLEST_LIMIT ? fLimit : fSMALLEST_LIMIT; }

    // 1 / (u . IA u + u . IB u) for the unit axis u; 0 when the sum is 0
    // (a single body passes a null pxInvInertiaB).
    static float EffectiveMass(const Tolva_AVector3& rxAxis, const Tolva_AMatrix3x3& rxInvInertiaA,
                               const Tolva_AMatrix3x3* pxInvInertiaB);

    // The elliptical cone's whole-cone error for swing angles (t1, t2)
    // against limits (l1, l2), with e = t1^2 / l1^2 + t2^2 / l2^2 > 1:
    // sqrt(t1^2 + t2^2) (1 - 1 / sqrt(e)), the part of the swing beyond the
    // ellipse along the swing's own direction.
    static float ConeExcess(float fAngle1, float fAngle2, float fEllipse);
    static float Ellipse(float fAngle1, float fLimit1, float fAngle2, float fLimit2);

    // The rotation from frame T to frame W (B = T^T W, rows being axes) as
    // a quaternion (x, y, z, w), with the largest-diagonal branch when the
    // trace is not positive.
    static void RelativeRotation(const Tolva_AMatrix3x3& rxFixed, const Tolva_AMatrix3x3& rxJoint, float (&afQuat)[4]);
};
