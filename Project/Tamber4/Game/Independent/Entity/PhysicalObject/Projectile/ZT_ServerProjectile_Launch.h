#pragma once
// ZT_ServerProjectile_Launch: the numbers a generic projectile is launched
// with: its velocity from a create request, its client-fuse value, its spin
// and its launch direction, and the inverse mass its body is given.
// Threads: any; RandomSpin draws from the generator it is given.
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Tolva_RandomGenerator;
class ZT_GenericProjectileData;
struct ZT_Message_CreateGenericProjectile;

struct ZT_ServerProjectile_Launch
{
    // What a create request launches with.
    struct Arguments
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xVisualStartPosition;
        Tolva_Matrix_3x3 xVisualStartOrientation;
        Tolva_Vector_3 xVelocity;
        float fDamageMultiplier = 1.0f;
        float fClientFuse = 0.0f;
    };
    // The request's poses and velocity (Velocity below), both orientations
    // facing the reverse of their own forward axis when the data asks for
    // reverse alignment (after the velocity is chosen), and the client fuse.
    static Arguments FromRequest(ZT_Message_CreateGenericProjectile const& rxRequest, ZT_GenericProjectileData const& rxData);
    // An actor's throw of its held projectile (0x809E payload: u32, u32
    // projectile guid, position at 8, orientation quaternion at 20, velocity
    // at 36, damage multiplier at 48, client fuse at 52): the pose is both
    // the body's and the visual start; the multiplier is held to 0..1.
    // False, with nothing written, for fewer than kuThrowBytes, a number
    // that is not finite or a quaternion of length 0.
    static constexpr unsigned int kuThrowBytes = 56;
    static bool FromThrow(unsigned char const* pucPayload, unsigned int uSize, Arguments& rxOut);

    // The point, below the centre, at which the launch momentum spins a body.
    static constexpr float kfSpinArm = -0.01f;

    // A requested velocity of exactly zero becomes fLaunchSpeed along the
    // orientation's forward (local +Z) axis; any other is kept.
    static Tolva_Vector_3 Velocity(Tolva_Vector_3 const& xRequested, Tolva_Matrix_3x3 const& xOrientation, float fLaunchSpeed);
    // -1 without a client fuse, else the trigger delay.
    static float ClientFuse(bool bNoClientFuse, float fTriggerDelay) { return bNoClientFuse ? -1.0f : fTriggerDelay; }
    // The unit velocity; zero for a zero velocity (never NaN).
    static Tolva_Vector_3 Direction(Tolva_Vector_3 const& xVelocity) { return xVelocity.GetNormalised(); }
    // 1 / fMass; a mass of 0 or less (or not a number) gives 1.
    static float InverseMass(float fMass) { return fMass > 0.0f ? 1.0f / fMass : 1.0f; }
    // Three draws (x, y, z), each between the smaller and larger of the
    // bounds' components, turned by the orientation facing away from the
    // launch velocity.
    static Tolva_Vector_3 RandomSpin(Tolva_RandomGenerator& rxGenerator, Tolva_Vector_3 const& xMin, Tolva_Vector_3 const& xMax,
                                     Tolva_Vector_3 const& xVelocity);
    // The spin of the launch momentum applied kfSpinArm below the centre:
    // I^-1 (r x v) m, with m = 1 / fInverseMass (1 when that is not positive).
    static Tolva_Vector_3 MomentumSpin(Tolva_Matrix_3x3 const& xInverseInertia, Tolva_Vector_3 const& xVelocity, float fInverseMass);
};
