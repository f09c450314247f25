// The game's entity classes as the registry holds them after start-up, and
// the entity system's questions the game answers.
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ZT_EntityClasses_Test
{
// Filled by RecordConstruction with class identifier and GUID in call order. It sits at namespace
// scope because the construct hook is a plain function pointer and can carry no state of its own;
// SetUp empties it so entries from one test don't reach the next.
std::vector<std::pair<unsigned short, unsigned int>> s_axConstructed;

// Takes the place of building an actor. It returns null, so a test that goes through it receives
// no object to own or delete and must look at s_axConstructed to learn what was asked for.
Tolva_Entity_Server* RecordConstruction(unsigned short usClassID, unsigned int uGuid)
{
    s_axConstructed.emplace_back(usClassID, uGuid);
    return nullptr;
}

class ZT_EntityClassesTest : public ::testing::Test
{
protected:
    // Each test starts from a freshly initialised registry, with actor construction already routed
    // to RecordConstruction before a test body can ask for an entity.
    void SetUp() override
    {
        s_axConstructed.clear();
        ZT_ServerEntity_Actor::SetConstructPlaceholder(&RecordConstruction);
        Tolva_EntityClass_Registry::Initialise();
    }
    // Registry and hook are both static state, so they are put back here; otherwise
    // RecordConstruction would stay installed for whatever tests run later in the same process.
    void TearDown() override
    {
        Tolva_EntityClass_Registry::Reset();
        ZT_ServerEntity_Actor::SetConstructPlaceholder(nullptr);
    }
    // Gives null when the registry doesn't know the identifier. EXPECT_STREQ treats null as
    // different from a real string, so an unregistered class shows up as a failed comparison and
    // not as a crash.
    static char const* Name(unsigned short usClassID)
    {
        char const* szName = nullptr;
        return Tolva_EntityClass_Registry::GetEntityClassificationDescription(usClassID, &szName) ? szName : nullptr;
    }
};

} // namespace ZT_EntityClasses_Test

using namespace ZT_EntityClasses_Test;

TEST_F(ZT_EntityClassesTest, RowsKeepTheirOrderAndEachHalfItsName)
{
    using namespace ZT_EntityClasses;
    // A set folds repeated identifiers together, so its size counts distinct identifiers and not
    // rows: indices 21 and 27 both hold 0x8001 and add one entry between them.
    std::set<unsigned short> xServerIDs;
    for (unsigned int u = 0; u < kuNumServerRows; ++u)
        xServerIDs.insert(GetServerRows()[u].usClassID);
    EXPECT_EQ(73u, xServerIDs.size());   // 0x8001 twice
    // These checks pin rows by index, so inserting or moving a row ahead of them breaks the test.
    // The order matters beyond tidiness: of the two 0x8001 rows, the one at index 21 comes first
    // and is the one that stays registered.
    EXPECT_EQ(0x803C, GetServerRows()[0].usClassID);
    EXPECT_EQ(0x8001, GetServerRows()[21].usClassID);
    EXPECT_EQ(0x8001, GetServerRows()[27].usClassID);
    EXPECT_EQ(0x8046, GetServerRows()[kuNumServerRows - 1].usClassID);
    EXPECT_EQ(0x8023, GetClientRows()[0].usClassID);
    EXPECT_EQ(0x8046, GetClientRows()[kuNumClientRows - 1].usClassID);
    for (unsigned short const usUnused : {0x8004, 0x8006, 0x8008, 0x8011, 0x8013, 0x8015, 0x8022, 0x802A, 0x8035, 0x8036})
        EXPECT_EQ(0u, xServerIDs.count(usUnused)) << std::hex << usUnused;

    // The two halves of a class may carry different names under one identifier, so a case lists
    // both. The comparison is exact: 0x803E differs by a letter between server and client and
    // 0x801F by an underscore, and evening out either pair in the tables fails here.
    struct Case
    {
        unsigned short usClassID;
        char const* szServerName;   // what the registry reports
        char const* szClientName;   // null: no game client half
    };
    Case const axCases[] = {
        {0x803E, "ZT_ENTITYCLASS_OBJECTIVE", "ZT_ENTITYCLASS_OBJETIVE"},
        {0x801F, "ZT_ENTITYCLASS_AMMOMARKER", "ZT_ENTITYCLASS_AMMO_MARKER"},
        {0x802D, "ZT_ServerNode_RoomMarkup", nullptr},
        {0x8002, "ZT_ENTITYCLASS_PLAYER", nullptr},
        {0x800B, "ZT_ENTITYCLASS_GENERICPROJECTILE", "ZT_ENTITYCLASS_GENERICPROJECTILE"},
        {0x0002, "TolvaEntityClass_PhysicalObject", "TolvaEntityClass_PhysicalObject"},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szServerName);
        // The description lookup answers with the server half's name even where the client's
        // differs, so 0x801F gives the spelling without the second underscore. The client's name
        // has to be read from its own registration below.
        EXPECT_STREQ(c.szServerName, Name(c.usClassID));
        Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(c.usClassID);
        if (c.szClientName)
        {
            // Fatal, because the next line reads through the pointer. A failure here leaves the
            // whole test, so later cases aren't run; the trace set above tells which case it was.
            ASSERT_NE(nullptr, pxClient);
            EXPECT_STREQ(c.szClientName, pxClient->szName);
        }
        else
            EXPECT_EQ(nullptr, pxClient);
    }
}

// Every row's class is built: each identifier is served by its row's
// creator (the repeated 0x8001 row aside), each client half by the one
// function its way of creation uses.
TEST_F(ZT_EntityClassesTest, EveryRowIsBuiltAndServesItsIdentifier)
{
    using namespace ZT_EntityClasses;
    // Index 27 isn't skipped. Its lookup by 0x8001 returns what index 21 registered, so the
    // creator comparison holds only while both rows name the same creator.
    for (unsigned int u = 0; u < kuNumServerRows; ++u)
    {
        ServerRow const& rxRow = GetServerRows()[u];
        SCOPED_TRACE(rxRow.szName);
        EXPECT_NE(nullptr, rxRow.pfnCreate);
        Tolva_EntityClass_Registration_Server const* const pxServer = Tolva_EntityClass_Registry::GetServerRegistration(rxRow.usClassID);
        ASSERT_NE(nullptr, pxServer);
        EXPECT_EQ(rxRow.pfnCreate, pxServer->pfnCreate);
    }
    for (unsigned int u = 0; u < kuNumClientRows; ++u)
    {
        ClientRow const& rxRow = GetClientRows()[u];
        SCOPED_TRACE(rxRow.szName);
        Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(rxRow.usClassID);
        ASSERT_NE(nullptr, pxClient);
        // A row keeps a single pfnFromMessage for both message-driven ways of creation, and
        // eCreation decides which registry field it must end up in. A new way of creation needs
        // its own case here, since there is no default to catch it.
        switch (rxRow.eCreation)
        {
        case ClientCreation::CreateMessage:
            EXPECT_NE(nullptr, rxRow.pfnFromMessage);
            EXPECT_EQ(rxRow.pfnFromMessage, pxClient->pfnCreateFromCreateMessage);
            break;
        case ClientCreation::UpdateMessage:
            EXPECT_NE(nullptr, rxRow.pfnFromMessage);
            EXPECT_EQ(rxRow.pfnFromMessage, pxClient->pfnCreateFromUpdateMessage);
            break;
        // Level data rows use a different function member, and only its presence is checked;
        // nothing is compared with the registration beyond its existence.
        case ClientCreation::LevelData:
            EXPECT_NE(nullptr, rxRow.pfnFromLevelData);
            break;
        }
    }
}

TEST_F(ZT_EntityClassesTest, FirstRegistrationWins)
{
    // The pointer is kept across the refused attempts below, so the later checks can show that the
    // same record is still in place with its name unchanged, and not merely one that looks alike.
    Tolva_EntityClass_Registration_Server const* const pxActor = Tolva_EntityClass_Registry::GetServerRegistration(0x8001);
    ASSERT_NE(nullptr, pxActor);
    EXPECT_STREQ("ZT_ENTITYCLASS_ACTOR", pxActor->szName);
    // Index 27 is the second 0x8001 row. Registering it by hand repeats what start-up already met:
    // the identifier is taken, so the call reports false.
    EXPECT_FALSE(ZT_EntityClasses::RegisterServerRow(ZT_EntityClasses::GetServerRows()[27]));
    // A new name and a null creator make no difference; the taken identifier alone is enough for
    // the refusal.
    EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(0x8001, "other", nullptr, nullptr));
    EXPECT_EQ(pxActor, Tolva_EntityClass_Registry::GetServerRegistration(0x8001));
    EXPECT_STREQ("ZT_ENTITYCLASS_ACTOR", pxActor->szName);
    // The engine's own class-2 registration came after the game's and lost.
    EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(2, Tolva_ServerEntity_PhysicalObject::kszClassName,
                                                                       &Tolva_ServerEntity_PhysicalObject::Create, nullptr));
    // The creator's address tells the two classes apart: had the engine's registration replaced
    // the game's, this would be the engine's Create.
    EXPECT_EQ(&ZT_ServerEntity_PhysicalObject::Create, Tolva_EntityClass_Registry::GetServerRegistration(2)->pfnCreate);
}

TEST_F(ZT_EntityClassesTest, ClassesBuildTheirGameObjects)
{
    // Held by a raw pointer and deleted by hand below. The checks in between are non-fatal, so the
    // delete is reached even when one of them fails.
    Tolva_Entity_Server* const pxObject = Tolva_EntityClass_Registry::CreateServerEntity(0x0002, 7100u);
    ASSERT_NE(nullptr, pxObject);
    EXPECT_NE(nullptr, dynamic_cast<ZT_ServerEntity_PhysicalObject*>(pxObject));
    EXPECT_EQ(0x0002, pxObject->GetClassID());
    delete pxObject;
    // The client half of 0x0002 is the game's, made from the create message.
    Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(0x0002);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_EQ(&ZT_ClientEntity_PhysicalObject::Create, pxClient->pfnCreateFromCreateMessage);
    // Only one of the two creation fields is filled for this class. An update message therefore
    // has no function here with which to make the client half.
    EXPECT_EQ(nullptr, pxClient->pfnCreateFromUpdateMessage);

    // Player and actor entities are both built as actors.
    Tolva_EntityClass_Registry::CreateServerEntity(0x8002, 7101u);
    Tolva_EntityClass_Registry::CreateServerEntity(0x8001, 7102u);
    std::vector<std::pair<unsigned short, unsigned int>> const axExpected = {{0x8001, 7101u}, {0x8001, 7102u}};
    // Vector equality also checks length and order, so an extra or missing construction fails as
    // well as a wrong pair.
    EXPECT_EQ(axExpected, s_axConstructed);
    // An identifier no row names builds nothing.
    EXPECT_EQ(nullptr, Tolva_EntityClass_Registry::CreateServerEntity(0x8004, 7103u));
    std::unique_ptr<Tolva_Entity_Server> pxAnchor(Tolva_EntityClass_Registry::CreateServerEntity(0x800E, 7105u));
    EXPECT_NE(nullptr, dynamic_cast<ZT_ServerEntity_AnchorPoint*>(pxAnchor.get()));

    // The game's gamescene markup and tactical nodes replace the engine's
    // classes of the same identifiers.
    struct MarkupRow
    {
        unsigned short usClassID;
        // The target of a dynamic_cast must be known when compiling, so a row can't store the
        // class as data. Each row brings a lambda with the cast in it; having no captures, it
        // converts to this plain function pointer.
        bool (*pfnIsGameClass)(Tolva_Entity_Server*);
    };
    MarkupRow const axMarkup[] = {
        {0x0050, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerNode_GS2Node*>(p) != nullptr; }},
        {0x0051, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerNode_GS2Spline*>(p) != nullptr; }},
        {0x0052, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerNode_GS2Attractor*>(p) != nullptr; }},
        {0x800F, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_TacticalNode*>(p) != nullptr; }},
    };
    for (MarkupRow const& rxRow : axMarkup)
    {
        std::unique_ptr<Tolva_Entity_Server> pxNode(Tolva_EntityClass_Registry::CreateServerEntity(rxRow.usClassID, 7105u));
        ASSERT_NE(nullptr, pxNode) << rxRow.usClassID;
        // A game class built under an engine identifier must still report that identifier, for
        // example 0x0050, and not one of its own.
        EXPECT_EQ(rxRow.usClassID, pxNode->GetClassID());
        EXPECT_TRUE(rxRow.pfnIsGameClass(pxNode.get())) << rxRow.usClassID;
    }
    // The objectives and their markers (an engine identifier) are the game's.
    std::unique_ptr<Tolva_Entity_Server> pxObjective(Tolva_EntityClass_Registry::CreateServerEntity(0x803E, 7107u));
    // A dynamic_cast of a null pointer gives null, so this one check fails both when nothing was
    // built and when the wrong class was.
    EXPECT_NE(nullptr, dynamic_cast<ZT_ServerEntity_Objective*>(pxObjective.get()));
    std::unique_ptr<Tolva_Entity_Server> pxMarker(Tolva_EntityClass_Registry::CreateServerEntity(0x0009, 7108u));
    EXPECT_NE(nullptr, dynamic_cast<ZT_ServerEntity_ObjectiveMarker*>(pxMarker.get()));

    // The loadout slots: the rifle slot is an item slot too.
    for (unsigned short const usClassID : {ZT_ServerEntity_LoadoutItemSlot::kusClassID, ZT_ServerEntity_LoadoutRifleSlot::kusClassID})
    {
        std::unique_ptr<Tolva_Entity_Server> pxSlot(Tolva_EntityClass_Registry::CreateServerEntity(usClassID, 7104u));
        ASSERT_NE(nullptr, pxSlot) << usClassID;
        EXPECT_EQ(usClassID, pxSlot->GetClassID());
        EXPECT_NE(nullptr, dynamic_cast<ZT_ServerEntity_LoadoutItemSlot*>(pxSlot.get()));
        // Compares two truths, so it works in both directions: for the item slot both sides must
        // be false, for the rifle slot both true. An item slot built as a rifle slot would pass
        // the previous check but fail this one.
        EXPECT_EQ(usClassID == ZT_ServerEntity_LoadoutRifleSlot::kusClassID,
                  dynamic_cast<ZT_ServerEntity_LoadoutRifleSlot*>(pxSlot.get()) != nullptr);
    }

    // The team: a server half only.
    std::unique_ptr<Tolva_Entity_Server> pxTeam(Tolva_EntityClass_Registry::CreateServerEntity(ZT_ServerEntity_Team::kusClassID, 7109u));
    // Fatal because the next line calls through pxTeam.
    ASSERT_NE(nullptr, dynamic_cast<ZT_ServerEntity_Team*>(pxTeam.get()));
    EXPECT_FALSE(pxTeam->HasClientEntities());
}

TEST_F(ZT_EntityClassesTest, EngineIdentifiersServedByTheGameClasses)
{
    // The physics props (7) are the game's on both halves: the engine's own
    // registration, coming after the game's, is refused, and the client
    // half comes from the create message, not from the first update.
    std::unique_ptr<Tolva_Entity_Server> const pxProp(Tolva_EntityClass_Registry::CreateServerEntity(0x0007, 7115u));
    ASSERT_NE(nullptr, dynamic_cast<ZT_ServerEntity_PhysicsObject*>(pxProp.get()));
    EXPECT_EQ(0x0007, pxProp->GetClassID());
    // Creating the prop is enough for Find to return it by GUID; the test takes no further step to
    // enter it. The addresses are compared, so a second object with the same GUID wouldn't do.
    EXPECT_EQ(ZT_ServerEntity_PhysicsObject::Find(7115u), pxProp.get());
    EXPECT_FALSE(Tolva_EntityClass_Registry::RegisterEntityClass_Server(0x0007, Tolva_ServerEntity_PhysicsObject::kszClassName,
                                                                       &Tolva_ServerEntity_PhysicsObject::Create, nullptr));
    Tolva_EntityClass_Registration_Server const* const pxServer = Tolva_EntityClass_Registry::GetServerRegistration(0x0007);
    ASSERT_NE(nullptr, pxServer);
    EXPECT_EQ(&ZT_ServerEntity_PhysicsObject::Create, pxServer->pfnCreate);
    // The registration also carries the function for the update message's fields, and it must
    // belong to the same game class as the creator beside it.
    EXPECT_EQ(&ZT_Message_PhysicsObject_ClientUpdate::RegisterFields, pxServer->pfnRegisterFields);
    Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(0x0007);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_EQ(&ZT_ClientEntity_PhysicsObject::Create, pxClient->pfnCreateFromCreateMessage);
    EXPECT_EQ(nullptr, pxClient->pfnCreateFromUpdateMessage);
    // The game's spawning classes serve the engine's spawn identifiers too.
    std::unique_ptr<Tolva_Entity_Server> const pxPoint(Tolva_EntityClass_Registry::CreateServerEntity(0x005A, 7110u));
    std::unique_ptr<Tolva_Entity_Server> const pxController(Tolva_EntityClass_Registry::CreateServerEntity(0x0059, 7111u));
    std::unique_ptr<Tolva_Entity_Server> const pxVehicles(Tolva_EntityClass_Registry::CreateServerEntity(0x802E, 7112u));
    std::unique_ptr<Tolva_Entity_Server> const pxContainer(Tolva_EntityClass_Registry::CreateServerEntity(0x803B, 7113u));
    EXPECT_EQ(ZT_ServerNode_SpawnPoint::GetList().FindEntity(7110u, true), pxPoint.get());
    EXPECT_EQ(ZT_ServerNode_SpawnController::GetList().FindEntity(7111u, true), pxController.get());
    EXPECT_EQ(ZT_ServerNode_VehicleSpawnController::GetList().FindEntity(7112u, true), pxVehicles.get());
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::GetList().FindEntity(7113u, true), pxContainer.get());
    // The game's look-at trigger serves the engine's identifier 35.
    std::unique_ptr<Tolva_Entity_Server> const pxLookAt(Tolva_EntityClass_Registry::CreateServerEntity(0x0023, 7114u));
    EXPECT_EQ(ZT_ServerEntity_LookAtTrigger::GetList().FindEntity(7114u, true), pxLookAt.get());
    ASSERT_NE(nullptr, Tolva_EntityClass_Registry::GetServerRegistration(0x8010));
    // The squad is checked by its registered creator only; no squad is built here.
    EXPECT_EQ(&ZT_ServerEntity_Squad::Create, Tolva_EntityClass_Registry::GetServerRegistration(0x8010)->pfnCreate);
}

TEST(ZT_EntitySystemHooksTest, MessagesDeliveredWithoutAClientEntity)
{
    // Decimal and hexadecimal entries are mixed, and the runs have gaps: 195 and 197 are accepted,
    // 196 is not. Adding a message to the accepted ones means adding it here too.
    std::set<unsigned short> const xAccepted = {3,      4,      8,      26,     29,     30,     151,    152,    153,
                                                195,    197,    199,    200,    205,    0x809E, 0x80AE, 0x80AF, 0x80C0,
                                                0x80C1, 0x80EC, 0x80ED, 0x80FD, 0x8111, 0x8112, 0x8113, 0x8114};
    // The counter is wider than the identifier on purpose: an unsigned short would wrap from
    // 0xFFFF to 0 and the loop would never end. Testing the full range catches identifiers
    // accepted by mistake as well as missing ones.
    for (unsigned int u = 0; u <= 0xFFFF; ++u)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = static_cast<unsigned short>(u);
        EXPECT_EQ(xAccepted.count(xMessage.usMsgID) != 0, Tolva_Entity_System::Project_ClientCreateEntity(&xMessage)) << std::hex << u;
    }
    EXPECT_FALSE(Tolva_Entity_System::Project_ClientCreateEntity(nullptr));
    // 0x80AF is in the accepted set above, yet registering it as an update message for class
    // 0x8001 is still refused; the two questions are answered separately.
    EXPECT_FALSE(Tolva_Entity_System::Project_RegisterUpdateMessage(0x80AF, 0x8001));
    // The pairs include both ends of the range, and the answer is the same 5.0 throughout, so the
    // heartbeat depends on neither argument for them. Spelling out the type of the first pair lets
    // the others be bare braces.
    for (auto const& [usMsg, usClass] : {std::pair<unsigned short, unsigned short>{0, 0}, {168, 2}, {0x8123, 0x8001}, {0xFFFF, 0xFFFF}})
        EXPECT_FLOAT_EQ(5.0f, Tolva_Entity_System::Project_GetUpdateHeartbeat(usMsg, usClass));
}
