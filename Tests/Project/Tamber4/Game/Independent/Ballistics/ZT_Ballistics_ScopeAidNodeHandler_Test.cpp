#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_ScopeAidNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_scopeaid_test
{
using Aid = ZT_Ballistics_ScopeAidNodeHandler;

static ZT_Ballistics_PathNode Node(unsigned short usType, float fZ, unsigned int uGuid = 999, unsigned int uSurface = 0)
{
    ZT_Ballistics_PathNode xNode;
    xNode.m_usType = usType;
    xNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ);
    xNode.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xNode.m_uEntityGuid = uGuid;
    xNode.m_uSurfaceTypeHash = uSurface;
    return xNode;
}

static void Feed(Aid& rxAid, std::vector<ZT_Ballistics_PathNode> const& xNodes)
{
    ZT_Ballistics_DetailedLOSTest const xTest;
    for (unsigned int u = 0; u < xNodes.size(); ++u)
        rxAid.HandleNode(xNodes[u], u + 1 == xNodes.size(), u, xNodes[u].m_xPosition, xTest);
}

// Where a path lands: at the first node of interest, at a target plane the
// segment crosses first, or nowhere (the last node is then the end point,
// unless switched off). A plane the path has not reached does not stop it.
TEST(ZT_Ballistics_ScopeAidNodeHandlerTest, Landings)
{
    Aid::Plane const xAt40{Tolva_Vector_3(0.0f, 0.0f, 1.0f), -40.0f};
    Aid::Plane const xBeyond{Tolva_Vector_3(0.0f, 0.0f, 1.0f), -70.0f};
    Aid::Plane const xAlong{Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f};
    struct Case
    {
        char const* m_szName;
        Aid::Plane const* m_pxPlane;
        bool m_bEndOff;
        bool m_bLanded;
        float m_fLandZ;
        bool m_bEnded;
    } const axCases[] = {
        {"wall at 60", nullptr, false, true, 60.0f, false},
        {"plane at 40 first", &xAt40, false, true, 40.0f, false},
        {"plane beyond the wall", &xBeyond, false, true, 60.0f, false},
        {"along the plane", &xAlong, false, true, 50.0f, false}, // the first node past the muzzle lies on it
    };
    for (Case const& rxCase : axCases)
    {
        Aid xAid;
        xAid.SetTargetPlane(rxCase.m_pxPlane);
        xAid.SetEndPointOff(rxCase.m_bEndOff);
        Feed(xAid, {Node(ZT_PATHNODE_MUZZLE, 0.0f), Node(ZT_PATHNODE_END, 50.0f),
                   Node(ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT, 60.0f)});
        EXPECT_EQ(xAid.HasLanded(), rxCase.m_bLanded) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(xAid.GetLandingPoint().z, rxCase.m_fLandZ) << rxCase.m_szName;
        EXPECT_EQ(xAid.HasEnded(), rxCase.m_bEnded) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(xAid.GetAimPoint().z, Aid::kfAimDistance) << rxCase.m_szName;
        EXPECT_TRUE(xAid.IsSettled()) << rxCase.m_szName;
    }
    for (bool bEndOff : {false, true})
    {
        Aid xAid;
        xAid.SetEndPointOff(bEndOff);
        Feed(xAid, {Node(ZT_PATHNODE_MUZZLE, 0.0f), Node(ZT_PATHNODE_END, 50.0f), Node(ZT_PATHNODE_END, 100.0f)});
        EXPECT_FALSE(xAid.HasLanded());
        EXPECT_EQ(xAid.HasEnded(), !bEndOff);
        EXPECT_FLOAT_EQ(xAid.GetEndPoint().z, bEndOff ? 0.0f : 100.0f);
    }
}

// A helmet (an attachment) settles at the body of the same entity behind it;
// another entity's body does not settle it. Initialise clears the results.
TEST(ZT_Ballistics_ScopeAidNodeHandlerTest, AttachmentSettlesAtTheBody)
{
    unsigned int const uBody = Tolva_GetHashID("body");
    Aid xAid;
    Feed(xAid, {Node(ZT_PATHNODE_MUZZLE, 0.0f), Node(ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT, 10.0f, 77u),
               Node(ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY, 10.1f, 78u, uBody)});
    EXPECT_TRUE(xAid.HasLanded());
    EXPECT_TRUE(xAid.IsOnAttachment());
    EXPECT_EQ(xAid.GetEntityGuid(), 77u);
    EXPECT_FALSE(xAid.IsSettled());
    Feed(xAid, {Node(ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY, 10.2f, 77u, uBody)});
    EXPECT_TRUE(xAid.IsSettled());
    EXPECT_FLOAT_EQ(xAid.GetLandingPoint().z, 10.0f);
    xAid.Initialise();
    EXPECT_FALSE(xAid.HasLanded() || xAid.IsSettled() || xAid.IsOnAttachment());
    EXPECT_EQ(xAid.GetEntityGuid(), 999u);
}
} // namespace zt_scopeaid_test
