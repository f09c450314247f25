#pragma once
// Tolva_Network_Session_System: the table of the 16 game sessions the
// transport has reported. The platform hooks are defined by the platform
// layer.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Network_Session;
struct Tolva_Network_SessionInfo;

class Tolva_Network_Session_System
{
public:
    static constexpr unsigned kuMaxSessions = 16;

    static bool Initialise(bool bLan);
    static void Update() {}
    static void ForceRefresh() {}
    static void Shutdown();

    // Null when not initialised or the index is 16 or more.
    static Tolva_Network_Session* GetSession(unsigned uIndex);
    static bool SetSession(unsigned uIndex, Tolva_Network_SessionInfo const& xInfo);
    static void ClearSession(unsigned uIndex);

    static bool IsLan() { return s_bLan; }
    static unsigned GetNumberOfSessions() { return s_uNumberOfSessions; }
    static void SetNumberOfSessions(unsigned uCount) { s_uNumberOfSessions = uCount < kuMaxSessions ? uCount : kuMaxSessions; }

    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Update();

private:
    static inline Tolva_Network_Session* s_pxSessions = nullptr;
    static inline unsigned s_uNumberOfSessions = 0;
    static inline bool s_bLan = true;
};
