#pragma once
// Tolva_NX_Network: the console-platform network layer. This platform has no
// socket transport behind it, so it never connects and has no address.
//
// Threads: main thread only.

class Tolva_NX_Network
{
public:
    static bool Initialise() { return false; }
    static bool Connect() { return false; }
    static bool Disconnect() { return false; }
    static bool GetPrimaryIP(unsigned& uAddress) { return false; }
    static void Update() {}
    static void Shutdown() { s_uState = 0; }

    static unsigned GetState() { return s_uState; }

private:
    static inline unsigned s_uState = 0;
};
