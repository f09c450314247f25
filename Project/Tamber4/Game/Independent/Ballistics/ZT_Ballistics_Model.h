#pragma once
// ZT_Ballistics_Model: turns one fired bullet into a path of at most 32
// nodes: the muzzle, every impact, ricochet and penetration exit, and the
// end of the flight. The flight is cut into straight segments, each one
// line-of-sight ray along the segment's average velocity, with wind and
// gravity changing the velocity between segments. Where a segment meets a
// surface, the surface's resistance record decides between stopping,
// ricocheting and penetrating, and power and speed are reduced. A node
// handler hears every node as it is made.
//
//   ZT_Ballistics_Model xShot;
//   if (xShot.InitShot(&xHandler, uFirer, xDirection, xMuzzle, xMuzzle,
//                      true, true, false, true, false,      // full, segmented, wind, ricochets, detailed
//                      900.0f, 500.0f, 100.0f, nullptr, -9.8f, 1.0f, 5.0f, 32))
//       xShot.ModelShot();
//   for (unsigned int i = 0; i < xShot.GetNodeCount(); ++i) ...xShot.GetNode(i)...
//
// Switches: bit 0 full simulation (segments capped by the remaining range,
// exits, ricochets, flight times, the last-point rule); without it the path
// is the muzzle and one more node. Bit 1 segmented flight (range / node
// limit per segment) with gravity when the game settings and difficulty
// allow bullet drop (the gravity argument is an acceleration along the
// world's up, so a negative one pulls the bullet down, towards +y; a
// segment that meets nothing hands the velocity at its end on to the next).
// Bit 2 wind (when the settings enable it). Bit 3 ricochets, bit 4 detailed
// entity tests with motion compensation (both only with bit 0).
//
// Limits: node limit 1 to 32 (InitShot clamps); a range or muzzle speed of
// 0 or less gives the muzzle node only; a flight whose power reaches 0 ends
// at that node; speed never drops below 100 after a reduction. InitShot
// refuses a non-finite direction or origin (console line; the model then
// models nothing).
//
// Threads: main thread (inside the firing item's update); it shares the
// engine's random generator and line-of-sight services with the frame.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"

template <class T>
class Tolva_Graph;
class ZT_Ballistics_NodeHandler;

class ZT_Ballistics_Model
{
public:
    static constexpr unsigned int kuMaxNodes = ZT_Ballistics_PathNode::kuMaxNodes;
    static constexpr unsigned int kuNoGuid = ZT_Ballistics_PathNode::kuNoGuid;
    static constexpr float kfMinimumSpeed = 100.0f;
    static constexpr float kfExitStep = 0.001f;

    enum SWITCHES : unsigned char
    {
        SWITCH_FULL_SIMULATION = 1u << 0,
        SWITCH_SEGMENTED = 1u << 1,
        SWITCH_WIND = 1u << 2,
        SWITCH_RICOCHETS = 1u << 3,
        SWITCH_DETAILED = 1u << 4,
    };

    ZT_Ballistics_Model();

    bool InitShot(ZT_Ballistics_NodeHandler* pxHandler, unsigned int uFirerGuid, Tolva_Vector_3 const& rxDirection,
                  Tolva_Vector_3 const& rxShotOrigin, Tolva_Vector_3 const& rxPathOrigin, bool bFullSimulation,
                  bool bSegmented, bool bWind, bool bRicochets, bool bDetailed, float fMuzzleSpeed, float fRange,
                  float fInitialPower, Tolva_Graph<float> const* pxPowerCurve, float fGravity, float fWindFactor,
                  float fRicochetMinimumDistance, unsigned char ucNodeLimit);
    void ModelShot();
    // What firearms call: models the shot exactly as ModelShot.
    void ModelCorrectedShot() { ModelShot(); }
    // Moves both origins to the first thing a ray from the view point to the
    // path origin hits (a muzzle behind an obstacle the eye is not behind).
    void CorrectShotVectors(Tolva_Vector_3 const& rxViewPoint);
    static void AddConsoleCmdsAndVars() {}

    unsigned int GetNodeCount() const { return m_ucCurrentNode; }
    ZT_Ballistics_PathNode const& GetNode(unsigned int uIndex) const { return m_axNodes[uIndex < kuMaxNodes ? uIndex : 0]; }
    unsigned char GetNodeLimit() const { return m_ucNodeLimit; }
    unsigned char GetSwitches() const { return m_ucSwitches; }
    unsigned int GetFirerGuid() const { return m_uFirerGuid; }
    Tolva_Vector_3 const& GetShotOrigin() const { return m_xShotOrigin; }
    Tolva_Vector_3 const& GetPathOrigin() const { return m_xPathOrigin; }
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }
    float GetRange() const { return m_fRange; }
    float GetMuzzleSpeed() const { return m_fMuzzleSpeed; }
    float GetGravity() const { return m_fGravity; }

    // Shots modelled and nodes produced since start-up (the per-second line).
    static unsigned int GetShotsModelled();
    static unsigned int GetNodesProduced();

private:
    struct ZT_ModelWorkingValues;
    bool Has(unsigned char ucSwitch) const { return (m_ucSwitches & ucSwitch) != 0; }
    void FindImpact(ZT_ModelWorkingValues& rxWork);
    void MoveToImpact(ZT_ModelWorkingValues& rxWork);
    void FillImpactNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode);
    bool RicochetTest(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxNode);
    void Ricochet(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode);
    void DeflectAndReduce(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode);
    void HandleNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode& rxNode);
    bool GenerateExit(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact,
                      ZT_Ballistics_PathNode& rxExit);
    struct ExitGeometry;
    bool ProbeExit(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact, ExitGeometry& rxOut);
    void FillExitNode(ZT_ModelWorkingValues& rxWork, ZT_Ballistics_PathNode const& rxImpact, ExitGeometry const& rxGeometry,
                      ZT_Ballistics_PathNode& rxExit) const;

    ZT_Ballistics_NodeHandler* m_pxNodeHandler = nullptr;
    unsigned int m_uFirerGuid = kuNoGuid;
    Tolva_Vector_3 m_xDirection;
    Tolva_Vector_3 m_xShotOrigin;
    Tolva_Vector_3 m_xPathOrigin;
    float m_fMuzzleSpeed = 0.0f;
    float m_fRange = 0.0f;
    float m_fInitialPower = 0.0f;
    Tolva_Graph<float> const* m_pxPowerCurve = nullptr;
    float m_fGravity = 0.0f;
    float m_fWindFactor = 0.0f;
    unsigned char m_ucNodeLimit = kuMaxNodes;
    float m_fRicochetMinimumDistance = 0.0f;
    unsigned char m_ucSwitches = 0;
    bool m_bRefused = false;
    ZT_Ballistics_PathNode m_axNodes[kuMaxNodes];
    unsigned char m_ucCurrentNode = 0;
};
