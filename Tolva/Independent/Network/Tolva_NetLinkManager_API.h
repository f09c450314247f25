#pragma once
// Tolva_NetLinkManager_API: the link API object, a backend API that a
// platform's online service supplies to drive the online link. Made through
// Tolva_NetLinkManager::GetClassFactory() by the online API manager; while it
// lives it is Tolva_NetLinkManager::GetInstance(). No class is registered on
// this platform.
//
// Threads: main thread.

#include "Tolva/API/Backend/Tolva_Backend_API.h"

class Tolva_NetLinkManager_API : public Tolva_Backend_API
{
public:
    Tolva_NetLinkManager_API();
    ~Tolva_NetLinkManager_API() override;

    // A copy made through the link manager's factory.
    Tolva_Backend_API* Duplicate() const override;
    bool MatchClassHash(unsigned) const override { return false; }
    bool Initialise() override { return true; }

    virtual void UpdateConnecting() = 0;
    virtual void UpdateDisconnecting() = 0;
    virtual void UpdateConnected() = 0;
    // 0 when the attempt started, else an error.
    virtual unsigned int StartConnection() = 0;
    virtual void StartDisconnection() = 0;
    virtual void AbortConnection() = 0;
    virtual bool IsPromptPending() const = 0;

    // The link manager's factory, by the name the online API manager uses.
    static Tolva_AbstractClassFactory<Tolva_NetLinkManager_API>& GetClassFactory();
};
