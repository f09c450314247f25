#pragma once
// Scoring of container physics blocks for the culling pass of the
// container system: the pass forces off the parts whose blocks score
// highest (least visible) until fewer than "Containers.MaxPhysicsBlocks"
// remain. Nothing installs a heuristic by default.
//
// Camera visibility: score = trunc(100 x look-at) + trunc(300 x
// last-rendered) + trunc(200 x near/far), each value in 0..1:
//   look-at      1 behind the camera (dot <= 0), else 1 - dot of the
//                forward vector with the unit direction to the block;
//   last-rendered frames since the block's collection was last drawn / 50;
//   near/far     distance in block radii / 1000.
// A block whose box has no size (radius 0) counts as at the far limit (1)
// rather than dividing by zero.
//
// Threads: the culling pass (main thread, under the system's guard).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Container_PhysicsBlock;

struct Tolva_ContainerInstance_HeuristicScore
{
    unsigned int uEntityGuid = 999;
    unsigned int uUniqueID = 0xFFFFFFFFu;
    unsigned int uScore = 0;
    unsigned char ucForce = 0;
};

class Tolva_ContainerHeuristic_Base
{
public:
    virtual ~Tolva_ContainerHeuristic_Base() = default;
    virtual void BeginScoring() {}
    // False when the block gets no entry.
    virtual bool CalculateScore(unsigned int uEntityGuid, Tolva_Container_PhysicsBlock const& rxBlock, unsigned int& ruScore,
                                bool& rbForceCull) = 0;
    virtual void EndScoring() {}
};

class Tolva_ContainerHeuristic_CurrentCameraVisibility : public Tolva_ContainerHeuristic_Base
{
public:
    void BeginScoring() override;
    bool CalculateScore(unsigned int uEntityGuid, Tolva_Container_PhysicsBlock const& rxBlock, unsigned int& ruScore,
                        bool& rbForceCull) override;

    float CalculateObjectLookAtValue() const;
    float CalculateObjectLastFrameRenderedValue() const;
    float CalculateObjectNearFarValue() const;

    // Scratch of the block being scored (public for the score's parts).
    Tolva_Bounding_Box m_xBox;
    Tolva_Vector_3 m_xCentre;
    float m_fRadius = 0.0f;
    unsigned int m_uLastRenderedFrame = 0;
    Tolva_Vector_3 m_xCameraPosition;
    Tolva_Vector_3 m_xCameraForward{0.0f, 0.0f, 1.0f};

protected:
    // The frame the part's client collection was last drawn on; 0 when not
    // known (client parts keep no such frame yet, so every block reads as
    // long unseen).
    virtual unsigned int FindLastRenderedFrame(unsigned int, unsigned int) const { return 0; }
};
