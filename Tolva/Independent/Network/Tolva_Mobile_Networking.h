#pragma once
// Tolva_Mobile_Networking: which kind of network connection the device has.
// Only the platform's answer exists so far; the front (current type and
// change listeners) is still to be built here.
//
// Threads: any thread; the platform's answer is one word read whole.

class Tolva_Mobile_Networking
{
public:
    enum ConnectionType : unsigned
    {
        CONNECTION_NONE = 0,
        CONNECTION_WIFI = 1,
        CONNECTION_MOBILE = 2,
    };

    // Defined by the platform layer.
    static ConnectionType Platform_GetConnectionType();
};
