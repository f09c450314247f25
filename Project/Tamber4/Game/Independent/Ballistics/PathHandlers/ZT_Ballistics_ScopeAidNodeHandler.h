#pragma once
// ZT_Ballistics_ScopeAidNodeHandler: records where a modelled shot would
// land, for the heads-up scope aid. Nothing is fired or damaged; the aid
// runs the player's shot model through this handler and reads the results.
//
//   ZT_Ballistics_ScopeAidNodeHandler xAid;
//   xAid.Initialise();
//   xAid.SetTargetPlane(&xPlane);          // optional: stop at a plane
//   rxFirearm.ModelShot(&xAid, 0.0f);
//   if (xAid.HasLanded()) ...xAid.GetLandingPoint()...
//
// Landing: the first node of interest (anything but the muzzle and segment
// ends), or where a segment crosses the target plane (n·x + c = 0), which
// ever comes first. A landing on an attachment settles at the first later
// node that strikes the same entity's body; any other landing settles at
// once. Without a landing the last node is the end point (unless the end
// point is switched off).
//
// Threads: main thread (inside the scope aid's update).
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"

class ZT_Ballistics_ScopeAidNodeHandler final : public ZT_Ballistics_NodeHandler
{
public:
    static constexpr float kfAimDistance = 1000.0f;
    static constexpr float kfPlaneEpsilon = 1e-6f;
    static constexpr unsigned int kuNoGuid = 999;
    struct Plane
    {
        Tolva_Vector_3 m_xNormal;
        float m_fOffset = 0.0f;
    };

    ZT_Ballistics_ScopeAidNodeHandler() { Initialise(); }
    // Clears the points, flags and landing data (the target plane and the
    // end-point switch stay as they are).
    void Initialise();
    void Reset() { Initialise(); }
    static bool IsNodeOfInterest(ZT_Ballistics_PathNode const& rxNode);
    void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex, Tolva_Vector_3 const& rxPosition,
                    ZT_Ballistics_DetailedLOSTest const& rxTest) override;

    void SetTargetPlane(Plane const* pxPlane) { m_pxTargetPlane = pxPlane; }
    void SetEndPointOff(bool bOff) { m_bEndPointOff = bOff; }

    Tolva_Vector_3 const& GetAimPoint() const { return m_xAimPoint; }
    Tolva_Vector_3 const& GetLandingPoint() const { return m_xLandingPoint; }
    Tolva_Vector_3 const& GetEndPoint() const { return m_xEndPoint; }
    unsigned int GetEntityGuid() const { return m_uEntityGuid; }
    int GetAttachmentIndex() const { return m_iAttachmentIndex; }
    float GetAttachmentResistance() const { return m_fAttachmentResistance; }
    bool HasLanded() const { return m_bLanded; }
    bool HasEnded() const { return m_bEnded; }
    bool IsOnAttachment() const { return m_bOnAttachment; }
    bool IsSettled() const { return m_bSettled; }

private:
    void Land(Tolva_Vector_3 const& rxPoint);

    Tolva_Vector_3 m_xAimPoint;
    Tolva_Vector_3 m_xLandingPoint;
    Tolva_Vector_3 m_xEndPoint;
    Tolva_Vector_3 m_xPreviousDirection;
    unsigned int m_uEntityGuid = kuNoGuid;
    int m_iAttachmentIndex = -1;
    float m_fAttachmentResistance = 0.0f;
    bool m_bLanded = false;
    bool m_bEnded = false;
    bool m_bOnAttachment = false;
    bool m_bEndPointOff = false;
    bool m_bSettled = false;
    Plane const* m_pxTargetPlane = nullptr;
};
