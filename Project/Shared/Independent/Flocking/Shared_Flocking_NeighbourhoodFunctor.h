#pragma once
// Shared_Flocking_NeighbourhoodFunctor: gives each drone up to eight
// neighbours before the steering runs. Shoal takes each drone's eight
// nearest others (recomputed at every allowed update, range by range, so it
// may run in parallel); Line chains every drone to its nearest unvisited one
// from drone 0 (all drones at once, rebuilt only when the flock marks its
// neighbourhood dirty).
//
// Threads: Execute of a functor that can run in parallel writes only its
// range's neighbour lists; Line runs on the updating thread.
class Tolva_Blueprint;
struct Shared_DroneCache;
template <class T>
class Tolva_AbstractClassFactory;

class Shared_Flocking_NeighbourhoodFunctor
{
public:
    virtual unsigned int GetClassHash() const = 0;
    virtual Shared_Flocking_NeighbourhoodFunctor* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uClassHash) const { return uClassHash == GetClassHash(); }
    virtual ~Shared_Flocking_NeighbourhoodFunctor() = default;
    virtual bool CanRunInParallel() const = 0;
    // rbDirty: whether the flock recomputes the neighbourhood next time.
    virtual void Execute(Shared_DroneCache& rxCache, bool& rbDirty, unsigned int uFirst, unsigned int uCount,
                         unsigned int uTotal) = 0;

    static Tolva_AbstractClassFactory<Shared_Flocking_NeighbourhoodFunctor>& GetClassFactory();
};

class Shared_Flocking_NeighbourhoodFunctor_Shoal : public Shared_Flocking_NeighbourhoodFunctor
{
public:
    static constexpr char const* kszClassName = "Shoal";
    unsigned int GetClassHash() const override;
    bool CanRunInParallel() const override { return true; }
    void Execute(Shared_DroneCache& rxCache, bool& rbDirty, unsigned int uFirst, unsigned int uCount,
                 unsigned int uTotal) override;
};

class Shared_Flocking_NeighbourhoodFunctor_Line : public Shared_Flocking_NeighbourhoodFunctor
{
public:
    static constexpr char const* kszClassName = "Line";
    unsigned int GetClassHash() const override;
    bool CanRunInParallel() const override { return false; }
    void Execute(Shared_DroneCache& rxCache, bool& rbDirty, unsigned int uFirst, unsigned int uCount,
                 unsigned int uTotal) override;
};
