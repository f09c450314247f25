#pragma once
// Tolva_Environment_System: the registry of named level environments
// (Tolva_Environment), keyed by the hash of the name, and the current one,
// whose start-position table the level's start-position chunks fill. The
// environment collision mesh itself is Tolva_Physics_Environment's ("PHEN");
// Reset and Shutdown empty it too.
//
//   if (Tolva_Environment* pxEnvironment = Tolva_Environment_System::CreateEnvironment("harbour"))
//       Tolva_Environment_System::s_pxCurrentEnvironment = pxEnvironment;
//
// There is always a current environment between Initialise and Shutdown:
// an unnamed default one stands in until a level names its own, and Reset,
// which destroys every environment, makes a fresh default one current.
//
// Threads: main thread only (the engine's life cycle and frame steps; the
// loader's thread during loads, while the main thread waits).

#include <cstdint>
#include <string>
#include <vector>

// One level environment: its name, its start positions and two values the
// frame step clears.
class Tolva_Environment
{
public:
    // A player start: position, 3 x 3 orientation (rows) and an extra word.
    struct StartPosition
    {
        float m_afPosition[3] = {0.0f, -0.2f, 0.0f};
        float m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        unsigned int m_uExtra = 0;
    };
    // The table holds at most this many entries (indices 0 to kuMaxStartPositions - 1).
    static constexpr unsigned int kuMaxStartPositions = 0x10000;
    // The index-th active start point entity of the class (the server or
    // the client start point), counting only active ones in list order;
    // null when there are fewer. Defined with the start points
    // (Entity/Intangible/Tolva_StartPoint.h).
    template <class T>
    static T* GetStartPointEntity(unsigned int uIndex);

    std::string m_xName;
    std::vector<StartPosition> m_xStartPositions;
    uint8_t m_ucFlag = 0;
    // Per-frame values of the code that fills them; Update sets both to 0.
    uint32_t m_auFrameValues[2] = {0, 0};
};

class Tolva_Environment_System
{
public:
    // Makes the default (unnamed) environment current when there is none.
    static void Initialise();
    // Destroys every environment, empties the environment mesh and makes a
    // fresh default environment current.
    static void Reset();
    // Destroys every environment and empties the environment mesh; no
    // current environment afterwards.
    static void Shutdown();
    // Once a frame: clears the current environment's per-frame values.
    static void Update();

    // A new environment of that name (made current when there is none);
    // null for an empty name or one already present.
    static Tolva_Environment* CreateEnvironment(char const* szName);
    // The environment of that name, made when there is none; null for an
    // empty name.
    static Tolva_Environment* GetEnvironment(char const* szName);
    // Destroys the environment of that name hash; false when there is none.
    // When it was current, there is no current environment afterwards.
    static bool DestroyEnvironment(unsigned int uNameHash);
    static unsigned int GetEnvironmentCount();

    // The environment in use; null before Initialise and after Shutdown.
    static Tolva_Environment* s_pxCurrentEnvironment;
};
