#pragma once
// Tolva_Mobile_Networking: which kind of network connection the device has,
// and listeners told when it changes (the cloud mirror and the on-demand
// content manager ask before they transfer data).
//
//   Tolva_Mobile_Networking::RegisterOnConnectionChangedCallback(&OnChanged);
//   if (Tolva_Mobile_Networking::GetConnectionType() == Tolva_Mobile_Networking::CONNECTION_MOBILE) ...
//
// Threads: main thread; Platform_GetConnectionType from any thread (one word read whole).

#include <vector>

class Tolva_Mobile_Networking
{
public:
    enum ConnectionType : unsigned
    {
        CONNECTION_NONE = 0,
        CONNECTION_WIFI = 1,
        CONNECTION_MOBILE = 2,
        CONNECTION_OTHER = 3,
    };
    typedef void (*OnConnectionChanged)(ConnectionType type);

    // Asks the platform; the answer becomes the current type.
    static ConnectionType GetConnectionType();
    static ConnectionType GetCurrentType() { return s_eCurrentType; }
    // Adds a callback (null or already registered: nothing).
    static void RegisterOnConnectionChangedCallback(OnConnectionChanged callback);
    // A new type (3 or less, different from the current one) is stored and
    // every callback is called with it, in registration order.
    static void OnConnectivityChanged(unsigned type);
    // "MobileNetworking.IsConnected".
    static void AddConsoleCmdsAndVars();
    // Forgets the type and the callbacks.
    static void Reset();

    // Defined by the platform layer.
    static ConnectionType Platform_GetConnectionType();

private:
    static ConnectionType s_eCurrentType;
    static std::vector<OnConnectionChanged> s_xOnConnnectionChangedCallbacks;
};
