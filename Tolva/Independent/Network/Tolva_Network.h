#pragma once
// Tolva_Network: the network front. Frame steps only; the system itself is still to be built here.

class Tolva_Network
{
public:
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void EndOfFrameUpdate() {}
};
