#pragma once
// Tolva_AI_Navigation_System: AI navigation. Holds the level's waypoint graph
// (waypoints, their connections, one weight byte per waypoint and a box tree
// over the waypoints) and the waypointing settings, filled by the level's
// "NAV1" and "WPSG" chunks (Tolva_Chunk_Navigation,
// Tolva_Chunk_WaypointingSettings). Searches over the graph are still to be
// built here.
//
// Waypoint i's connections are s_pxNavConnectionStorage[first .. first +
// count), first being the sum of the counts of waypoints 0 to i - 1; every
// connection's target is below s_usNumWaypoints.
//
// Threads: main thread only (the engine's life cycle and frame steps, and the
// thread that loads archives).
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include <cstdint>

class Tolva_Chunk_Stream;

struct Tolva_AI_NavConnection
{
    uint16_t m_usTarget = 0;  // waypoint index
    uint16_t m_usFlags = 0;   // bit 0 blocked, bit 3 special link
    uint16_t m_usCost100 = 0; // cost x 100, truncated
};

struct Tolva_AI_NavVertex
{
    float m_afPosition[3] = {};
    Tolva_AI_NavConnection* m_pxConnections = nullptr; // the first; null with none
    uint16_t m_usWord = 0;
    uint16_t m_usFlags = 0;
    uint8_t m_ucNumConnections = 0;
    uint8_t m_ucByte = 0;
    uint16_t m_usRadius100 = 0;  // radius x 100, truncated
    float m_fRadiusSquared = 0.0f;
};

class Tolva_AI_Navigation_System
{
public:
    virtual ~Tolva_AI_Navigation_System() = default;

    // Creates the system object when there is none.
    static void Initialise();
    // Drops the waypoint graph and the settings.
    static void Reset();
    // Reset, then destroys the system object.
    static void Shutdown();
    // Frame steps; empty until searches are built.
    static void Update() {}

    // Sections of "NAV1" whose layouts belong to the searches still to be
    // built: false when they cannot be read (the chunk's remaining sections
    // are then passed over).
    virtual bool ReadUDWDataFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ReadWPLDataFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Builds s_xWaypointTree over the waypoints (boxes of position +- radius),
    // every waypoint keeping its index.
    virtual void CreateWaypointTree();

    // Takes over a waypoint graph read from data (arrays from new[]) with
    // its tree (a copy is kept; empty until CreateWaypointTree builds one).
    static void TakeWaypoints(Tolva_AI_NavVertex* pxWaypoints, uint16_t usNumWaypoints, Tolva_AI_NavConnection* pxConnections,
                              unsigned int uNumConnections, unsigned char* pucWeights, Tolva_StaticBVH const& rxTree);

    static inline Tolva_AI_Navigation_System* s_pxThis = nullptr;
    static inline Tolva_AI_NavVertex* s_pxWaypointStorage = nullptr;
    static inline Tolva_AI_NavConnection* s_pxNavConnectionStorage = nullptr;
    static inline unsigned char* s_pucWaypointWeights = nullptr;
    static inline uint16_t s_usNumWaypoints = 0;
    static inline unsigned int s_uNumConnections = 0;
    static inline bool s_bWaypointsValid = false;
    // The largest waypoint radius (from the "WPSG" chunk).
    static inline float s_fMaxWaypointRadius = 0.0f;
    static inline Tolva_StaticBVH s_xWaypointTree;
    // The line-of-fire data (null when the level has none; owned) and the
    // gamescene nodes of each waypoint.
    static inline class Tolva_AI_LOFData* s_pxLOFData = nullptr;
    static inline GS2WaypointData s_xGS2WaypointData;
};
