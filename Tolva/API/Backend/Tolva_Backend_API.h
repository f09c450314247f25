#pragma once
// Tolva_Backend_API: one online backend (the platform's services behind the
// engine's online systems). Backends are made through their class factory
// by class hash; Tolva_Backend chooses and owns the one in use.
//
// Threads: as Tolva_Backend, which owns the object.
template <class T>
class Tolva_AbstractClassFactory;

class Tolva_Backend_API
{
public:
    virtual unsigned GetClassHash() const = 0;
    // A copy made through the class factory; null when the class is not registered.
    virtual Tolva_Backend_API* Duplicate() const;
    virtual bool MatchClassHash(unsigned uClassHash) const = 0;
    virtual ~Tolva_Backend_API() = default;
    virtual bool Initialise() = 0;
    virtual void LateInitialise() {}
    virtual void Update() {}
    virtual void Shutdown() {}
    virtual bool IsOverlayActive() const { return false; }
    // Whether only one process may run this backend at a time.
    virtual bool NeedsSingleInstanceLock() const { return false; }
    // Class hash of the network API the backend wants.
    virtual unsigned GetNetworkAPI() const { return 0; }
    virtual void Unused() {}

    static Tolva_AbstractClassFactory<Tolva_Backend_API>& GetClassFactory();
};
