#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"

#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_startpoint_test
{
using Server = Tolva_ServerEntity_StartPoint;
using Client = Tolva_ClientEntity_StartPoint;
using Tolva_ObjectiveTestSupport::Bytes;

// A start point record of version 0 or 1 with the legacy flag.
Bytes LegacyRecord(int iVersion, unsigned int uFlag)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    xOut << iVersion;
    if (iVersion >= 1)
        xOut << 2u << 0x11u << 0x22u << 0 << 0;   // server record version 2: blueprint, active word 0, no events
    xOut << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Matrix_3x3() << uFlag;
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}
} // namespace tolva_startpoint_test

using Tolva_StartPointTest = Tolva_ObjectiveTestSupport::Fixture;

// The index counts only active start points, in list order.
TEST_F(Tolva_StartPointTest, IndexCountsActiveStartPoints)
{
    using namespace tolva_startpoint_test;
    std::vector<Server*> xStarts;
    for (unsigned int uGuid : {100u, 101u, 102u})
        xStarts.push_back(static_cast<Server*>(Server::Create(uGuid)));
    // The table's own order decides which is first.
    std::vector<Server*> xOrder;
    for (Tolva_EntityHashTable_ConstIt<Server> xIt(Server::s_xList, true); xIt.GetCurrent(); xIt.Next())
        xOrder.push_back(xIt.GetCurrent());
    ASSERT_EQ(3u, xOrder.size());
    xOrder[0]->SetEntityActive(false);
    for (size_t i = 1; i < 3; ++i)
        xOrder[i]->SetEntityActive(true);
    EXPECT_EQ(xOrder[1], Tolva_Environment::GetStartPointEntity<Server>(0));
    EXPECT_EQ(xOrder[2], Tolva_Environment::GetStartPointEntity<Server>(1));
    EXPECT_EQ(nullptr, Tolva_Environment::GetStartPointEntity<Server>(2));
    EXPECT_EQ(nullptr, Tolva_Environment::GetStartPointEntity<Client>(0));
    EXPECT_FALSE(xStarts[0]->IsOnUpdateableList());
    for (Server* pxStart : xStarts)
        delete pxStart;
}

// Versions 0 and 1 carry the legacy active flag: set, the entity becomes
// active and reports its status afresh; the client half keeps the
// blueprint of the skipped server record.
TEST_F(Tolva_StartPointTest, LegacyActiveFlag)
{
    using namespace tolva_startpoint_test;
    struct Case
    {
        int iVersion;
        unsigned int uFlag;
    };
    for (Case const& rxCase : {Case{0, 0}, Case{0, 5}, Case{1, 0}, Case{1, 1}})
    {
        SCOPED_TRACE(rxCase.iVersion * 10 + static_cast<int>(rxCase.uFlag));
        Bytes const xBytes = LegacyRecord(rxCase.iVersion, rxCase.uFlag);
        Server xStart(Server::kusClassID, 100);
        xStart.SetEntityActive(false);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xStart, xBytes, &uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        EXPECT_FLOAT_EQ(2.0f, xStart.GetPosition().y);
        bool const bSet = rxCase.uFlag != 0;
        // Version 1's server record stores the status itself (inactive here).
        EXPECT_EQ(bSet ? Tolva_Entity::kStatusActive : 0, xStart.GetStatus() & Tolva_Entity::kStatusActive);
        EXPECT_EQ(!bSet && rxCase.iVersion == 0, xStart.IsStatusInitialised());
        Client xClient(Client::kusClassID, 101);
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xClient, xBytes));
        EXPECT_FLOAT_EQ(3.0f, xClient.GetPosition().z);
        EXPECT_EQ(rxCase.iVersion >= 1 ? 0x11u : 0u, xClient.GetBlueprintHash());
    }
}

// The newest records round trip; a newer or negative version ends the
// record (after the server record for the newer one).
TEST_F(Tolva_StartPointTest, RecordsRoundTripAndNewerVersionsStop)
{
    using namespace tolva_startpoint_test;
    Server xStart(Server::kusClassID, 100);
    xStart.SetPlacement(Tolva_Vector_3(4.0f, 5.0f, 6.0f), Tolva_Matrix_3x3());
    Bytes const xNewest = Tolva_ObjectiveTestSupport::Written(xStart);
    Server xCopy(Server::kusClassID, 101);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    EXPECT_EQ(xNewest, Tolva_ObjectiveTestSupport::Written(xCopy));

    Tolva_ServerEntity_ProfilePoint xProfile(Tolva_ServerEntity_ProfilePoint::kusClassID, 102);
    xProfile.Set(Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Matrix_3x3(), 1, "Overlook");
    Bytes const xProfileBytes = Tolva_ObjectiveTestSupport::Written(xProfile);
    Tolva_ServerEntity_ProfilePoint xProfileCopy(Tolva_ServerEntity_ProfilePoint::kusClassID, 103);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xProfileCopy, xProfileBytes));
    EXPECT_STREQ("Overlook", xProfileCopy.GetName().c_str());
    EXPECT_STREQ("Advanced", xProfileCopy.GetModeName());
    EXPECT_EQ(xProfileBytes, Tolva_ObjectiveTestSupport::Written(xProfileCopy));

    for (int iVersion : {3, -1})
    {
        SCOPED_TRACE(iVersion);
        Bytes xOther = xNewest;
        xOther[0] = static_cast<unsigned char>(iVersion);
        xOther[1] = xOther[2] = xOther[3] = iVersion < 0 ? 0xFF : 0;
        Server xOld(Server::kusClassID, 104);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xOld, xOther, &uUsed));
        EXPECT_EQ(iVersion < 0 ? 4u : xNewest.size() - 48u, uUsed);
        EXPECT_FLOAT_EQ(0.0f, xOld.GetPosition().x);
    }
    for (size_t uCut : {size_t(10), xNewest.size() - 1})
    {
        Server xCut(Server::kusClassID, 105);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xCut, Bytes(xNewest.begin(), xNewest.begin() + static_cast<long>(uCut))));
    }
}

// A profile point of version 1 has no mode or name but the legacy active
// flag; version 0 not even the server record.
TEST_F(Tolva_StartPointTest, ProfilePointOldVersions)
{
    using namespace tolva_startpoint_test;
    using Profile = Tolva_ServerEntity_ProfilePoint;
    for (int iVersion : {0, 1})
    {
        SCOPED_TRACE(iVersion);
        Bytes const xBytes = LegacyRecord(iVersion, 1);
        Profile xPoint(Profile::kusClassID, 110);
        xPoint.SetEntityActive(false);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xPoint, xBytes, &uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        EXPECT_FLOAT_EQ(3.0f, xPoint.GetPosition().z);
        EXPECT_EQ(0u, xPoint.GetMode());
        EXPECT_STREQ("Standard", xPoint.GetModeName());
        EXPECT_STREQ("", xPoint.GetName().c_str());
        EXPECT_EQ(Tolva_Entity::kStatusActive, xPoint.GetStatus() & Tolva_Entity::kStatusActive);
        EXPECT_FALSE(xPoint.IsStatusInitialised());
    }
}
