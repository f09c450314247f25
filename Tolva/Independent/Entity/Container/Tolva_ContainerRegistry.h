#pragma once
// Tolva_ContainerRegistry: container classes by class hash.
//
//   Tolva_ContainerRegistry::RegisterClass(Tolva_GetHashID("Crate"), []() -> Tolva_Container* { return new Crate; });
//
// Threads: main thread only.
class Tolva_Container;

class Tolva_ContainerRegistry
{
public:
    typedef Tolva_Container* (*Factory)();
    // A later registration of the same hash replaces the factory.
    static void RegisterClass(unsigned int uClassHash, Factory pfnCreate);
    static void UnregisterAllClasses();
    // A new container of the registered class with its class hash set; null
    // for an unregistered hash or when the factory fails.
    static Tolva_Container* CreateTolvaClass(unsigned int uClassHash);
};
