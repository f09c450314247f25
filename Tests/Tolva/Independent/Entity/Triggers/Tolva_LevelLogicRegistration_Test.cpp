// The level-logic classes as the class registry registers them at start-up.
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_levellogicregistration_test
{
// Adds the class registry to the trigger fixture. The base is set up first and torn down last, so
// its receivers exist for as long as the registry is in use.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_EntityClass_Registry::Initialise();
    }
    void TearDown() override
    {
        // Reset, not Shutdown: the fixture's receivers are not the registry's to destroy.
        Tolva_EntityClass_Registry::Reset();
        // Both hooks are static and are set once SetUp is done, so they would stay set for later
        // tests if they were not cleared here.
        Tolva_ServerEntity_ConsoleVar::s_pfnGetCount = nullptr;
        Tolva_ServerEntity_ConsoleVar::s_pfnGetTimes = nullptr;
        // Registering a null handler empties this entry of the shared message table, which would
        // otherwise outlast the fixture.
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, Tolva_ServerEntity_ActionTrigger::kusMsgTriggerAction,
                                             nullptr);
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
};
} // namespace tolva_levellogicregistration_test

using Tolva_LevelLogicRegistrationTest = tolva_levellogicregistration_test::Fixture;

// Looks up each class number, compares the registered name and builds an entity from the number
// alone. The entity must report the same class and have no client entities.
TEST_F(Tolva_LevelLogicRegistrationTest, StartUpRegistersEveryClassUnderItsName)
{
    struct Case
    {
        unsigned short usClassID;
        char const* szName;
    };
    Case const axCases[] = {
        {1, "TolvaEntityClass_TimeTrigger"},    {11, "TolvaEntityClass_SplitterBlock"},  {13, "TolvaEntityClass_CountedTrigger"},
        {36, "TolvaEntityClass_ClockTrigger"},  {38, "TolvaEntityClass_LogicTrigger"},   {42, "TolvaEntityClass_TimelineTrigger"},
        {52, "TolvaEntityClass_ProxyTrigger"},  {97, "TolvaEntityClass_ActionTrigger"},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        char const* szName = nullptr;
        ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(c.usClassID, &szName));
        EXPECT_STREQ(c.szName, szName);
        // The class number is added to 6500 to give each case its own guid: class 97 becomes 6597.
        // The test owns the entity and deletes it before the next case.
        Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(c.usClassID, 6500u + c.usClassID);
        ASSERT_NE(nullptr, pxEntity);
        EXPECT_EQ(c.usClassID, pxEntity->GetClassID());
        EXPECT_TRUE(pxEntity->IsBaseOrDerivativeOf(c.usClassID));
        EXPECT_FALSE(pxEntity->HasClientEntities());
        delete pxEntity;
    }
    EXPECT_NE(nullptr, Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::SERVER, 229));
}

// Saves a counted trigger with counter 7 and has the registry build a second one from those bytes
// under another guid.
TEST_F(Tolva_LevelLogicRegistrationTest, LevelRecordsBuildTheirEntities)
{
    Tolva_ServerEntity_CountedTrigger xWritten(13, 6600u);
    xWritten.SetCounter(7);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xWritten.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(13, 6601u, xIn);
    ASSERT_NE(nullptr, pxEntity);
    // The cast relies on number 13 being the counted trigger's class, as in the list of the test
    // above. Reading 7 shows the record was applied, not just an entity made.
    EXPECT_EQ(7, static_cast<Tolva_ServerEntity_CountedTrigger*>(pxEntity)->GetCounter());
    // The new entity must also be in the server list under its guid, and as the same object.
    EXPECT_EQ(pxEntity, Tolva_Entity_Server::s_xList.FindEntity(6601u, true));
    delete pxEntity;
    // A damaged record builds nothing.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 1);
    // The stream is the record above without its last byte. A null result is not enough: guid 6602
    // must also be absent from the list, so no half-built entity stays behind.
    EXPECT_EQ(nullptr, Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(38, 6602u, xShort));
    EXPECT_EQ(nullptr, Tolva_Entity_Server::s_xList.FindEntity(6602u, false));
}

// Calls the two hooks as a console variable would, through the function pointers, and checks the
// values they hand back.
TEST_F(Tolva_LevelLogicRegistrationTest, CountedAndTimeTriggersShowThemselvesToConsoleVariables)
{
    ASSERT_NE(nullptr, Tolva_ServerEntity_ConsoleVar::s_pfnGetCount);
    ASSERT_NE(nullptr, Tolva_ServerEntity_ConsoleVar::s_pfnGetTimes);
    Tolva_ServerEntity_CountedTrigger xCounted(13, 6700u);
    // A negative count shows that the sign survives the hook. The result starts at 0, so -4 can
    // only have been written by the call.
    xCounted.SetCounter(-4);
    int iCount = 0;
    EXPECT_TRUE(Tolva_ServerEntity_ConsoleVar::s_pfnGetCount(xCounted, iCount));
    EXPECT_EQ(-4, iCount);
    Tolva_ServerEntity_TimeTrigger xTime(1, 6701u);
    // The orders differ: SetTimes takes the period first and then the time remaining, while the
    // hook gives the remaining time first. With 8 and 2.5 a swap would show up.
    xTime.SetTimes(8.0f, 2.5f);
    float fRemaining = 0.0f;
    float fPeriod = 0.0f;
    EXPECT_TRUE(Tolva_ServerEntity_ConsoleVar::s_pfnGetTimes(xTime, fRemaining, fPeriod));
    EXPECT_EQ(2.5f, fRemaining);
    EXPECT_EQ(8.0f, fPeriod);
}
