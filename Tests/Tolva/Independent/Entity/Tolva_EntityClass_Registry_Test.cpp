/*
 * Checks how the entity class registry maps class identifiers to storage slots, keeps the first
 * registration of each, and limits how often a create message is requested for one guid. The
 * registry is static, so the fixture initialises it before each test and shuts it down after, and
 * swaps its millisecond clock for Now, which moves only when a test writes g_uNowMS. Fake
 * factories stand in for real entity classes: MakeServer stamps its template argument on the
 * entity, and the client ones return null, so a message is judged by its result and the request
 * count.
 */
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityClass_RegistryTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tolva_EntityClass_Registry_Test
{
unsigned int g_uNowMS = 0;
unsigned int Now() { return g_uNowMS; }

int g_iCreatedFromUpdate = 0;

// The class comes from the template argument, not from the identifier it is registered under, so
// GetClassID on the result tells which registration made it. The caller owns the entity.
template <unsigned short CLASS>
Tolva_Entity_Server* MakeServer(unsigned int uGuid)
{
    Tolva_Entity_Server* const pxEntity = new Tolva_Entity_Server(uGuid);
    pxEntity->SetClassID(CLASS);
    return pxEntity;
}
Tolva_Entity* NothingFromUpdate(Tolva_Message const*)
{
    ++g_iCreatedFromUpdate;
    return nullptr;
}
Tolva_Entity* NothingFromCreate(Tolva_Message const*) { return nullptr; }

class Tolva_EntityClass_RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_uNowMS = 5000;
        g_iCreatedFromUpdate = 0;
        Tolva_EntityClass_RegistryTestAccess::SetClock(&Now);
        Tolva_EntityClass_Registry::Initialise();
    }
    void TearDown() override
    {
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_EntityClass_RegistryTestAccess::SetClock(nullptr);
    }
};

TEST_F(Tolva_EntityClass_RegistryTest, IndexMappingAndGrowth)
{
    struct Case
    {
        unsigned short usClassID;
        unsigned int uIndex;
        unsigned int uSizeAfterRegistering;
    };
    // The engine identifiers here are their own index and those from 0x8000 follow on from 103, so
    // 0x8010 gives 103 + 16 = 119. Storage starts at 103 slots; registering past the end grows it
    // to the index plus 10, here 129, while 0 and 100 fit already.
    Case const axCases[] = {
        {0, 0, 103}, {100, 100, 103}, {0x8000, 103, 113}, {0x8001, 104, 114}, {103, 103, 113}, {0x8010, 119, 129},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usClassID);
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_EntityClass_Registry::Initialise();
        EXPECT_EQ(Tolva_EntityClass_Registry::ConvertEntityClassToIndex(rxCase.usClassID), rxCase.uIndex);
        // A lookup grows nothing and finds nothing.
        EXPECT_EQ(Tolva_EntityClass_Registry::GetServerRegistration(rxCase.usClassID), nullptr);
        EXPECT_EQ(Tolva_EntityClass_Registry::GetStorageSize(), 103u);
        EXPECT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(rxCase.usClassID, "x", &MakeServer<1>, nullptr));
        EXPECT_EQ(Tolva_EntityClass_Registry::GetStorageSize(), rxCase.uSizeAfterRegistering);
        ASSERT_NE(Tolva_EntityClass_Registry::GetServerRegistration(rxCase.usClassID), nullptr);
        // The client array grew with the server one.
        EXPECT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(rxCase.usClassID, "x", nullptr, nullptr, nullptr, false));
    }
}

// Engine identifiers from 103 share slots with game identifiers from 0x8000:
// neither answers for the other, and the later one is refused.
TEST_F(Tolva_EntityClass_RegistryTest, SharedSlotsAnswerOnlyForTheStoredIdentifier)
{
    struct Case
    {
        unsigned short usFirst;
        unsigned short usSecond;
    };
    // 0x8001 maps to 103 + 1 = 104, the index of engine class 104, and 0x8000 meets 103 likewise.
    // The first pair is tried both ways round, as neither range may have priority.
    Case const axCases[] = {{0x8001, 104}, {104, 0x8001}, {0x8000, 103}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usFirst);
        Tolva_EntityClass_Registry::Reset();
        ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(rxCase.usFirst, "first", &MakeServer<1>, nullptr));
        ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(rxCase.usFirst, "first", nullptr, nullptr, nullptr, false));
        // The slot is occupied, so an index check alone would return the wrong class; the stored
        // identifier has to be compared too.
        EXPECT_EQ(Tolva_EntityClass_Registry::GetServerRegistration(rxCase.usSecond), nullptr);
        EXPECT_EQ(Tolva_EntityClass_Registry::GetClientRegistration(rxCase.usSecond), nullptr);
        EXPECT_EQ(Tolva_EntityClass_Registry::CreateServerEntity(rxCase.usSecond, 5), nullptr);
        char const* szName = nullptr;
        EXPECT_FALSE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(rxCase.usSecond, &szName));
        EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(rxCase.usSecond, "second", &MakeServer<2>, nullptr));
        EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(rxCase.usSecond, "second", nullptr, nullptr, nullptr, false));
        ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(rxCase.usFirst, &szName));
        EXPECT_STREQ(szName, "first");
    }
}

// The first registration stays (a game row made before the engine's wins;
// class 0x8077 is one nobody registers);
// names come from the server registration, else the client one.
TEST_F(Tolva_EntityClass_RegistryTest, RegistrationNeverReplaces)
{
    // The factory stamps 0x8002 rather than 0x8077, so the class read back below proves that the
    // first row's factory ran.
    EXPECT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(0x8077, "game row", &MakeServer<0x8002>, nullptr));
    EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(0x8077, "engine row", &MakeServer<2>, nullptr));
    Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(0x8077, 77);
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_EQ(pxEntity->GetClassID(), 0x8002);
    EXPECT_EQ(pxEntity->GetGuid(), 77u);
    delete pxEntity;

    EXPECT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(0x8078, "client row", nullptr, &NothingFromCreate, nullptr, false));
    struct Case
    {
        unsigned short usClassID;
        char const* szName;
    };
    // 0x8078 has no server row and falls back to its client name. 0xFFFF would map to index 32870,
    // far past the storage, and must be answered as unknown without a read there.
    Case const axCases[] = {{0x8077, "game row"}, {0x8078, "client row"}, {0x8079, nullptr}, {0xFFFF, nullptr}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usClassID);
        char const* szName = nullptr;
        EXPECT_EQ(Tolva_EntityClass_Registry::GetEntityClassificationDescription(rxCase.usClassID, &szName), rxCase.szName != nullptr);
        if (rxCase.szName)
        {
            EXPECT_STREQ(szName, rxCase.szName);
        }
    }
}

// A guid is asked for at most once while it sits in either list; lists live
// one second on the millisecond clock, also across its wrap.
TEST_F(Tolva_EntityClass_RegistryTest, RequestsAreLimitedPerGuidAcrossTheClockWrap)
{
    // The second start wraps 256 ms in and the third after 1 ms, so ages must come from unsigned
    // differences; comparing raw times would fail.
    unsigned int const auStarts[] = {5000u, 0xFFFFFF00u, 0xFFFFFFFFu};
    for (unsigned int const uStart : auStarts)
    {
        SCOPED_TRACE(uStart);
        g_uNowMS = uStart;
        Tolva_EntityClass_Registry::ResetRecentGuidLists();
        int iRequests = 0;
        for (unsigned int u = 0; u < 10; ++u)
        {
            // The last call comes at 891 ms, before any swap. From 0xFFFFFF00 the clock has
            // already wrapped at the fourth call, 297 ms in, where it reads 41.
            g_uNowMS = uStart + u * 99u;
            iRequests += Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(40000) ? 1 : 0;
        }
        EXPECT_EQ(iRequests, 1);
        // Still held by the other list just after one swap; gone after two.
        g_uNowMS = uStart + 1000u;
        EXPECT_FALSE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(40000));
        // The refusal at 1000 ms did not record the guid afresh, otherwise it would still be held
        // here.
        g_uNowMS = uStart + 2000u;
        EXPECT_TRUE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(40000));
    }
}

TEST_F(Tolva_EntityClass_RegistryTest, FullListRequestsEveryTime)
{
    for (unsigned int u = 0; u < Tolva_EntityClass_Registry::RecentGuidList::kuMaxGuids; ++u)
        ASSERT_TRUE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(20000 + u));
    // A guid that finds no room is not recorded, so it is let through each time; the limit is
    // lost, not the request.
    EXPECT_TRUE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(1));
    EXPECT_TRUE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(1));
    EXPECT_FALSE(Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(20000));
}

// Updates (168) for a class made from create messages give one request per
// guid within a second; other messages and unknown classes create nothing.
TEST_F(Tolva_EntityClass_RegistryTest, ClientCreationFromMessages)
{
    // Fakes stand in for the engine's own container class.
    Tolva_EntityClass_Registry::UnregisterAllClasses();
    ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(83, "container", &NothingFromUpdate, &NothingFromCreate, nullptr, true));
    ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(84, "update only", &NothingFromUpdate, nullptr, nullptr, false));
    struct Case
    {
        unsigned short usMsgID;
        unsigned short usClassID;
        bool bResult;
        unsigned int uRequests;
    };
    // Only class 83 has a create factory, which is what allows a request; 84 has just an update
    // factory, which returns null, and 85 is not registered.
    Case const axCases[] = {
        {168, 83, true, 1}, {168, 84, false, 0}, {169, 83, false, 0}, {170, 83, false, 0}, {3, 83, false, 0}, {168, 85, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usMsgID * 1000 + rxCase.usClassID);
        // Every case uses guid 30000 and lasts 750 ms, so a guid kept from an earlier case could
        // suppress the request.
        Tolva_EntityClass_Registry::ResetRecentGuidLists();
        unsigned int const uBefore = Tolva_Entity_System::GetRequestCreateCount();
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usMsgID;
        xMessage.usEntityClassification = rxCase.usClassID;
        xMessage.uEntityGuid = 30000;
        for (int i = 0; i < 5; ++i)
        {
            g_uNowMS += 150;
            // All five calls succeed for class 83, though only the first sends a request: holding
            // one back is not a failure.
            EXPECT_EQ(Tolva_EntityClass_Registry::CreateClientEntityFromMessage(&xMessage), rxCase.bResult);
        }
        EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount() - uBefore, rxCase.uRequests);
        if (rxCase.uRequests)
        {
            EXPECT_EQ(Tolva_Entity_System::GetLastRequestCreateGuid(), 30000u);
        }
    }
}
} // namespace Tolva_EntityClass_Registry_Test
