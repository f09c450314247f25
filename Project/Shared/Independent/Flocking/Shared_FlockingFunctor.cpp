/*
 * Two factories map class hashes to steering and neighbourhood classes; each is built and filled
 * on the first call of its getter and returned by reference afterwards. Duplicate goes through the
 * same factories, so a class has to be registered before its objects can be copied. The remaining
 * methods are pure functions: a hash mix that gives repeatable pseudo-random numbers without
 * stored state, and the derivation of a parameter's name hash from its list entry.
 */
#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctor.h"

#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctors.h"
#include "Project/Shared/Independent/Flocking/Shared_Flocking_NeighbourhoodFunctor.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

#include <bit>
#include <cstdint>

namespace Shared_FlockingFunctor_Local
{
namespace
{
// Ties a concrete class to its base, so that each registration below needs just the factory and
// the class hash.
template <class T>
using Steering = Tolva_AbstractClassFactory_CreationFunctor<T, Shared_FlockingFunctor>;
template <class T>
using Neighbourhood = Tolva_AbstractClassFactory_CreationFunctor<T, Shared_Flocking_NeighbourhoodFunctor>;

// Registers every steering class, in the order data and saves expect.
void RegisterSteering(Tolva_AbstractClassFactory<Shared_FlockingFunctor>& rxFactory)
{
    // Being static, these objects are constructed once and last until the program ends. A new
    // steering class needs a line here before a blueprint can name it.
    static Steering<Shared_FlockingFunctor_FollowPoint> s_xFollowPoint(rxFactory, Shared_FlockingFunctor_FollowPoint::kuClassHash);
    static Steering<Shared_FlockingFunctor_Traffic> s_xTraffic(rxFactory, Shared_FlockingFunctor_Traffic::kuClassHash);
    static Steering<Shared_FlockingFunctor_Bees> s_xBees(rxFactory, Shared_FlockingFunctor_Bees::kuClassHash);
    static Steering<Shared_FlockingFunctor_Cube> s_xCube(rxFactory, Shared_FlockingFunctor_Cube::kuClassHash);
    static Steering<Shared_FlockingFunctor_Alignment> s_xAlignment(rxFactory, Shared_FlockingFunctor_Alignment::kuClassHash);
    static Steering<Shared_FlockingFunctor_AlignmentWithNeighbours> s_xAlignmentN(
        rxFactory, Shared_FlockingFunctor_AlignmentWithNeighbours::kuClassHash);
    static Steering<Shared_FlockingFunctor_Cohesion> s_xCohesion(rxFactory, Shared_FlockingFunctor_Cohesion::kuClassHash);
    static Steering<Shared_FlockingFunctor_CohesionWithNeighbours> s_xCohesionN(
        rxFactory, Shared_FlockingFunctor_CohesionWithNeighbours::kuClassHash);
    static Steering<Shared_FlockingFunctor_Separation> s_xSeparation(rxFactory, Shared_FlockingFunctor_Separation::kuClassHash);
    static Steering<Shared_FlockingFunctor_SeparationWithNeighbours> s_xSeparationN(
        rxFactory, Shared_FlockingFunctor_SeparationWithNeighbours::kuClassHash);
    static Steering<Shared_FlockingFunctor_Turbulence> s_xTurbulence(rxFactory, Shared_FlockingFunctor_Turbulence::kuClassHash);
    static Steering<Shared_FlockingFunctor_Momentum> s_xMomentum(rxFactory, Shared_FlockingFunctor_Momentum::kuClassHash);
    static Steering<Shared_FlockingFunctor_SpeedVariance> s_xSpeedVariance(rxFactory,
                                                                            Shared_FlockingFunctor_SpeedVariance::kuClassHash);
    static Steering<Shared_FlockingFunctor_Dart> s_xDart(rxFactory, Shared_FlockingFunctor_Dart::kuClassHash);
    static Steering<Shared_FlockingFunctor_Swirl> s_xSwirl(rxFactory, Shared_FlockingFunctor_Swirl::kuClassHash);
    static Steering<Shared_FlockingFunctor_MaintainRadius> s_xMaintainRadius(
        rxFactory, Shared_FlockingFunctor_MaintainRadius::kuClassHash);
    static Steering<Shared_FlockingFunctor_Helix> s_xHelix(rxFactory, Shared_FlockingFunctor_Helix::kuClassHash);
}
} // namespace
} // namespace Shared_FlockingFunctor_Local

using namespace Shared_FlockingFunctor_Local;

// The factory is declared before the flag whose initialiser fills it, so it exists when the
// registrations run. The comma expression is there to run RegisterSteering once, as part of
// initialising a static, which the language guarantees happens once even with several threads
// calling.
Tolva_AbstractClassFactory<Shared_FlockingFunctor>& Shared_FlockingFunctor::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Shared_FlockingFunctor> s_xFactory;
    static bool const s_bRegistered = (RegisterSteering(s_xFactory), true);
    (void)s_bRegistered;
    return s_xFactory;
}

// Registers directly through local statics, and hashes the class names here where the steering
// classes supply a ready kuClassHash. The factory comes first because both registrations take it
// by reference.
Tolva_AbstractClassFactory<Shared_Flocking_NeighbourhoodFunctor>& Shared_Flocking_NeighbourhoodFunctor::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Shared_Flocking_NeighbourhoodFunctor> s_xFactory;
    static Neighbourhood<Shared_Flocking_NeighbourhoodFunctor_Shoal> s_xShoal(
        s_xFactory, Tolva_GetHashID(Shared_Flocking_NeighbourhoodFunctor_Shoal::kszClassName));
    static Neighbourhood<Shared_Flocking_NeighbourhoodFunctor_Line> s_xLine(
        s_xFactory, Tolva_GetHashID(Shared_Flocking_NeighbourhoodFunctor_Line::kszClassName));
    return s_xFactory;
}

Shared_FlockingFunctor* Shared_FlockingFunctor::Duplicate() const
{
    // Starts as null so that a copy that could not be made is reported as null.
    Shared_FlockingFunctor* pxCopy = nullptr;
    GetClassFactory().CreateFromPrototype(*this, pxCopy, false);
    return pxCopy;
}

Shared_Flocking_NeighbourhoodFunctor* Shared_Flocking_NeighbourhoodFunctor::Duplicate() const
{
    Shared_Flocking_NeighbourhoodFunctor* pxCopy = nullptr;
    GetClassFactory().CreateFromPrototype(*this, pxCopy, false);
    return pxCopy;
}

// Unsigned arithmetic wraps modulo 2^32, so overflow is well defined and part of the mix. The two
// inputs are not interchangeable: uA is multiplied before uB is added. Drone phases and noise
// offsets derive from this result, so changing a constant or the order of steps changes how
// existing flocks move.
unsigned int Shared_FlockingFunctor::GetHashToUInt(unsigned int uA, unsigned int uB)
{
    std::uint32_t x = uA * 0xC2B2AE3Du + uB + 0x165667B5u;
    x = std::rotl(x, 17);
    x *= 0x27D4EB2Fu;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    x ^= x >> 13;
    x *= 0xC2B2AE3Du;
    x ^= x >> 16;
    return x;
}

// The signed reading puts s on both sides of zero, so results spread around fLow, not between the
// two bounds: with fLow = 2 and fHigh = 4, s = 0.5 gives 3 and s = -0.5 gives 1. Passing 0 and 1
// returns s itself.
float Shared_FlockingFunctor::GetHashToFloat(unsigned int uA, unsigned int uB, float fLow, float fHigh)
{
    const float s = static_cast<float>(static_cast<std::int32_t>(GetHashToUInt(uA, uB))) * (1.0f / 2147483648.0f);
    return fLow + (fHigh - fLow) * s;
}

// Extends the hash of the list name first by the full stop and then by the name, so no joined
// string is built. The prefix must be the hash of the list entry's name, not of the functor class.
unsigned int Shared_FlockingFunctor::GetParameterHash(unsigned int uPrefixHash, char const* szName)
{
    return Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(uPrefixHash, '.'), szName);
}
