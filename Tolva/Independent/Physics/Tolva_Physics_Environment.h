#pragma once
// Tolva_Physics_Environment: the static environment collision mesh's
// queries and an environment's start-position table. Only the line-of-sight
// entry points exist so far; with no environment polygons loaded they find
// nothing.

#include <cstdint>
#include <string>
#include <vector>

class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Vector_3;
struct Tolva_LOS_PolyCrossing;

class Tolva_Physics_Environment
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
    std::vector<StartPosition> m_xStartPositions;
    // The name the environment was created under (empty for the default one).
    std::string m_xName;

    // The nearest polygon the ray hits within the answer's distance; false
    // when none (always, with no polygons loaded).
    static bool FindPolyInLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    // Every polygon the ray crosses, nearest first; answers how many it wrote.
    static unsigned int FindALLPolysInLOSPenetration(const Tolva_LOS_InputData* pxQuery,
                                                     Tolva_LOS_PolyCrossing* pxOut, unsigned int uCapacity);
    // The unit normal (p1 - p0) x (p2 - p0) of polygon polyRef / 2; the zero
    // vector for a degenerate polygon (and with no polygons loaded).
    static void CalculateFaceNormal(unsigned int uPolyRef, Tolva_Vector_3& rxNormal);
    // The face normal, face flags and surface number of a polygon.
    static void GetPolySurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal, uint16_t& ruFaceFlags,
                               unsigned int& ruSurfaceID);
};
