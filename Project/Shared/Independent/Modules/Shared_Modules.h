#pragma once
// Shared_Modules: the module host of the shared-project layer (statistics,
// flocking, ...), which fans the game's calls out to every module.
// Placeholder until the host is built: its life cycle, console
// registration and level cycle do nothing yet, it registers no entity
// class or static message, and it takes no message.
//
// Threads: main thread only.
class Tolva_Message;
class Tolva_StaticMessageNodeTable;

class Shared_Modules
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void AddConsoleCmdsAndVars() {}
    // The modules' entity classes (first in the game's class registration).
    static void RegisterEntityClasses() {}
    // The modules' static message types (after the game's own).
    static void RegisterStaticMessages(Tolva_StaticMessageNodeTable&) {}
    // The level starts: its base mission hash.
    static void SetCurrentLevel(unsigned int) {}
    static void EndCurrentLevel(bool) {}
    // True when a module took the message.
    static bool MessageHandler(Tolva_Message const*) { return false; }
};
