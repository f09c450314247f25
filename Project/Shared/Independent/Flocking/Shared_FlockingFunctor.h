#pragma once
// Shared_FlockingFunctor: one steering behaviour of a flock, run over a range
// of drones each update. Every functor adds to the drones' heading, speed and
// velocity-offset accumulators (Shared_DroneCache). Data names them by class
// hash: Shared_FlockingFunctor::GetClassFactory() creates the seventeen
// steering classes (Shared_FlockingFunctors.h) and
// Shared_Flocking_NeighbourhoodFunctor::GetClassFactory() the two
// neighbourhood classes.
//
//   Shared_FlockingFunctor* pxFunctor = nullptr;
//   if (Shared_FlockingFunctor::GetClassFactory().Create(uClassHash, pxFunctor) && pxFunctor)
//       pxFunctor->Initialise(rxBlueprint, uListParameterHash);
//
// A functor's parameters are named by its list parameter's name, a full
// stop and the parameter's own name ("Flocking2.Weight").
//
// Threads: Execute runs on worker tasks over disjoint drone ranges, so it
// writes only the entries of its range; AdvanceForUpdate runs once per
// flock update on the updating thread before any range.
class Tolva_Blueprint;
struct Shared_DroneCache;
template <class T>
class Tolva_AbstractClassFactory;

class Shared_FlockingFunctor
{
public:
    virtual unsigned int GetClassHash() const = 0;
    // A copy made through the functor factory (null when none could be made).
    virtual Shared_FlockingFunctor* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uClassHash) const { return uClassHash == GetClassHash(); }
    virtual ~Shared_FlockingFunctor() = default;
    virtual void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) = 0;
    virtual void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount,
                         unsigned int uTotal) = 0;
    // Shared state the ranges only read (a timer, a random draw), stepped
    // once per flock update before the ranges run.
    virtual void AdvanceForUpdate(Shared_DroneCache const&) {}

    static Tolva_AbstractClassFactory<Shared_FlockingFunctor>& GetClassFactory();

    // One 32-bit lane of the xxHash32 mix of a and b.
    static unsigned int GetHashToUInt(unsigned int uA, unsigned int uB);
    // lo + (hi - lo) s, s the mix taken as signed times 2^-31 (in [-1, 1)).
    static float GetHashToFloat(unsigned int uA, unsigned int uB, float fLow, float fHigh);
    // The name hash of the functor's own parameter under its list parameter.
    static unsigned int GetParameterHash(unsigned int uPrefixHash, char const* szName);
};
