#pragma once
// Tolva_CloudStorage_API: one platform's cloud store for save files, made by
// class hash through its class factory and driven by Tolva_CloudStorage_System.
//
// Threads: main thread.

template <class T>
class Tolva_AbstractClassFactory;

class Tolva_CloudStorage_API
{
public:
    virtual unsigned int GetClassHash() const = 0;
    // Another instance of the same class, made through the factory; null when that fails.
    virtual Tolva_CloudStorage_API* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uClassHash) const { return uClassHash == GetClassHash(); }
    virtual ~Tolva_CloudStorage_API() = default;
    virtual bool Initialise() = 0;
    virtual void Shutdown() = 0;
    virtual void Update() = 0;
    virtual bool Connect() = 0;
    virtual void OnAvailabilityChanged() = 0;
    virtual void OnRegainFocus() = 0;
    virtual bool IsSyncing() const = 0;
    virtual bool IsUploading() const = 0;
    virtual bool IsDownloading() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual void AskUser() = 0;
    virtual bool HasCompletedFirstTimeSync() const = 0;

    static Tolva_AbstractClassFactory<Tolva_CloudStorage_API>& GetClassFactory();
};
