// The world report's gamescene lines: one when the first actor takes a
// node, one when the last has left and every node has been played, and
// never again in the run.
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt_worldreport_test
{
class ZT_WorldReportGamescene : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_WorldReport::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_WorldReport::Test_Reset();
    }

    // The gamescene lines printed since the last call.
    static std::vector<std::wstring> Step()
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_WorldReport::ReportGamescene();
        std::vector<std::wstring> axLines;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.rfind(L"Gamescene ", 0) == 0)
                axLines.push_back(rxLine);
        return axLines;
    }
};

TEST_F(ZT_WorldReportGamescene, StartsAtTheFirstActorAndEndsOnceEveryNodeHasBeenPlayedAndLeft)
{
    Tolva_ServerNode_GS2Node xFirst(Tolva_ServerNode_GS2Node::kusClassID, 7100u);
    Tolva_ServerNode_GS2Node xSecond(Tolva_ServerNode_GS2Node::kusClassID, 7101u);
    // A node without a tree has no scene: the end does not wait for it.
    Tolva_ServerNode_GS2Node xSceneless(Tolva_ServerNode_GS2Node::kusClassID, 7099u);
    xFirst.SetTreeHash(1u);
    xSecond.SetTreeHash(2u);
    EXPECT_TRUE(Step().empty()) << "nobody at a node yet";
    // The second node's actor arrives first: the line names it.
    xSecond.EnterNode(7004u);
    EXPECT_EQ(Step(), std::vector<std::wstring>{L"Gamescene started: actor 7004 at node 7101"});
    // It leaves before the other actor arrives: the first node has not been
    // played, so the scene goes on.
    xSecond.ExitNode(7004u, false);
    EXPECT_TRUE(Step().empty());
    xFirst.EnterNode(7000u);
    EXPECT_TRUE(Step().empty()) << "started once";
    xFirst.ExitNode(7000u, false);
    EXPECT_EQ(Step(), std::vector<std::wstring>{L"Gamescene ended: 2 actors at 2 nodes"});
    // A later use of a node is not a second gamescene of the run.
    xFirst.EnterNode(7000u);
    EXPECT_TRUE(Step().empty());
    xFirst.ExitNode(7000u, false);
    EXPECT_TRUE(Step().empty());
}

TEST_F(ZT_WorldReportGamescene, ActorsArrivingTogetherAreNamedByTheLowestNodeGuid)
{
    // Nodes walked in the table's slot order: the line must still name the
    // node of the lowest guid, whatever order the table keeps them in.
    constexpr unsigned int kuNodes = 9;
    std::vector<std::unique_ptr<Tolva_ServerNode_GS2Node>> axNodes;
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        axNodes.push_back(std::make_unique<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, 7300u - 37u * u));
        axNodes.back()->SetTreeHash(1u);
    }
    for (unsigned int u = 0; u < kuNodes; ++u)
        axNodes[u]->EnterNode(7500u + u);
    // 7300 - 37 * 8 = 7004 is the lowest guid; its actor is 7508.
    EXPECT_EQ(Step(), std::vector<std::wstring>{L"Gamescene started: actor 7508 at node 7004"});
    for (unsigned int u = 0; u < kuNodes; ++u)
        axNodes[u]->ExitNode(7500u + u, false);
    EXPECT_EQ(Step(), std::vector<std::wstring>{L"Gamescene ended: 9 actors at 9 nodes"});
}

TEST_F(ZT_WorldReportGamescene, ALevelWithoutGamesceneNodesPrintsNothing)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step().empty());
}
} // namespace zt_worldreport_test

namespace zt_worldreport_test
{
// The hands test aid refuses what it cannot do with a console line: a verb
// it does not know, a fire or swap without its number, a character without
// equipment (nothing of that guid in this world).
class ZT_WorldReportHands : public ZT_WorldReportGamescene
{
};

TEST_F(ZT_WorldReportHands, TheHandsAidRefusesBadLines)
{
    ZT_WorldReport::Initialise();
    struct Case
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {L"Sample.Equip 5501 shoot 5502", L"Sample.Equip: \"5501 shoot 5502\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place"},
        {L"Sample.Equip 5501 fire", L"Sample.Equip: \"5501 fire\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place"},
        {L"Sample.Equip 5501 draw 3", L"Sample.Equip: \"5501 draw 3\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place"},
        {L"Sample.Equip 5501 place 2", L"Sample.Equip: \"5501 place 2\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place"},
        {L"Sample.Equip 5501 aim", L"Sample.Equip: \"5501 aim\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place"},
        {L"Sample.Equip 5501 fire 5502", L"Sample.Equip: character 5501 has no equipment"},
        {L"Sample.Equip 5501 aim 5515", L"Sample.Equip: character 5501 has no equipment"},
        {L"Sample.Equip 5501 throw", L"Sample.Equip: character 5501 has no equipment"},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        bool bResult = true;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxCase.m_wszLine, &bResult));
        EXPECT_FALSE(bResult);
        std::vector<std::wstring> const& rxLines = Tolva_CommandConsole_TestSupport::StoredLines();
        ASSERT_FALSE(rxLines.empty());
        EXPECT_EQ(rxLines.back(), rxCase.m_wszPrinted);
    }
    ZT_WorldReport::Shutdown();
}
// The launch aid (registered with the report) refuses a line that is not a
// guid, a blueprint name and six numbers, and a guid that names no
// character, sending nothing.
TEST_F(ZT_WorldReportHands, TheLaunchAidRefusesBadLines)
{
    ZT_WorldReport::Initialise();
    wchar_t const* const kwszUsage = L"is not <character guid> <blueprint> <x> <y> <z> <vx> <vy> <vz>";
    struct Case
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted; // null: the usage line
    } const axCases[] = {
        {L"Sample.Launch 5503 kit_crate_grenade 1 2 3 4 5", nullptr},
        {L"Sample.Launch 5503 kit_crate_grenade 1 2 x 4 5 6", nullptr},
        {L"Sample.Launch 5503 kit_crate_grenade 1 2 3 4 5 6 7", nullptr},
        {L"Sample.Launch grenade 5503 1 2 3 4 5 6", nullptr},
        {L"Sample.Launch 5503 kit_crate_grenade 1 2 3 4 5 6", L"Sample.Launch: 5503 is not a character"},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        bool bResult = true;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxCase.m_wszLine, &bResult));
        EXPECT_FALSE(bResult);
        std::vector<std::wstring> const& rxLines = Tolva_CommandConsole_TestSupport::StoredLines();
        ASSERT_FALSE(rxLines.empty());
        if (rxCase.m_wszPrinted)
            EXPECT_EQ(rxLines.back(), rxCase.m_wszPrinted);
        else
            EXPECT_NE(rxLines.back().find(kwszUsage), std::wstring::npos) << std::string(rxLines.back().begin(), rxLines.back().end());
    }
    ZT_WorldReport::Shutdown();
}
} // namespace zt_worldreport_test

namespace zt_worldreport_test
{
// The server world's hash follows what the server holds (a server entity
// coming and going, its status) and not the presentation (the camera
// turning), which the whole world hash takes besides.
TEST(ZT_WorldReportServerHash, FollowsTheServerWorldAndNotThePresentation)
{
    uint64_t const uWorld = ZT_WorldReport::HashWorld(), uServer = ZT_WorldReport::HashServerWorld();
    EXPECT_NE(uWorld, uServer);
    EXPECT_EQ(uServer, ZT_WorldReport::HashServerWorld());

    Tolva_Matrix_3x3& rxCamera = Tolva_Camera::GetCameraStorage(0).m_xOrientation;
    Tolva_Matrix_3x3 const xKept = rxCamera;
    rxCamera = Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    EXPECT_NE(uWorld, ZT_WorldReport::HashWorld()) << "the camera is presentation";
    EXPECT_EQ(uServer, ZT_WorldReport::HashServerWorld()) << "the camera is presentation";
    rxCamera = xKept;
    EXPECT_EQ(uWorld, ZT_WorldReport::HashWorld());

    {
        Tolva_ServerNode_GS2Node xNode(Tolva_ServerNode_GS2Node::kusClassID, 7100u);
        uint64_t const uWithNode = ZT_WorldReport::HashServerWorld();
        EXPECT_NE(uServer, uWithNode) << "a server entity more";
        EXPECT_NE(uWorld, ZT_WorldReport::HashWorld()) << "a server entity more";
        xNode.SetEntityActive(!xNode.IsEntityActive());
        EXPECT_NE(uWithNode, ZT_WorldReport::HashServerWorld()) << "its status";
    }
    EXPECT_EQ(uServer, ZT_WorldReport::HashServerWorld()) << "the entity gone";
    EXPECT_EQ(uWorld, ZT_WorldReport::HashWorld()) << "the entity gone";
}
} // namespace zt_worldreport_test

namespace zt_worldreport_test
{
// The particle effects, which no save record carries (a load clears them
// and their owners start them again empty), hash apart from the world: an
// effect more changes the effects' hash and neither the world's nor the
// server world's.
TEST(ZT_WorldReportEffectsHash, TheEffectsHashApartFromTheWorld)
{
    Tolva_Resource_System::Initialise();
    Tolva_PFX_System::Initialise();
    uint64_t const uWorld = ZT_WorldReport::HashWorld(), uServer = ZT_WorldReport::HashServerWorld();
    uint64_t const uEffects = ZT_WorldReport::HashEffects();
    EXPECT_NE(uEffects, uWorld);
    auto* pxTrail = new Tolva_PFX_Trail_Template;
    Tolva_PFX_TrailTemplateStorage::GetResourceSet().AddResource(0xA1u, pxTrail);
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = 0xA1u;
    pxTemplate->m_xSources[0].m_bTrailSource = true;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(0xA2u, pxTemplate);
    unsigned int const uHandle = Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xA2u, nullptr, 0xF, 0, nullptr);
    ASSERT_NE(Tolva_PFX_System::GetEffect(uHandle), nullptr);
    EXPECT_NE(uEffects, ZT_WorldReport::HashEffects()) << "an effect more";
    EXPECT_EQ(uWorld, ZT_WorldReport::HashWorld()) << "no record carries the effects";
    EXPECT_EQ(uServer, ZT_WorldReport::HashServerWorld());
    Tolva_PFX_System::Shutdown();
    Tolva_Resource_System::Shutdown();
    EXPECT_EQ(uEffects, ZT_WorldReport::HashEffects()) << "the effect gone";
}
} // namespace zt_worldreport_test

namespace zt_worldreport_test
{
class ZT_WorldReportBodyHash : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    struct Placed
    {
        unsigned int uOwner;
        Tolva_Vector_3 xVelocity;
    };
    // The server world's hash with the bodies made in the order given (so
    // under handles in that order), each with its owner's guid.
    static uint64_t HashWith(std::vector<Placed> const& raxBodies)
    {
        std::vector<Tolva_Physics_Object*> apxMade;
        for (Placed const& rxBody : raxBodies)
        {
            Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
            pxBody->GetInstance()->SetAssociatedEntityGuid(rxBody.uOwner);
            pxBody->SetLinVelocity(rxBody.xVelocity);
            apxMade.push_back(pxBody);
        }
        uint64_t const uHash = ZT_WorldReport::HashServerWorld();
        for (Tolva_Physics_Object* pxBody : apxMade)
            Tolva_Physics_Object::Destroy(pxBody);
        return uHash;
    }
};

// The bodies hash by their owners and state, not by their handles: a load
// that makes them anew in another order hashes as the run it restored, and
// two owners trading places do not.
TEST_F(ZT_WorldReportBodyHash, BodiesHashByOwnerAndStateNotByHandle)
{
    Tolva_Vector_3 const xHere(1.0f, 2.0f, 3.0f), xThere(-4.0f, 0.5f, 6.0f); // velocities
    uint64_t const uMade = HashWith({{7200, xHere}, {7201, xThere}, {999, xHere}, {999, xThere}});
    EXPECT_EQ(uMade, HashWith({{999, xThere}, {7201, xThere}, {999, xHere}, {7200, xHere}})) << "made in another order";
    EXPECT_NE(uMade, HashWith({{7200, xThere}, {7201, xHere}, {999, xHere}, {999, xThere}})) << "owners traded places";
    EXPECT_NE(uMade, HashWith({{7200, xHere}, {7201, xThere}, {999, xHere}})) << "a body fewer";
}
} // namespace zt_worldreport_test
