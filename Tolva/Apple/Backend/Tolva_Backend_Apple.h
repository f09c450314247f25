#pragma once
// Tolva_Backend_Apple: this platform's online backend. It has nothing to
// start: the game service is reached through the bridge in
// Tolva_Apple_GameCenter.h, and rewards through Tolva_Backend_Rewards_Apple.
//
// Threads: main thread only (the engine's life cycle).
#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/API/Backend/Tolva_Backend_API.h"

class Tolva_Backend_Apple : public Tolva_Backend_API
{
public:
    static constexpr unsigned kuClassHash = Tolva_Backend::kuPlatformBackendHash;
    // Class hash of the network API this platform uses.
    static constexpr unsigned kuNetworkAPIHash = 93039742u;

    unsigned GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned uClassHash) const override { return uClassHash == kuClassHash; }
    bool Initialise() override { return true; }
    unsigned GetNetworkAPI() const override { return kuNetworkAPIHash; }
};
