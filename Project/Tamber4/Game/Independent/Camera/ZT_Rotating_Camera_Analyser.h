#pragma once
// ZT_Rotating_Camera_Analyser: which stretches of a planned circling sweep
// around an impact point a camera can use. It steps a camera position
// around the centre in 0.05 rad steps (distance and height blend from start
// to end over the sweep), tests a clear line of sight to and from the
// centre and a clear move of a small probe to the next step, and gathers
// the usable steps into ranges, per turning direction. The direction with
// more usable steps is picked (a random draw on a tie); its widest range is
// the answer. Angles are stored as magnitudes in both directions.
//
//   ZT_Rotating_Camera_Analyser::Analyse(xCentre, xOffset, fAngle, 3.0f, 4.0f, 0.0f, 0.0f, uVictim, true, false);
//   if (ZT_Rotating_Camera_Range const* pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange())
//       ...;                                  // read it before Shutdown
//   ZT_Rotating_Camera_Analyser::Shutdown();  // the lists keep adding up until then
//
// A total angle above 2 pi sweeps 2 pi; a total angle that is not a number
// sweeps 0.
//
// Threads: main thread; one analysis at a time.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Physics_MovementQuery;

struct ZT_Rotating_Camera_Range
{
    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    float m_fStartDistance = 0.0f;
    float m_fEndDistance = 0.0f;
    unsigned int m_uClearCount = 1; // 1 plus one per step covered
};

class ZT_Rotating_Camera_Analyser
{
public:
    typedef Tolva_Collection_Vector<ZT_Rotating_Camera_Range*> RangeList;

    static constexpr float kfStep = 0.05f;
    static constexpr float kfProbeHalfSize = 0.08f;
    static constexpr float kfMaxAngle = 6.2831853f;

    static void Analyse(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxOffsetDirection, float fTotalAngle,
                        float fStartDistance, float fEndDistance, float fStartHeight, float fEndHeight,
                        unsigned int uIgnoreGuid, bool bAnalysePositive, bool bAnalyseNegative);
    // The widest range of the picked list (the first of equal widths); null
    // before any analysis or when the picked list is empty.
    static ZT_Rotating_Camera_Range const* GetGreatestValidRange();
    static void Shutdown();

    static float GetEndAngle(RangeList const& rxList);
    static unsigned int GetTotalClearLSInList(RangeList const& rxList);

    static RangeList const& GetPositiveRanges() { return s_xPositiveRotationRangesList; }
    static RangeList const& GetNegativeRanges() { return s_xNegativeRotationRangesList; }
    static RangeList const* GetBestRanges() { return s_pxBestRotationRangesList; }

    // The probe move: answers the distance travelled by the query. The
    // physics world's by default; tests put their own world here.
    typedef Tolva_Vector_3 (*MoveFunction)(Tolva_Physics_MovementQuery const& rxQuery);
    static Tolva_Vector_3 DefaultMove(Tolva_Physics_MovementQuery const& rxQuery);
    static inline MoveFunction s_pfnMove = &DefaultMove;

private:
    static void Analyse_Internal(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxOffsetDirection,
                                 float fTotalAngle, float fStartDistance, float fEndDistance, float fStartHeight,
                                 float fEndHeight, unsigned int uIgnoreGuid);
    static void PickBestRotationRangesList();
    static bool DoLOSTest(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                          unsigned int uIgnoreGuid);

    static RangeList s_xPositiveRotationRangesList;
    static RangeList s_xNegativeRotationRangesList;
    static inline RangeList* s_pxBestRotationRangesList = nullptr;
};
