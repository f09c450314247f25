// The game's spawn points, spawn controllers and spawn-point containers.
#include "Project/Tamber4/Game/Independent/Core/ZT_CheckpointRelinks.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_spawning_test
{
// The actor type is the game's own hash, since the creator compares against it. The other values
// only have to differ from one another; SetUp registers them as blueprints.
constexpr unsigned int kuActorType = ZT_Spawning::kuActorBlueprintTypeHash;
constexpr unsigned int kuSoldier = 0x51u;
constexpr unsigned int kuOfficer = 0x52u;
constexpr unsigned int kuPropType = 0x77u;
constexpr unsigned int kuCrate = 0x78u;

// An actor that keeps the alert state it was given.
class RecordingActor final : public ZT_ServerEntity_Actor
{
public:
    // The physical-object base is named here because it is a virtual base, and C++ has the most
    // derived class construct it.
    explicit RecordingActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    // Notes the alert state and then passes the property on, so the actor still behaves as the
    // game's does.
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override
    {
        if (uNameHash == ZT_ServerNode_SpawnPoint::kuPropAlertState)
            m_iAlertState = ZT_Spawning::GetAlertState(xValue);
        return ZT_ServerEntity_Actor::SetProperty(uNameHash, xValue, xArgument);
    }
    void PostSpawnInitialise(unsigned int uSpawnerGuid, unsigned int uValue) override
    {
        m_uSpawner = uSpawnerGuid;
        ZT_ServerEntity_Actor::PostSpawnInitialise(uSpawnerGuid, uValue);
    }
    // -1 means that no alert state ever arrived, which a test can tell apart from state 0.
    int m_iAlertState = -1;
    unsigned int m_uSpawner = 0;
};

// A spawned prop (or vehicle, by its class) that counts what reaches it.
class Prop final : public Tolva_Entity_Server
{
public:
    // The class id comes from the test, so the same type can pass for a truck, a half-track or
    // something that is no vehicle when Vehicles is asked.
    Prop(unsigned short usClass, unsigned int uGuid) : Tolva_Entity_Server(usClass, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_xReceived.push_back(pxMessage->usMsgID);
        return true;
    }
    std::vector<unsigned short> m_xReceived;
};

// Looks for the text anywhere in a stored line. Lines stay until the store is cleared, so a test
// clears it first when an earlier message could match too.
bool ConsoleSaid(wchar_t const* pwszText)
{
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine.find(pwszText) != std::wstring::npos)
            return true;
    return false;
}

// No physics handler; anchor points 700 and 701 exist and record who joins.
class Actors final : public ZT_Actor_Neighbours
{
public:
    bool CreatePhysicsHandler(ZT_ServerEntity_Actor&) override { return false; }
    bool AnchorPointExists(unsigned int uGuid) const override { return uGuid == 700u || uGuid == 701u; }
    bool AddAnchorPointActor(unsigned int uGuid, ZT_ServerEntity_Actor& rxActor) override
    {
        // Pairs are anchor guid first, actor guid second, in the order the actors joined.
        m_xJoined.push_back({uGuid, rxActor.GetGuid()});
        return true;
    }
    std::vector<std::pair<unsigned int, unsigned int>> m_xJoined;
};

// Vehicles: entities of classes 0x8016 (truck, 8 seats), 0x802B (half-track,
// 6 seats) and 0x8017 with 12 seats.
class Vehicles final : public ZT_Spawning_Neighbours
{
public:
    bool IsVehicle(Tolva_Entity_Server const& rx) const override { return rx.GetClassID() == 0x8016 || rx.GetClassID() == 0x802B || rx.GetClassID() == 0x8017; }
    unsigned int GetNumPassengerSeats(Tolva_Entity_Server const& rx) const override
    {
        // Twelve seats are more than the ten passenger entries of a vehicle controller, which is
        // how the crewing test reaches the cap.
        return rx.GetClassID() == 0x8016 ? 8u : rx.GetClassID() == 0x802B ? 6u : 12u;
    }
    // Seats and options are recorded, not applied, so the order and number of the controller's
    // calls can be compared.
    void SetPassengerGuid(Tolva_Entity_Server&, unsigned int uSeat, unsigned int uActor) override { m_xSeats.push_back({uSeat, uActor}); }
    void ApplyVehicleOptions(Tolva_Entity_Server&, VehicleOptions const& rx) override { m_xOptions.push_back(rx); }
    std::vector<std::pair<unsigned int, unsigned int>> m_xSeats;
    std::vector<VehicleOptions> m_xOptions;
};

// Runs the spawn code on a local server with two blueprint types and creators that make recording
// entities. Entities fall into two groups: those the code under test spawns go into s_xMade, and
// those a test builds go into m_xOwned. The creators are plain function pointers set from lambdas
// without captures, so what they touch (the made list, the next guid and the prop class) has to be
// static.
class Spawning : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base server comes up first, then the blueprint system, then the hooks that the spawn
        // code calls into.
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        m_xEntities.Create();
        Tolva_Blueprint_System::Initialise();
        for (unsigned int const uType : {kuActorType, kuPropType})
        {
            Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
            // Buckets are allocated before the first insert. The actor type then gets the soldier
            // and the officer, the prop type the crate, so any other hash is unknown to the spawn
            // code.
            pxType->GetBlueprints().AllocateBuckets(4);
            for (unsigned int const uHash : uType == kuActorType ? std::vector<unsigned int>{kuSoldier, kuOfficer} : std::vector<unsigned int>{kuCrate})
            {
                auto* const pxBlueprint = new Tolva_Blueprint();
                pxBlueprint->SetHashIDs(uHash, 0);
                pxType->GetBlueprints().Insert(uHash, pxBlueprint);
            }
        }
        ZT_Actor_Neighbours::Install(&m_xActors);
        // Here the guid is the caller's, while the creator below numbers its own entities. Both
        // end in a RecordingActor that is tracked, so LastActor finds it whichever hook made it.
        ZT_ServerEntity_Actor::SetConstructPlaceholder([](unsigned short, unsigned int uGuid) -> Tolva_Entity_Server* {
            return Track(new RecordingActor(uGuid));
        });
        // The prop's class is read when the spawn happens, so a test can change s_usPropClass
        // between two spawns and get another kind of entity from the same blueprint.
        Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = [](Tolva_SpawnEntityCreationData const& rxData) -> Tolva_Entity_Server* {
            if (rxData.m_uBlueprintTypeHash == kuActorType)
                return Track(new RecordingActor(s_uNextGuid++));
            return Track(new Prop(s_usPropClass, s_uNextGuid++));
        };
        // A fixed seed makes the random choices in the spawn code the same from run to run.
        Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    }
    void TearDown() override
    {
        // Spawned and owned entities go while the server and the blueprints still exist; the base
        // is torn down last, in the reverse of SetUp. The list is static, so leaving the deleted
        // pointers in it would have the next test delete them again.
        for (Tolva_Entity_Server* px : s_xMade)
            delete px;
        s_xMade.clear();
        m_xOwned.clear();
        // These hooks and neighbours are static and would reach into the next test. The installed
        // Actors object is a member of the fixture and dies with it, so its pointer must not stay
        // installed.
        Tolva_ServerNode_SpawnPoint::s_pfnCreateSpawnedEntity = nullptr;
        Tolva_ServerNode_SpawnPoint::s_pfnPlaceSpawnedEntity = nullptr;
        ZT_ServerEntity_Actor::SetConstructPlaceholder(nullptr);
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_Spawning_Neighbours::Install(nullptr);
        ZT_Multiplayer_Game::SetCOOPGame(false);
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Clear();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Records the entity for deletion in TearDown and hands it straight back, so it can wrap a
    // creator's return value.
    static Tolva_Entity_Server* Track(Tolva_Entity_Server* px)
    {
        s_xMade.push_back(px);
        return px;
    }
    // Builds a T that the fixture deletes in TearDown. The objects live on the heap behind
    // unique_ptr, so a returned reference stays good when later calls make the vector grow.
    template <class T, class... A>
    T& Own(A... xArgs)
    {
        m_xOwned.emplace_back(new T(xArgs...));
        return static_cast<T&>(*m_xOwned.back());
    }
    // The point is active and allows 20 in play, which leaves room for the several spawns a test
    // makes. Squad and anchor stay at 999, meaning none, until a test sets them.
    ZT_ServerNode_SpawnPoint& MakePoint(unsigned int uGuid, Tolva_Vector_3 const& xAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        auto& rxPoint = Own<ZT_ServerNode_SpawnPoint>(uGuid);
        rxPoint.SetPosition(xAt);
        rxPoint.SetEntityActive(true);
        rxPoint.SetLimits(20, -1);
        return rxPoint;
    }
    // Vehicle controller 120, active, spawning at point 100 with crew squad
    // 302 (a soldier driving, an officer in seat 3); its one entry is the
    // given blueprint.
    ZT_ServerNode_VehicleSpawnController& MakeCrewedController(unsigned int uTypeHash, unsigned int uBlueprintHash)
    {
        // Spawn points are named by guid, so a test using this must also make point 100. Passenger
        // entries other than 0 and 3 keep a zero blueprint hash, which is how the crewing rules of
        // the vehicle kinds are told apart.
        auto& rxController = Own<ZT_ServerNode_VehicleSpawnController>(120u);
        rxController.SetEntityActive(true);
        rxController.SetLimits(10, -1);
        rxController.SetSpawnPoints({100u});
        rxController.SetCrewSquadGuid(302u);
        rxController.GetPassenger(0).uBlueprintHash = kuSoldier;
        rxController.GetPassenger(3).uBlueprintHash = kuOfficer;
        auto& rxEntry = rxController.AddEntry();
        rxEntry.m_uBlueprintTypeHash = uTypeHash;
        rxEntry.m_uBlueprintHash = uBlueprintHash;
        return rxController;
    }
    // A 121 payload of the game's 25 bytes (or fewer).
    struct SpawnMessage
    {
        // Layout: blueprint hash at byte 0, type hash at 4, a zero word at 8, bytes 12 to 19 left
        // zero, alert state at 20 and the flag at 24.
        unsigned char aucBytes[25] = {};
        Tolva_Message xMessage;
        SpawnMessage(unsigned int uBlueprint, unsigned int uType, int iAlert, unsigned char ucFlag, unsigned int uSize = 25)
        {
            unsigned int const auWords[3] = {uBlueprint, uType, 0};
            std::memcpy(aucBytes, auWords, sizeof(auWords));
            std::memcpy(aucBytes + 20, &iAlert, 4);
            aucBytes[24] = ucFlag;
            xMessage.usMsgID = Tolva_SpawnMessages::kusMsgSpawn;
            // The message points into this very object, so a SpawnMessage must stay where it is
            // and outlive the call it is passed to. The size can be given as less than 25 to stand
            // for a short payload; the buffer behind it stays whole.
            xMessage.pData = aucBytes;
            xMessage.uDataSize = uSize;
        }
    };
    // The value is taken by reference because the message stores its address. The caller's int has
    // to live as long as the message is used.
    static Tolva_Message IntMessage(unsigned short usID, int& riValue, unsigned int uSize = 4)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = &riValue;
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    static RecordingActor* LastActor()
    {
        // Searches from the newest entity back, so props made later are skipped. A dynamic_cast is
        // needed because the physical-object base is virtual, and static_cast cannot go down
        // through one.
        for (auto it = s_xMade.rbegin(); it != s_xMade.rend(); ++it)
            if ((*it)->GetClassID() == ZT_ServerEntity_Actor::kusClassID)
                return dynamic_cast<RecordingActor*>(*it);
        return nullptr;
    }
    static bool CountsAsEnemy(ZT_ServerEntity_Actor const* px) { return (px->GetFlags() & ZT_ServerEntity_Actor::kuFlagCountsAsEnemy) != 0; }
    template <class T>
    static std::vector<unsigned char> Write(T const& rx)
    {
        Tolva_Chunk_Memory_Stream xOut(4096);
        rx.WriteToChunkStream(xOut);
        // Copies just the bytes written. Tests compare two such records to cover all stored fields
        // at once, without listing them.
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // The engine's record alone of a game class.
    template <class Engine, class T>
    static std::vector<unsigned char> WriteEngine(T const& rx)
    {
        Tolva_Chunk_Memory_Stream xOut(4096);
        // The qualified call bypasses virtual dispatch, so the engine base writes its own record
        // and the game's fields are left out. Tests put other version words in front of it to
        // build older records.
        rx.Engine::WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    template <class T>
    static bool Read(T& rx, std::vector<unsigned char> const& xBytes)
    {
        // The stream is given the exact length, so a shortened vector is a record that ends early.
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        return rx.ReadFromChunkStream(xIn);
    }

    static inline std::vector<Tolva_Entity_Server*> s_xMade;
    // Keeps counting across tests, so the fixture's creator does not hand out a guid twice in one
    // run.
    static inline unsigned int s_uNextGuid = 9000;
    // TearDown leaves this alone; a test that changes it puts the value back itself.
    static inline unsigned short s_usPropClass = 0x7F00;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_xOwned;
    Actors m_xActors;
};

TEST_F(Spawning, EntriesStartNeutralAndTheirRecordsReadEveryVersion)
{
    ZT_SpawnTypeBlueprintAndWeight xEntry;
    EXPECT_EQ(xEntry.m_fWeight, 1.0f);
    EXPECT_EQ(xEntry.m_uBlueprintHash, 0u);
    EXPECT_TRUE(xEntry.m_bSpawnFlag);
    Tolva_Enum_Wrapper xState;
    // The start state is held in a general value type. GetValue has to succeed as an enum wrapper
    // before the enum's type and number mean anything.
    ASSERT_TRUE(xEntry.m_xStartAlertState.GetValue(xState));
    EXPECT_EQ(xState.uEnumType, ZT_Spawning::kuAlertStateTypeHash);
    EXPECT_EQ(xState.iValue, 0);

    // All three values differ from the constructed ones, so a field that was not read back would
    // show in the byte comparison below.
    xEntry.m_uBlueprintHash = kuOfficer;
    xEntry.m_xStartAlertState = ZT_Spawning::MakeAlertState(3);
    xEntry.m_bSpawnFlag = false;
    std::vector<unsigned char> const xGame = Write(xEntry);
    ZT_SpawnTypeBlueprintAndWeight xBack;
    ASSERT_TRUE(Read(xBack, xGame));
    EXPECT_EQ(Write(xBack), xGame);

    // 1000 has no flag; an engine entry alone keeps the game fields; a later
    // version reads only its version word.
    std::vector<unsigned char> xV1000(xGame.begin(), xGame.end() - 1);
    // The version is little-endian: 0xE8 0x03 is 0x3E8, or 1000. The flag is the last byte of the
    // record and was dropped with the copy, so it must read as true although the entry was written
    // with false.
    xV1000[0] = 0xE8, xV1000[1] = 0x03;
    Tolva_SpawnTypeBlueprintAndWeight xEngine;
    xEngine.m_uBlueprintHash = kuSoldier;
    // 0xEA 0x03 in the last row is 1002. The bytes 1, 2, 3 after it must not end up in any field,
    // so the entry keeps its constructed values and the read still succeeds.
    struct Case
    {
        std::vector<unsigned char> xBytes;
        unsigned int uBlueprint;
        int iAlert;
        bool bFlag;
    } const axCases[] = {
        {xV1000, kuOfficer, 3, true},
        {Write(xEngine), kuSoldier, 0, true},
        {{0xEA, 0x03, 0, 0, 1, 2, 3}, 0u, 0, true},
    };
    for (Case const& rx : axCases)
    {
        ZT_SpawnTypeBlueprintAndWeight xRead;
        ASSERT_TRUE(Read(xRead, rx.xBytes));
        EXPECT_EQ(xRead.m_uBlueprintHash, rx.uBlueprint);
        EXPECT_EQ(ZT_Spawning::GetAlertState(xRead.m_xStartAlertState), rx.iAlert);
        EXPECT_EQ(xRead.m_bSpawnFlag, rx.bFlag);
    }
    ZT_SpawnTypeBlueprintAndWeight xCut;
    // Three bytes short takes the flag and the end of the field before it, which must fail the
    // read.
    EXPECT_FALSE(Read(xCut, std::vector<unsigned char>(xGame.begin(), xGame.end() - 3)));
}

TEST_F(Spawning, SpawnPointRecordsReadByTheirFirstWord)
{
    ZT_ServerNode_SpawnPoint& rxPoint = MakePoint(100u);
    rxPoint.SetSquadGuid(300u);
    rxPoint.SetAnchorPointGuid(700u);
    rxPoint.AddEntry().m_uBlueprintHash = kuSoldier;
    std::vector<unsigned char> const xGame = Write(rxPoint);
    ZT_ServerNode_SpawnPoint& rxBack = MakePoint(101u);
    ASSERT_TRUE(Read(rxBack, xGame));
    // Writing the copy again and comparing bytes covers the engine's fields as well as the game's.
    EXPECT_EQ(Write(rxBack), xGame);
    EXPECT_EQ(rxBack.GetSESpawnType(0)->m_uBlueprintHash, kuSoldier);

    // The game fields of a version: the squad, anchor and flags that follow
    // the engine record, with flag word 0xFF stored.
    std::vector<unsigned char> const xEngine = WriteEngine<Tolva_ServerNode_SpawnPoint>(rxPoint);
    // Later versions store more: the squad from 1001, the anchor from 1002, the flags from 1004.
    // Version 1002 therefore gives 300 and 700 while the flags stay at their constructed 1.
    struct Case
    {
        int iVersion; // -1: the engine record alone
        unsigned int uSquad, uAnchor, uFlags;
    } const axCases[] = {
        {-1, 999u, 999u, 1u}, {1000, 999u, 999u, 1u}, {1001, 300u, 999u, 1u}, {1002, 300u, 700u, 1u}, {1003, 300u, 700u, 1u}, {1004, 300u, 700u, 0xFFu},
    };
    for (Case const& rx : axCases)
    {
        std::vector<unsigned char> xBytes;
        if (rx.iVersion >= 0)
            xBytes.insert(xBytes.end(), reinterpret_cast<unsigned char const*>(&rx.iVersion), reinterpret_cast<unsigned char const*>(&rx.iVersion) + 4);
        xBytes.insert(xBytes.end(), xEngine.begin(), xEngine.end());
        // All three words are appended whatever the version. A reader that took a field too early
        // would show 300, 700 or 0xFF where the table expects 999 or 1.
        for (unsigned int const uWord : {300u, 700u, 0xFFu})
            xBytes.insert(xBytes.end(), reinterpret_cast<unsigned char const*>(&uWord), reinterpret_cast<unsigned char const*>(&uWord) + 4);
        // A newly constructed point, so a value that was not in the record shows as its default
        // and not as something from the case before.
        ZT_ServerNode_SpawnPoint xRead(200u);
        ASSERT_TRUE(Read(xRead, xBytes)) << rx.iVersion;
        EXPECT_EQ(xRead.GetSquadGuid(), rx.uSquad) << rx.iVersion;
        EXPECT_EQ(xRead.GetAnchorPointGuid(), rx.uAnchor) << rx.iVersion;
        EXPECT_EQ(xRead.GetSpawnFlags(), rx.uFlags) << rx.iVersion;
    }
    ZT_ServerNode_SpawnPoint xCut(201u);
    EXPECT_FALSE(Read(xCut, std::vector<unsigned char>(xGame.begin(), xGame.end() - 2)));
    // The squad comes before the bytes that were cut, yet it is still 999: nothing is taken over
    // until the whole record has been read.
    EXPECT_EQ(xCut.GetSquadGuid(), 999u);
}

TEST_F(Spawning, ASpawnedActorTakesSquadAnchorAlertStateAndScoringFlag)
{
    ZT_ServerNode_SpawnPoint& rxPoint = MakePoint(100u);
    rxPoint.SetSquadGuid(300u);
    rxPoint.SetAnchorPointGuid(700u);
    ZT_SpawnTypeBlueprintAndWeight& rxEntry = static_cast<ZT_SpawnTypeBlueprintAndWeight&>(rxPoint.AddEntry());
    rxEntry.m_uBlueprintTypeHash = kuActorType;
    rxEntry.m_uBlueprintHash = kuOfficer;
    // State 4 differs from the states the messages carry (2 and 1), so the recorded value tells
    // which source was used.
    rxEntry.m_xStartAlertState = ZT_Spawning::MakeAlertState(4);

    // Both hashes: the message's blueprint and alert state.
    SpawnMessage xNamed(kuSoldier, kuActorType, 2, 1);
    // The message names the soldier while the point's one entry is the officer. With both hashes
    // given the entry is passed over, and the message's alert state applies.
    EXPECT_TRUE(rxPoint.HandleMessage(&xNamed.xMessage));
    RecordingActor* const pxFirst = LastActor();
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(pxFirst->m_iAlertState, 2);
    EXPECT_EQ(pxFirst->GetSquadGuid(), 300u);
    EXPECT_EQ(pxFirst->GetAnchorPointGuid(), 700u);
    EXPECT_TRUE(pxFirst->IsSpawnedBySpawner());
    EXPECT_TRUE(CountsAsEnemy(pxFirst));
    // One pair and no more: the actor joined the anchor point exactly once.
    EXPECT_EQ(m_xActors.m_xJoined, (std::vector<std::pair<unsigned int, unsigned int>>{{700u, pxFirst->GetGuid()}}));

    // A zero blueprint hash falls back to the entries (the entry's state).
    int iOff = 0;
    // The value 0 switches scoring off for later spawns. The message holds the address of iOff,
    // which lives to the end of the test.
    Tolva_Message xOff = IntMessage(ZT_Spawning::kusMsgAllowAttackScores, iOff);
    EXPECT_TRUE(rxPoint.HandleMessage(&xOff));
    rxPoint.SetAnchorPointGuid(999u);
    // With blueprint hash 0 the point picks from its entries, and the alert state comes from there
    // too: 4 from the entry, not 1 from the message.
    SpawnMessage xChosen(0, kuActorType, 1, 1);
    rxPoint.HandleMessage(&xChosen.xMessage);
    RecordingActor* const pxSecond = LastActor();
    ASSERT_NE(pxSecond, pxFirst);
    EXPECT_EQ(pxSecond->m_iAlertState, 4);
    EXPECT_FALSE(CountsAsEnemy(pxSecond));
    EXPECT_TRUE(CountsAsEnemy(pxFirst)); // spawned before: keeps its bit
    EXPECT_EQ(pxSecond->GetAnchorPointGuid(), 999u);

    // Unknown blueprints and short payloads spawn nothing; a prop gets no
    // game step.
    std::size_t const uMade = s_xMade.size();
    // 0x99 was never registered as a blueprint. The short message names a good blueprint, so its
    // size of 24 is the one reason left to refuse it.
    SpawnMessage xUnknown(0x99u, kuActorType, 0, 1);
    SpawnMessage xShort(kuSoldier, kuActorType, 0, 1, 24);
    // Emptied first, so the line found below must come from these two messages.
    Tolva_CommandConsole_TestSupport::ClearStore();
    rxPoint.HandleMessage(&xUnknown.xMessage);
    rxPoint.HandleMessage(&xShort.xMessage);
    EXPECT_EQ(s_xMade.size(), uMade);
    EXPECT_TRUE(ConsoleSaid(L"24 bytes, 25 needed"));
    SpawnMessage xProp(kuCrate, kuPropType, 3, 1);
    rxPoint.HandleMessage(&xProp.xMessage);
    // The crate does spawn, but as a Prop. The last actor is still the second one, so no further
    // actor came with it.
    EXPECT_EQ(s_xMade.size(), uMade + 1);
    EXPECT_EQ(LastActor(), pxSecond);
}

TEST_F(Spawning, TheGamesCreatorMakesAnActorAtThePointAndNothingElse)
{
    // Replaces the creator that SetUp installed. The game's creator builds its actors through the
    // placeholder hook, which is still the fixture's, so they remain RecordingActors and are
    // tracked for deletion.
    ZT_ServerNode_SpawnPoint::InstallEntityCreator();
    ZT_ServerNode_SpawnPoint& rxPoint = MakePoint(100u, Tolva_Vector_3(3.0f, 0.0f, 5.0f));
    rxPoint.SetSquadGuid(300u);
    SpawnMessage xSoldier(kuSoldier, kuActorType, 2, 1);
    EXPECT_TRUE(rxPoint.HandleMessage(&xSoldier.xMessage));
    RecordingActor* const pxActor = LastActor();
    ASSERT_NE(pxActor, nullptr);
    // Compared for exact equality: the actor stands on the point itself, with no offset or
    // rounding.
    EXPECT_EQ((pxActor->GetPosition() - Tolva_Vector_3(3.0f, 0.0f, 5.0f)).MagnitudeSqd(), 0.0f);
    EXPECT_EQ(pxActor->m_uSpawner, 100u) << "no controller asked: the point is the spawner";
    EXPECT_EQ(pxActor->GetSquadGuid(), 300u);
    EXPECT_EQ(pxActor->m_iAlertState, 2);
    EXPECT_TRUE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(pxActor->GetGuid()));

    // A prop blueprint makes nothing.
    std::size_t const uMade = s_xMade.size();
    // The crate is a registered blueprint, so it is the type that decides: this creator has
    // nothing to build for it.
    SpawnMessage xProp(kuCrate, kuPropType, 0, 1);
    rxPoint.HandleMessage(&xProp.xMessage);
    EXPECT_EQ(s_xMade.size(), uMade);
}

TEST_F(Spawning, AttackScoreMessageSetsTheFlagByItsSign)
{
    struct Case
    {
        int iValue;
        unsigned int uSize;
        // Zero and negative values switch scoring off and a positive one switches it on. In the
        // last row the payload is 3 bytes, too short for an int, so its 0 is ignored and the
        // constructed setting of allowed stays.
        bool bAllowed;
    } const axCases[] = {{0, 4, false}, {-3, 4, false}, {2, 4, true}, {0, 3, true}};
    for (Case const& rx : axCases)
    {
        ZT_ServerNode_SpawnPoint xPoint(100u);
        ZT_ServerNode_VehicleSpawnController xVehicles(101u);
        int iValue = rx.iValue;
        Tolva_Message xMessage = IntMessage(ZT_Spawning::kusMsgAllowAttackScores, iValue, rx.uSize);
        // Both kinds report the message as handled even when its payload is too short to use.
        EXPECT_TRUE(xPoint.HandleMessage(&xMessage));
        EXPECT_TRUE(xVehicles.HandleMessage(&xMessage));
        EXPECT_EQ(xPoint.AllowsAttackScores(), rx.bAllowed) << rx.iValue << " " << rx.uSize;
        EXPECT_EQ((xVehicles.GetFlags() & 1u) != 0, rx.bAllowed);
    }
}

TEST_F(Spawning, AControllersSpawnTakesItsSquadAndItsAnchorWhenThePointHasNone)
{
    ZT_ServerNode_SpawnPoint& rxPoint = MakePoint(100u);
    // The point has squad 300 and the controller gets 301 below. Finding 301 on the actor shows
    // that the controller's squad wins.
    rxPoint.SetSquadGuid(300u);
    auto& rxController = Own<ZT_ServerNode_SpawnController>(110u);
    rxController.SetEntityActive(true);
    rxController.SetLimits(5, -1);
    rxController.SetSpawnPoints({100u});
    rxController.SetSquadGuid(301u);
    rxController.SetAnchorPointGuid(701u);
    ZT_SpawnTypeBlueprintAndWeight& rxEntry = *static_cast<ZT_SpawnTypeBlueprintAndWeight*>(&rxController.AddEntry());
    rxEntry.m_uBlueprintTypeHash = kuActorType;
    rxEntry.m_uBlueprintHash = kuSoldier;
    rxEntry.m_xStartAlertState = ZT_Spawning::MakeAlertState(1);
    // Both hashes are zero, so the controller chooses from its entries. Unlike a point spawning on
    // its own, it still applies the alert state of the message.
    SpawnMessage xFromEntries(0, 0, 3, 1);
    EXPECT_TRUE(rxController.HandleMessage(&xFromEntries.xMessage));
    RecordingActor* const pxActor = LastActor();
    ASSERT_NE(pxActor, nullptr);
    EXPECT_EQ(pxActor->GetSquadGuid(), 301u);
    EXPECT_EQ(pxActor->GetAnchorPointGuid(), 701u);
    // The message's alert state replaces the entry's.
    EXPECT_EQ(pxActor->m_iAlertState, 3);
    EXPECT_EQ(rxController.GetNumInPlay(), 1u);
    // Once the point has an anchor of its own, it goes before the controller's 701. For squads the
    // order is the other way round.
    rxPoint.SetAnchorPointGuid(700u);
    rxController.HandleMessage(&xFromEntries.xMessage);
    EXPECT_EQ(LastActor()->GetAnchorPointGuid(), 700u);
}

TEST_F(Spawning, CoOperativeLimitsReplaceTheEngineOnesOnlyInACoOperativeGame)
{
    struct Case
    {
        bool bCoopGame, bUseCoop;
        // What SetMaxInPlay(5) and the getters give. In the first row the 5 goes to the
        // co-operative field, the engine's limit stays at 1, and 6 and 1 come from SetCoopParams.
        // In the others the 5 goes to the engine's limit, and the co-operative 3 is stored but not
        // used.
        int iEngineInPlay, iCoopInPlay, iMaxInPlay, iMaxToSpawn, iWave;
    } const axCases[] = {
        {true, true, 1, 5, 5, 6, 1},
        {false, true, 5, 3, 5, -1, 1},
        {true, false, 5, 3, 5, -1, 1},
    };
    for (Case const& rx : axCases)
    {
        ZT_Multiplayer_Game::SetCOOPGame(rx.bCoopGame);
        ZT_ServerNode_SpawnController xInfantry(110u);
        ZT_ServerNode_VehicleSpawnController xVehicles(111u);
        // The casts give both pointers one type; without them the braced list has no common type
        // to loop over.
        for (ZT_ServerNode_SpawnControllerCommon* px : {static_cast<ZT_ServerNode_SpawnControllerCommon*>(&xInfantry),
                                                        static_cast<ZT_ServerNode_SpawnControllerCommon*>(&xVehicles)})
        {
            px->SetCoopParams(3, 6, 1, rx.bUseCoop);
            px->SetMaxInPlay(5);
            EXPECT_EQ(px->GetInPlayLimit(), rx.iEngineInPlay) << rx.bCoopGame << rx.bUseCoop;
            EXPECT_EQ(px->GetTuning().iCoopMaxInPlay, rx.iCoopInPlay);
            EXPECT_EQ(px->GetMaxInPlay(), rx.iMaxInPlay);
            EXPECT_EQ(px->GetMaxToSpawn(), rx.iMaxToSpawn);
            EXPECT_EQ(px->GetNumToSpawnInWave(), rx.iWave);
            // 135 (set to 4) goes through the same setter.
            int aiLimit[2] = {0, 4};
            // The payload is two ints and the limit is the second, so 4 is the new value.
            Tolva_Message xLimit;
            xLimit.usMsgID = Tolva_SpawnMessages::kusMsgInPlayLimit;
            xLimit.pData = aiLimit;
            xLimit.uDataSize = sizeof(aiLimit);
            EXPECT_TRUE(px->HandleMessage(&xLimit));
            EXPECT_EQ(px->GetMaxInPlay(), 4);
            // In the first case the 4 went to the co-operative field and the engine's limit is
            // still 1. In the other two it replaced the engine's 5.
            EXPECT_EQ(px->GetInPlayLimit(), rx.iEngineInPlay == 1 ? 1 : 4);
        }
    }
}

TEST_F(Spawning, AtItsInPlayLimitAControllerWaitsOutItsRespawnDelay)
{
    MakePoint(100u);
    struct Case
    {
        // The delays passed in, then the range they must be stored as. SetRespawnDelays cleans the
        // values and puts them in order, so later code can rely on 0 <= low <= high.
        float fMin, fMax, fLow, fHigh;
    } const axCases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {2.0f, 4.0f, 2.0f, 4.0f},
        {4.0f, 2.0f, 2.0f, 4.0f},                                       // reversed: put in order
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, 0.0f, 3.0f},    // not a number: 0
        {-5.0f, -1.0f, 0.0f, 0.0f},                                     // below 0: 0
    };
    // Each Update now stands for half a second, which the waiting loop below counts in.
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    for (Case const& rx : axCases)
    {
        ZT_ServerNode_SpawnController xController(110u);
        xController.SetEntityActive(true);
        // A limit of one in play, so the first spawn already reaches it and starts the respawn
        // delay.
        xController.SetLimits(1, -1);
        xController.SetSpawnPoints({100u});
        xController.SetRespawnDelays(rx.fMin, rx.fMax);
        EXPECT_EQ(xController.GetTuning().fMinRespawnDelay, rx.fLow);
        EXPECT_EQ(xController.GetTuning().fMaxRespawnDelay, rx.fHigh);
        auto& rxEntry = xController.AddEntry();
        rxEntry.m_uBlueprintTypeHash = kuActorType;
        rxEntry.m_uBlueprintHash = kuSoldier;
        SpawnMessage xSpawn(0, 0, 0, 1);
        xController.HandleMessage(&xSpawn.xMessage);
        ASSERT_EQ(xController.GetNumInPlay(), 1u);
        // Read right after the spawn, before any Update runs it down. The delay is drawn at
        // random, so the range can be checked but not an exact value.
        float const fDelay = xController.GetRespawnTimer();
        EXPECT_GE(fDelay, rx.fLow);
        EXPECT_LE(fDelay, rx.fHigh);
        float fWaited = 0.0f;
        // The 10 second cap ends the loop if the timer never runs out; the longest delay in the
        // table is 4.
        while (!xController.IsReadyToSpawn() && fWaited < 10.0f)
        {
            xController.Update();
            fWaited += 0.5f;
        }
        // Time moves in steps of 0.5, so the wait may miss the delay by one step. A delay of 2.3
        // may end at 2.0 or at 2.5.
        EXPECT_GE(fWaited, fDelay - 0.5f) << rx.fMin << " " << rx.fMax;
        EXPECT_LE(fWaited, fDelay + 0.5f);
        xController.HandleMessage(&xSpawn.xMessage);
        // Two in play with a limit of one: at the limit the controller holds spawns back for the
        // delay and then lets the next one through.
        EXPECT_EQ(xController.GetNumInPlay(), 2u);
    }
}

TEST_F(Spawning, ControllerRecordsReadEveryVersion)
{
    ZT_ServerNode_SpawnController& rxController = Own<ZT_ServerNode_SpawnController>(110u);
    rxController.SetSquadGuid(301u);
    rxController.SetAnchorPointGuid(701u);
    // The values differ from the constructed 3, 1 and from each other, so a default or a swapped
    // field would show.
    rxController.SetCoopParams(4, 7, 2, false);
    rxController.SetRespawnDelays(2.0f, 4.0f);
    std::vector<unsigned char> const xGame = Write(rxController);
    ZT_ServerNode_SpawnController xBack(111u);
    ASSERT_TRUE(Read(xBack, xGame));
    EXPECT_EQ(Write(xBack), xGame);

    std::vector<unsigned char> const xEngine = WriteEngine<Tolva_ServerNode_SpawnController>(rxController);
    // What is left after the 4-byte version word and the engine's record are the game's own
    // fields, in stored order. They are reused below behind other version words.
    std::vector<unsigned char> const xFields(xGame.begin() + 4 + static_cast<long>(xEngine.size()), xGame.end());
    struct Case
    {
        // Fields come in by version: squad at 1001, anchor at 1002, co-operative limit at 1003,
        // wave size and switch at 1004, respawn delays at 1005. Version 1003 has a limit but no
        // switch, so the switch reads as on, although the fields behind it were written with
        // false.
        int iVersion;
        unsigned int uSquad, uAnchor;
        int iCoopInPlay, iWave;
        bool bUseCoop;
        float fMax;
    } const axCases[] = {
        {-1, 999u, 999u, 3, 1, false, 0.0f},    {1000, 999u, 999u, 3, 1, false, 0.0f}, {1001, 301u, 999u, 3, 1, false, 0.0f},
        {1002, 301u, 701u, 3, 1, false, 0.0f},  {1003, 301u, 701u, 4, 1, true, 0.0f}, {1004, 301u, 701u, 4, 2, false, 0.0f},
        {1005, 301u, 701u, 4, 2, false, 4.0f},
    };
    for (Case const& rx : axCases)
    {
        std::vector<unsigned char> xBytes;
        if (rx.iVersion >= 0)
            xBytes.insert(xBytes.end(), reinterpret_cast<unsigned char const*>(&rx.iVersion), reinterpret_cast<unsigned char const*>(&rx.iVersion) + 4);
        xBytes.insert(xBytes.end(), xEngine.begin(), xEngine.end());
        // The full set of fields follows every version word. An old version has to stop reading at
        // the right place and leave the rest.
        xBytes.insert(xBytes.end(), xFields.begin(), xFields.end());
        ZT_ServerNode_SpawnController xRead(112u);
        ASSERT_TRUE(Read(xRead, xBytes)) << rx.iVersion;
        EXPECT_EQ(xRead.GetSquadGuid(), rx.uSquad) << rx.iVersion;
        EXPECT_EQ(xRead.GetAnchorPointGuid(), rx.uAnchor) << rx.iVersion;
        EXPECT_EQ(xRead.GetTuning().iCoopMaxInPlay, rx.iCoopInPlay) << rx.iVersion;
        EXPECT_EQ(xRead.GetTuning().iCoopNumToSpawnInWave, rx.iWave) << rx.iVersion;
        EXPECT_EQ(xRead.GetTuning().bUseCoopParams, rx.bUseCoop) << rx.iVersion;
        EXPECT_EQ(xRead.GetTuning().fMaxRespawnDelay, rx.fMax) << rx.iVersion;
    }
    ZT_ServerNode_SpawnController xCut(113u);
    EXPECT_FALSE(Read(xCut, std::vector<unsigned char>(xGame.begin(), xGame.end() - 1)));
    // One byte short at the very end, and still no squad is taken over from the start of the
    // fields.
    EXPECT_EQ(xCut.GetSquadGuid(), 999u);
}

TEST_F(Spawning, AVehicleIsCrewedByItsKindAndTakesOrdersWhenLast)
{
    Vehicles xVehicles;
    ZT_Spawning_Neighbours::Install(&xVehicles);
    MakePoint(100u);
    // The crate blueprint gives a Prop, whose class is set in the loop. Vehicles then judges by
    // that class, so one blueprint serves for all three kinds.
    auto& rxController = MakeCrewedController(kuPropType, kuCrate);
    struct Case
    {
        unsigned short usClass;
        // Only entries 0 and 3 name a blueprint. The truck fills just those two seats, while the
        // half-track fills all six of its own. Class 0x8017 has twelve seats and stops at the ten
        // entries there are.
        std::vector<unsigned int> xSeats;
    } const axCases[] = {
        {0x8016, {0, 3}},
        {0x802B, {0, 1, 2, 3, 4, 5}},
        {0x8017, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // twelve seats, ten entries
    };
    for (Case const& rx : axCases)
    {
        s_usPropClass = rx.usClass;
        // Emptied for each vehicle; otherwise the seats of the one before would be counted again.
        xVehicles.m_xSeats.clear();
        SpawnMessage xSpawn(0, 0, 0, 1);
        EXPECT_TRUE(rxController.HandleMessage(&xSpawn.xMessage));
        std::vector<unsigned int> xSeats;
        for (auto const& rxSeat : xVehicles.m_xSeats)
        {
            xSeats.push_back(rxSeat.first);
            // The seat records hold guids, so finding an actor by one proves that the crew member
            // exists on the server and not just in the call.
            ZT_ServerEntity_Actor const* const pxCrew = ZT_ServerEntity_Actor::FindActor(rxSeat.second);
            ASSERT_NE(pxCrew, nullptr);
            EXPECT_EQ(pxCrew->GetSquadGuid(), 302u);
            EXPECT_TRUE(CountsAsEnemy(pxCrew));
        }
        EXPECT_EQ(xSeats, rx.xSeats) << rx.usClass;
    }
    // Options are applied once per vehicle, three in all.
    ASSERT_EQ(xVehicles.m_xOptions.size(), 3u);
    EXPECT_FLOAT_EQ(xVehicles.m_xOptions[0].fPassengerBoardingDelay, 1.0f);
    EXPECT_EQ(rxController.GetNumInPlay(), 3u);
    // A start order reaches the last vehicle only.
    std::vector<Prop*> xVehiclesMade;
    // The made list holds the crews as well. All that is not an actor was made by the fixture's
    // creator as a Prop, which is what allows the static_cast.
    for (Tolva_Entity_Server* px : s_xMade)
        if (px->GetClassID() != ZT_ServerEntity_Actor::kusClassID)
            xVehiclesMade.push_back(static_cast<Prop*>(px));
    ASSERT_EQ(xVehiclesMade.size(), 3u);
    EXPECT_EQ(rxController.GetLastVehicleGuid(), xVehiclesMade[2]->GetGuid());
    Tolva_Message xStart;
    // Here 0x8017 is a message id, not the vehicle class with the same number in the table above.
    xStart.usMsgID = 0x8017;
    EXPECT_TRUE(rxController.HandleMessage(&xStart));
    // Messages are queued; they reach the entities when the network is updated, so the received
    // lists mean nothing before this call.
    Tolva_Network::Update();
    EXPECT_TRUE(xVehiclesMade[0]->m_xReceived.empty());
    EXPECT_EQ(xVehiclesMade[2]->m_xReceived, std::vector<unsigned short>{0x8017});

    // Something that is no vehicle is taken back and not counted.
    s_usPropClass = 0x7F00;
    SpawnMessage xSpawn(0, 0, 0, 1);
    rxController.HandleMessage(&xSpawn.xMessage);
    EXPECT_EQ(rxController.GetNumInPlay(), 3u);
    // The entity is marked destroyed but not yet freed, which is why it can still be asked.
    // TearDown deletes it with the others.
    EXPECT_TRUE(s_xMade.back()->IsDestroyed());
}

TEST_F(Spawning, VehicleControllerRecordsReadOldVersions)
{
    auto& rxController = Own<ZT_ServerNode_VehicleSpawnController>(120u);
    rxController.SetCrewSquadGuid(302u);
    rxController.SetDrivingOptions(false, false, true);
    // Entry 9 is the last of the ten, so reading it back shows that the whole seat table was
    // stored.
    rxController.GetPassenger(9).uBlueprintHash = kuOfficer;
    rxController.SetFlags(2u);
    std::vector<unsigned char> const xGame = Write(rxController);
    ZT_ServerNode_VehicleSpawnController xBack(121u);
    ASSERT_TRUE(Read(xBack, xGame));
    EXPECT_EQ(Write(xBack), xGame);
    EXPECT_EQ(xBack.GetPassenger(9).uBlueprintHash, kuOfficer);

    // Version 1: the fields up to the timer and the seats; flag bit 0 set.
    std::vector<unsigned char> const xEngine = WriteEngine<Tolva_ServerNode_SpawnController>(rxController);
    // The old record is put together from the new one: version word 1, the engine's record, the
    // first 29 bytes of the game's fields, then the seats.
    std::vector<unsigned char> xV1 = {1, 0, 0, 0};
    xV1.insert(xV1.end(), xEngine.begin(), xEngine.end());
    std::size_t const uUpToTimer = 4 + 12 + 1 + 12;
    auto const itFields = xGame.begin() + 4 + static_cast<long>(xEngine.size());
    xV1.insert(xV1.end(), itFields, itFields + static_cast<long>(uUpToTimer));
    // These 80 bytes are the ten passenger entries at 8 bytes each. The last 4 bytes of the new
    // record are left out.
    xV1.insert(xV1.end(), xGame.end() - 84, xGame.end() - 4);
    ZT_ServerNode_VehicleSpawnController xOld(122u);
    ASSERT_TRUE(Read(xOld, xV1));
    EXPECT_EQ(xOld.GetCrewSquadGuid(), 302u);
    // The controller was written with flags 2. This old record does not carry them, so the reader
    // sets bit 0 and nothing else.
    EXPECT_EQ(xOld.GetFlags(), 1u);
    EXPECT_EQ(xOld.GetPassenger(9).uBlueprintHash, kuOfficer);
    ZT_ServerNode_VehicleSpawnController xCut(123u);
    EXPECT_FALSE(Read(xCut, std::vector<unsigned char>(xV1.begin(), xV1.end() - 1)));
}

class SpawnContainers : public Spawning
{
protected:
    // Gives the container one sphere around its centre. It holds no points yet: it gathers them in
    // PostLoadInitialise, so a test makes its points first and then calls that.
    ZT_ServerEntity_SpawnPointContainer& MakeContainer(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius)
    {
        auto& rxContainer = Own<ZT_ServerEntity_SpawnPointContainer>(uGuid);
        auto pxGroup = std::make_unique<Tolva_VolumeGroup>();
        auto* const pxSphere = new Tolva_Volume_Sphere();
        pxSphere->m_xCentre = xCentre;
        pxSphere->m_fRadius = fRadius;
        pxGroup->AddVolume(pxSphere);
        // The group is moved in, so the container owns the volumes from here on.
        rxContainer.SetVolumes(std::move(pxGroup));
        rxContainer.SetPosition(xCentre);
        rxContainer.SetEntityActive(true);
        return rxContainer;
    }
    Tolva_ServerNode_GS2Node& MakeNode(unsigned int uGuid, unsigned int uBlueprint)
    {
        auto& rxNode = Own<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, uGuid);
        // The second hash is what a container looks at to tell whether a linked point is meant for
        // vehicles.
        rxNode.SetBlueprint(0x1u, uBlueprint);
        rxNode.SetEntityActive(true);
        return rxNode;
    }
};

TEST_F(SpawnContainers, PointsInsideSplitIntoVehicleAndInfantry)
{
    MakeNode(400u, ZT_ServerEntity_SpawnPointContainer::kuVehicleNodeBlueprint);
    MakeNode(401u, 0x1234u);
    // Point 100 links to the vehicle node and counts as a vehicle point. Point 101 links to some
    // other node and 102 to none, so both are for infantry. Point 103, at x = 50, is outside both
    // spheres.
    unsigned int const auVehicleLink[] = {400u}, auOtherLink[] = {401u};
    MakePoint(100u, Tolva_Vector_3(1.0f, 0.0f, 0.0f)).SetLinks(auVehicleLink, 1);
    MakePoint(101u, Tolva_Vector_3(2.0f, 0.0f, 0.0f)).SetLinks(auOtherLink, 1);
    MakePoint(102u, Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    MakePoint(103u, Tolva_Vector_3(50.0f, 0.0f, 0.0f));
    auto& rxBig = MakeContainer(200u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f);
    auto& rxSmall = MakeContainer(201u, Tolva_Vector_3(3.0f, 0.0f, 0.0f), 0.5f);
    // Called after all points exist and have their links, since the split into vehicle and
    // infantry is made here.
    rxBig.PostLoadInitialise();
    rxSmall.PostLoadInitialise();
    EXPECT_EQ(rxBig.GetNumVehicleSpawnPoints(), 1u);
    EXPECT_EQ(rxBig.GetVehicleSpawnPointGuid(0), 100u);
    ASSERT_EQ(rxBig.GetNumInfantrySpawnPoints(), 2u);
    EXPECT_EQ(rxBig.GetInfantrySpawnPointGuid(1), 102u);
    // Point 102 at x = 3 lies in the large sphere and in the small one, and both list it.
    // Belonging to one container does not take a point from another.
    EXPECT_EQ(rxSmall.GetInfantrySpawnPointGuid(0), 102u); // in both
    EXPECT_TRUE(rxBig.HasVehicleSpawn());
    // Not the sphere's 10: the radius reaches the corner of the box around it, sqrt(10*10 + 10*10
    // + 10*10), about 17.32.
    EXPECT_NEAR(rxBig.GetVolumeRadius(), std::sqrt(300.0f), 1e-3f);

    unsigned int uNode = 999u;
    EXPECT_EQ(rxBig.GetVehicleSpawnPoint(0, 999u, uNode), ZT_ServerNode_SpawnPoint::GetList().FindEntity(100u, true));
    EXPECT_EQ(rxBig.GetInfantrySpawnPoint(1)->GetGuid(), 102u);
    // Every vehicle point inactive: none; the infantry goes on foot.
    ZT_ServerNode_SpawnPoint::GetList().FindEntity(100u, true)->SetEntityActive(false);
    // The lists are not rebuilt when a point is switched off. Whether it is active is checked when
    // a point is asked for, so the count stays and the answer becomes null.
    EXPECT_EQ(rxBig.GetVehicleSpawnPoint(0, 999u, uNode), nullptr);
    EXPECT_NE(rxBig.GetInfantrySpawnPoint(0), nullptr);

    // Both containers hold x = 3. The named one is asked first and gives the small container; 999
    // names none, and the large one, made first, answers.
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::GetVolumeThatContainsPosition(Tolva_Vector_3(3.0f, 0.0f, 0.0f), 201u), &rxSmall);
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::GetVolumeThatContainsPosition(Tolva_Vector_3(3.0f, 0.0f, 0.0f), 999u), &rxBig);
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::GetVolumeThatContainsPosition(Tolva_Vector_3(30.0f, 0.0f, 0.0f), 999u), nullptr);
}

TEST_F(SpawnContainers, TheManagersSpawnComesOutOfTheContainersPointsInOneSquad)
{
    ZT_ServerNode_SpawnPoint::InstallEntityCreator();
    // The squad pools must exist before the manager makes a squad, and may be shut down only after
    // the last squad has been deleted.
    ZT_ServerEntity_Squad::InitialiseMempools();
    MakePoint(100u, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    MakePoint(101u, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    MakeContainer(200u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f).PostLoadInitialise();
    ZT_ServerEntity_SpawnManager xManager(4200u);
    ZT_SpawnRecord xRecord;
    // One entry asking for three soldiers, while the container has two points.
    xRecord.Entries = {{kuSoldier, kuActorType, 3}};
    EXPECT_TRUE(xManager.Spawn(&xRecord, 200u, 999u));
    std::vector<ZT_ServerEntity_Squad*> apxSquads;
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* px) { apxSquads.push_back(px); });
    ASSERT_EQ(apxSquads.size(), 1u);
    // Two points: the third soldier finds none and is not spawned.
    std::vector<float> afX;
    for (Tolva_Entity_Server* px : s_xMade)
    {
        // Only actors spawn here, so the cast succeeds for each entity in the made list.
        auto const* const pxActor = dynamic_cast<RecordingActor const*>(px);
        EXPECT_EQ(pxActor->GetSquadGuid(), apxSquads[0]->GetGuid());
        afX.push_back(pxActor->GetPosition().x);
    }
    // The soldiers take the points in the order the container gathered them, one to a point.
    EXPECT_EQ(afX, (std::vector<float>{1.0f, 2.0f}));
    // No such container: nothing more spawns.
    xManager.Spawn(&xRecord, 201u, 999u);
    EXPECT_EQ(s_xMade.size(), 2u);
    apxSquads.clear();
    // The list is read again because the second call may have changed it. The pointers are copied
    // out first, since deleting squads while walking their own list would change it underfoot.
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* px) { apxSquads.push_back(px); });
    for (ZT_ServerEntity_Squad* px : apxSquads)
        delete px;
    ZT_ServerEntity_Squad::ShutdownMempools();
}

// A checkpoint load makes the containers and the manager anew from their
// records and runs no post-load pass: the relinks gather each container's
// points again and give the manager its fallback containers back, so a
// reinforcement call after the load spawns where the saved game's would.
TEST_F(SpawnContainers, ACheckpointsContainersGatherTheirPointsAgainAsTheLoadRelinks)
{
    MakePoint(100u, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    MakePoint(101u, Tolva_Vector_3(50.0f, 0.0f, 0.0f));
    auto& rxSaved = MakeContainer(200u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f);
    // The last argument marks a fallback container, which is what the manager's list is built
    // from.
    rxSaved.SetRules(false, false, 10.0f, true);
    std::vector<unsigned char> const xRecord = Write(rxSaved);
    auto& rxRead = Own<ZT_ServerEntity_SpawnPointContainer>(201u);
    // The copy gets its volumes and rules from the record. The gathered points are not part of it,
    // which the zero count below shows.
    ASSERT_TRUE(Read(rxRead, xRecord));
    ZT_ServerEntity_SpawnManager xManager(4200u);
    EXPECT_EQ(rxRead.GetNumInfantrySpawnPoints(), 0u);
    EXPECT_TRUE(xManager.GetFallbackContainerGuids().empty());

    ZT_CheckpointRelinks::AfterLoad();
    // Point 101 at x = 50 lies outside the 10 m sphere, so one point is right for both containers.
    ASSERT_EQ(rxRead.GetNumInfantrySpawnPoints(), 1u);
    EXPECT_EQ(rxRead.GetInfantrySpawnPoint(0)->GetGuid(), 100u);
    // The container read from the record counts as a fallback too, because that rule was saved
    // with it.
    EXPECT_EQ(xManager.GetFallbackContainerGuids(), (std::vector<unsigned int>{200u, 201u}));
    // Gathered again, nothing is counted twice.
    ZT_CheckpointRelinks::AfterLoad();
    // A second pass has to replace the gathered lists and not add to them, for the container and
    // the manager alike.
    EXPECT_EQ(rxSaved.GetNumInfantrySpawnPoints(), 1u);
    EXPECT_EQ(xManager.GetFallbackContainerGuids().size(), 2u);
}

TEST_F(SpawnContainers, ChoosingOutOfThePlayersWayFallsBack)
{
    auto& rxAhead = MakeContainer(200u, Tolva_Vector_3(0.0f, 0.0f, 20.0f), 2.0f);
    auto& rxNear = MakeContainer(201u, Tolva_Vector_3(0.0f, 0.0f, -5.0f), 2.0f);
    MakeContainer(202u, Tolva_Vector_3(0.0f, 0.0f, 40.0f), 2.0f);
    // The container 20 m ahead must not be in view, whatever its distance. The one 5 m behind must
    // keep 10 m from a player, whatever he looks at.
    rxAhead.SetRules(true, false, 10.0f, false);
    rxNear.SetRules(false, true, 10.0f, false);
    std::vector<ZT_ServerEntity_SpawnPointContainer::PlayerView> const xFacingAhead = {{Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)}};
    std::vector<ZT_ServerEntity_SpawnPointContainer::PlayerView> const xFacingBack = {{Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, -1.0f)}};
    // From z = -50 the near container is 45 m away, and the other one is exactly side-on to the
    // view along x. Neither rule is broken.
    std::vector<ZT_ServerEntity_SpawnPointContainer::PlayerView> const xFar = {{Tolva_Vector_3(0.0f, 0.0f, -50.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f)}};
    float fDistance = 0.0f;
    // Exactly side-on is not in view (the angle must be below pi/2).
    EXPECT_FALSE(ZT_ServerEntity_SpawnPointContainer::CanPlayerSeeContainer(rxAhead, {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f)}, fDistance));
    // The distance is filled in even when the answer is no.
    EXPECT_FLOAT_EQ(fDistance, 20.0f);
    struct Case
    {
        std::vector<ZT_ServerEntity_SpawnPointContainer::PlayerView> const* pxPlayers;
        std::vector<unsigned int> xFallbacks;
        // 0 means that either container of the record will do, because the choice between them is
        // random.
        unsigned int uExpected;
    } const axCases[] = {
        {&xFacingBack, {}, 200u},      // the near one is too close, the other unseen
        {&xFar, {}, 0u},               // both clear: either
        {&xFacingAhead, {202u}, 202u}, // both in the way: the fallback
        {&xFacingAhead, {}, 0u},       // no fallback: one of the record's
    };
    for (Case const& rx : axCases)
    {
        // Containers that break their own rule for a player are dropped first. If none is left the
        // fallbacks are used, and without fallbacks the choice goes back to the full list.
        unsigned int const uChosen = ZT_ServerEntity_SpawnPointContainer::ChooseContainerOutOfPlayersWay({200u, 201u}, rx.xFallbacks, *rx.pxPlayers);
        if (rx.uExpected)
            EXPECT_EQ(uChosen, rx.uExpected);
        else
            EXPECT_TRUE(uChosen == 200u || uChosen == 201u) << uChosen;
    }
    // With no containers in the record the answer is 999, even though a fallback is offered.
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::ChooseContainerOutOfPlayersWay({}, {202u}, xFar), 999u);
    EXPECT_EQ(ZT_ServerEntity_SpawnPointContainer::ChooseRndContainerFromList({}), 999u);
}

TEST_F(SpawnContainers, RecordsRoundTripAndRefuseDamage)
{
    auto& rxContainer = MakeContainer(200u, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 4.0f);
    rxContainer.SetRules(true, true, 12.5f, true);
    std::vector<unsigned char> const xGame = Write(rxContainer);
    ZT_ServerEntity_SpawnPointContainer xBack(201u);
    ASSERT_TRUE(Read(xBack, xGame));
    EXPECT_EQ(Write(xBack), xGame);
    // 3 m from the centre at z = 3 and so within the radius of 4: the sphere itself came back from
    // the record.
    EXPECT_TRUE(xBack.Contains(Tolva_Vector_3(1.0f, 2.0f, 6.0f)));
    EXPECT_TRUE(xBack.IsFallback());

    // Version 1001: the view flag after the volumes, the rest as constructed.
    std::vector<unsigned char> xV1001(xGame.begin(), xGame.end() - 6);
    // The version is little-endian, so changing the low byte to 0xE9 makes it 0x3E9, or 1001. The
    // six bytes cut from the end are the distance and the two single-byte rules after it, which
    // this version does not hold.
    xV1001[0] = 0xE9;
    ZT_ServerEntity_SpawnPointContainer xOld(202u);
    ASSERT_TRUE(Read(xOld, xV1001));
    EXPECT_TRUE(xOld.IsNotInPlayerView());
    // The record was written with 12.5, so 10 can only be the constructed value.
    EXPECT_FLOAT_EQ(xOld.GetDistance(), 10.0f);
    EXPECT_FALSE(xOld.KeepsDistance());

    std::vector<unsigned char> xNaN = xGame;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The distance sits six bytes from the end. Setting it to not-a-number leaves the length
    // right, so the read must fail on the value itself.
    std::memcpy(xNaN.data() + xNaN.size() - 6, &fNaN, 4);
    ZT_ServerEntity_SpawnPointContainer xBad(203u);
    EXPECT_FALSE(Read(xBad, xNaN));
    EXPECT_FALSE(Read(xBad, std::vector<unsigned char>(xGame.begin(), xGame.end() - 1)));
    // The damaged records had the fallback rule set. It is still off, so neither refused read
    // changed the container.
    EXPECT_FALSE(xBad.IsFallback());
}

TEST_F(Spawning, InfantryControllerForwards123ToItsEntitiesInPlay)
{
    MakePoint(100u);
    auto& rxController = Own<ZT_ServerNode_SpawnController>(110u);
    rxController.SetEntityActive(true);
    rxController.SetLimits(5, -1);
    rxController.SetSpawnPoints({100u});
    auto& rxEntry = rxController.AddEntry();
    rxEntry.m_uBlueprintTypeHash = kuPropType;
    rxEntry.m_uBlueprintHash = kuCrate;
    SpawnMessage xSpawn(0, 0, 0, 1);
    rxController.HandleMessage(&xSpawn.xMessage);
    // Two spawns from the same message, so there is one entity to take out of play and one that
    // stays.
    rxController.HandleMessage(&xSpawn.xMessage);
    ASSERT_EQ(rxController.GetNumInPlay(), 2u);
    if (!Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(s_xMade[0]->GetGuid(), true))
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Erase(s_xMade[0]->GetGuid());
    // The first prop is taken out at the controller as well as at the point. The controller
    // forwards by its own list, so this is what keeps message 123 away from it.
    Tolva_ServerNode_SpawnController::DoSpawnedEntityOutOfPlay(s_xMade[0]->GetGuid(), true);
    Tolva_Message x123;
    x123.usMsgID = ZT_ServerNode_SpawnController::kusMsgForwardToInPlay;
    EXPECT_TRUE(rxController.HandleMessage(&x123));
    // Forwarding only queues the message; the props see it when the network is updated.
    Tolva_Network::Update();
    EXPECT_TRUE(static_cast<Prop*>(s_xMade[0])->m_xReceived.empty());
    EXPECT_EQ(static_cast<Prop*>(s_xMade[1])->m_xReceived, std::vector<unsigned short>{123});
}

// Vehicle blueprints of types 0 (truck), 3 (half-track), 4 (tank) and 14
// (no kind), made through the kinds' registered factories.
class SpawnedVehicles : public SpawnContainers
{
protected:
    static constexpr unsigned int kuVehicleType = ZT_Spawning::kuVehicleBlueprintTypeHash;
    static constexpr unsigned int kuTruckBP = 0x7E5A0001u, kuHalfTrackBP = 0x7E5A0002u, kuTankBP = 0x7E5A0003u, kuOddBP = 0x7E5A0004u;
    static constexpr unsigned short kausKinds[] = {0x8016, 0x802B, 0x8017};
    void SetUp() override
    {
        // The base goes first because it brings up the blueprint system that the new blueprints
        // are added to. It also installs the fixture's own creator, so the game's has to be
        // installed after it to take effect.
        SpawnContainers::SetUp();
        unsigned int const auBlueprints[][2] = {{kuTruckBP, 0}, {kuHalfTrackBP, 3}, {kuTankBP, 4}, {kuOddBP, 14}};
        for (auto const& rxBP : auBlueprints)
            tolva_testblueprints::Set(tolva_testblueprints::Add(kuVehicleType, rxBP[0]), ZT_ServerEntity_Vehicle::kuParamVehicleType,
                                      static_cast<int>(rxBP[1]));
        // The factories pass through Track, so vehicles land in the made list like all other
        // spawned entities and TearDown deletes them.
        Tolva_EntityClass_Registry::RegisterServerClass(0x8016, [](unsigned int g) { return Track(ZT_ServerVehicle_Truck::Create(g)); });
        Tolva_EntityClass_Registry::RegisterServerClass(0x802B, [](unsigned int g) { return Track(ZT_ServerVehicle_HalfTrack::Create(g)); });
        Tolva_EntityClass_Registry::RegisterServerClass(0x8017, [](unsigned int g) { return Track(ZT_ServerVehicle_Tank::Create(g)); });
        ZT_ServerNode_SpawnPoint::InstallEntityCreator();
    }
    void TearDown() override
    {
        // The registry outlives the test, so the factories are taken out again for all three
        // kinds.
        for (unsigned short usClass : kausKinds)
            Tolva_EntityClass_Registry::RegisterServerClass(usClass, nullptr);
        SpawnContainers::TearDown();
    }
    static ZT_ServerEntity_Vehicle* LastVehicle()
    {
        // The cast both tests for a vehicle and converts to it. Crew members are made after their
        // vehicle, so the newest entity is often an actor and is passed over.
        for (auto it = s_xMade.rbegin(); it != s_xMade.rend(); ++it)
            if (auto* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle*>(*it))
                return pxVehicle;
        return nullptr;
    }
};

TEST_F(SpawnedVehicles, EachBlueprintTypeMakesItsOwnEntityAtThePoint)
{
    ZT_ServerNode_SpawnPoint& rxPoint = MakePoint(100u, Tolva_Vector_3(3.0f, 0.0f, 5.0f));
    struct Case
    {
        unsigned int uType, uBlueprint;
        // A row with 0 expects nothing to be made; where it also has console text, the refusal
        // must be reported there.
        unsigned short usClass; // 0: nothing made
        wchar_t const* pwszConsole;
    } const axCases[] = {
        {kuActorType, kuSoldier, ZT_ServerEntity_Actor::kusClassID, nullptr},
        {kuVehicleType, kuTruckBP, 0x8016, nullptr},
        {kuVehicleType, kuHalfTrackBP, 0x802B, nullptr},
        {kuVehicleType, kuTankBP, 0x8017, nullptr},
        {kuVehicleType, kuOddBP, 0, L"vehicle type 14"},
        {kuPropType, kuCrate, 0, nullptr},
    };
    for (Case const& rx : axCases)
    {
        std::size_t const uMade = s_xMade.size();
        SpawnMessage xSpawn(rx.uBlueprint, rx.uType, 0, 1);
        rxPoint.HandleMessage(&xSpawn.xMessage);
        if (!rx.usClass)
        {
            EXPECT_EQ(s_xMade.size(), uMade) << std::hex << rx.uBlueprint;
            if (rx.pwszConsole)
                EXPECT_TRUE(ConsoleSaid(rx.pwszConsole));
            continue;
        }
        ASSERT_EQ(s_xMade.size(), uMade + 1) << std::hex << rx.uBlueprint;
        // Actors and vehicles share this base, so one cast serves for all rows that make
        // something.
        auto* const pxMade = dynamic_cast<ZT_ServerEntity_PhysicalObject*>(s_xMade.back());
        ASSERT_NE(pxMade, nullptr);
        EXPECT_EQ(pxMade->GetClassID(), rx.usClass);
        if (rx.uType == kuVehicleType)
            EXPECT_EQ(pxMade->GetBlueprintHash(), rx.uBlueprint);
        EXPECT_EQ((pxMade->GetPosition() - Tolva_Vector_3(3.0f, 0.0f, 5.0f)).MagnitudeSqd(), 0.0f);
        EXPECT_TRUE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(pxMade->GetGuid()));
    }
    // Four of the six rows made an entity. Refused blueprints must not be counted as in play.
    EXPECT_EQ(rxPoint.GetNumInPlay(), 4u);
    ASSERT_NE(LastVehicle(), nullptr);
    EXPECT_EQ(LastVehicle()->GetVehicleType(), 4);
}

TEST_F(SpawnedVehicles, AControllersVehicleIsCrewedThroughItsOwnSeats)
{
    MakePoint(100u);
    auto& rxController = MakeCrewedController(kuVehicleType, kuTruckBP);
    SpawnMessage xSpawn(0, 0, 0, 1);
    EXPECT_TRUE(rxController.HandleMessage(&xSpawn.xMessage));
    ZT_ServerEntity_Vehicle* const pxTruck = LastVehicle();
    ASSERT_NE(pxTruck, nullptr);
    EXPECT_EQ(rxController.GetLastVehicleGuid(), pxTruck->GetGuid());
    EXPECT_EQ(rxController.GetNumInPlay(), 1u);
    // A truck's seats past the driver's only where an entry names a blueprint.
    for (unsigned int uSeat = 0; uSeat < pxTruck->GetMaxNumPassengers(); ++uSeat)
    {
        // Looks the guid in the seat up as an actor, so an empty seat comes out as null and needs
        // no special value.
        ZT_ServerEntity_Actor const* const pxCrew = ZT_ServerEntity_Actor::FindActor(pxTruck->GetPassengerGuid(uSeat));
        EXPECT_EQ(pxCrew != nullptr, uSeat == 0 || uSeat == 3) << uSeat;
        if (pxCrew)
            EXPECT_EQ(pxCrew->GetSquadGuid(), 302u);
    }
}

TEST_F(SpawnedVehicles, ASpawnedVehicleKeepsItsGamesceneBackAndTakesItsTarget)
{
    MakePoint(100u);
    auto& rxController = Own<ZT_ServerNode_VehicleSpawnController>(120u);
    rxController.SetEntityActive(true);
    rxController.SetLimits(10, -1);
    rxController.SetSpawnPoints({100u});
    auto& rxEntry = rxController.AddEntry();
    rxEntry.m_uBlueprintTypeHash = kuVehicleType;
    rxEntry.m_uBlueprintHash = kuTruckBP;
    SpawnMessage xSpawn(0, 0, 0, 1);
    ASSERT_TRUE(rxController.HandleMessage(&xSpawn.xMessage));
    ZT_ServerEntity_Vehicle* const pxTruck = LastVehicle();
    ASSERT_NE(pxTruck, nullptr);
    auto* const pxBrain = dynamic_cast<ZT_Brain_Vehicle*>(pxTruck->GetBrain());
    ASSERT_NE(pxBrain, nullptr);
    // Each way a vehicle is readied: the initial gamescene moves into the
    // deferred slot, the framework is left none to push.
    struct Case
    {
        char const* pszName;
        bool bManager;
        unsigned int uInitial;
    };
    Case const axCases[] = {{"controller, a node named", false, 77u},
                            {"manager, a node named", true, 78u},
                            {"controller, none named", false, Kovo_Brain::kuNoGamescene}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        pxBrain->SetInitialGamesceneGuid(rxCase.uInitial);
        pxBrain->SetGamesceneOption(true);
        // Only the manager's call fills this in; what it returns there is not checked.
        unsigned short usClass = 0;
        // A manager and a controller ready a vehicle through different neighbours, and both must
        // leave the brain in the same state.
        if (rxCase.bManager)
            EXPECT_TRUE(ZT_SpawnManager_Neighbours::Get().PrepareSpawnedVehicle(pxTruck->GetGuid(), usClass));
        else
            ZT_Spawning_Neighbours::Get().DeferBrainGamescene(*pxTruck);
        // The initial guid is moved, not copied. In the last row there is none to move, and the
        // slot must then hold none as well and not the 78 of the row before.
        EXPECT_EQ(pxBrain->GetDeferredGamesceneGuid(), rxCase.uInitial);
        EXPECT_EQ(pxBrain->GetInitialGamesceneGuid(), Kovo_Brain::kuNoGamescene);
        EXPECT_FALSE(pxBrain->GetGamesceneOption());
    }
    // The target: the vehicle's brain; a guid that is no vehicle, or an
    // entity that is none, changes nothing.
    ZT_SpawnManager_Neighbours::Get().SetVehicleTargetGamescene(pxTruck->GetGuid(), 401u);
    // A guid that belongs to no vehicle. The check for 401 comes after this call, so a stray write
    // of 402 would show.
    ZT_SpawnManager_Neighbours::Get().SetVehicleTargetGamescene(pxTruck->GetGuid() + 1000u, 402u);
    EXPECT_EQ(pxBrain->GetTargetGamesceneGuid(), 401u);
    ZT_ServerNode_SpawnPoint& rxNotAVehicle = *ZT_ServerNode_SpawnPoint::GetList().FindEntity(100u, true);
    // A spawn point is a live entity but no vehicle, so the call has to find that out itself and
    // return without touching a brain.
    ZT_Spawning_Neighbours::Get().DeferBrainGamescene(rxNotAVehicle);
}

TEST_F(SpawnedVehicles, TheManagersTruckCarriesTheRecordsInfantryAsReinforcement)
{
    ZT_ServerEntity_Squad::InitialiseMempools();
    MakeNode(400u, ZT_ServerEntity_SpawnPointContainer::kuVehicleNodeBlueprint);
    unsigned int const auVehicleLink[] = {400u};
    // Linked to the vehicle node, so the truck comes out here; point 101 has no link and is left
    // for infantry.
    MakePoint(100u, Tolva_Vector_3(1.0f, 0.0f, 0.0f)).SetLinks(auVehicleLink, 1);
    MakePoint(101u, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    MakeContainer(200u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f).PostLoadInitialise();
    ZT_ServerEntity_SpawnManager xManager(4200u);
    ZT_SpawnRecord xRecord;
    // One truck and nine soldiers: one more than the truck has seats for, so both ways of arriving
    // are used.
    xRecord.Entries = {{kuTruckBP, kuVehicleType, 1}, {kuSoldier, kuActorType, 9}};
    EXPECT_TRUE(xManager.Spawn(&xRecord, 200u, 999u));
    ZT_ServerEntity_Vehicle* const pxTruck = LastVehicle();
    ASSERT_NE(pxTruck, nullptr);
    EXPECT_EQ(pxTruck->GetClassID(), 0x8016);
    EXPECT_EQ((pxTruck->GetPosition() - Tolva_Vector_3(1.0f, 0.0f, 0.0f)).MagnitudeSqd(), 0.0f);
    // The truck is marked as a reinforcement that is still on its way; arriving is a separate flag
    // and must not be set by the spawn.
    EXPECT_TRUE(pxTruck->GetSaved().bSpawnedReinforcement);
    EXPECT_FALSE(pxTruck->GetSaved().bReinforcementArrived);
    Kovo_Brain const* const pxBrain = pxTruck->GetBrain();
    ASSERT_NE(pxBrain, nullptr);
    EXPECT_EQ(pxBrain->GetInitialGamesceneGuid(), Kovo_Brain::kuNoGamescene);
    EXPECT_FALSE(pxBrain->GetGamesceneOption());
    // 0 is the truck's vehicle type, so the brain must start with the tree belonging to that type.
    EXPECT_EQ(pxBrain->GetInitialTreeHash(), ZT_ServerEntity_Vehicle::GetBTNameHashForVehicleType(0));
    // No near object: its spawn point reports no node, so no target gamescene.
    ZT_Brain_Vehicle const* const pxVehicleBrain = dynamic_cast<ZT_Brain_Vehicle const*>(pxBrain);
    ASSERT_NE(pxVehicleBrain, nullptr);
    EXPECT_EQ(pxVehicleBrain->GetTargetGamesceneGuid(), Kovo_Brain::kuNoGamescene);
    EXPECT_EQ(pxVehicleBrain->GetDeferredGamesceneGuid(), Kovo_Brain::kuNoGamescene) << "its blueprint named none";
    // Eight of the nine ride in the truck's seats, one walks from the infantry point.
    unsigned int uSeated = 0;
    // Counts seats whose guid leads to a living actor. The comparison adds 0 or 1 to the sum.
    for (unsigned int uSeat = 0; uSeat < pxTruck->GetMaxNumPassengers(); ++uSeat)
        uSeated += ZT_ServerEntity_Actor::FindActor(pxTruck->GetPassengerGuid(uSeat)) != nullptr;
    EXPECT_EQ(uSeated, 8u);
    unsigned int uActors = 0;
    for (Tolva_Entity_Server* px : s_xMade)
        uActors += px->GetClassID() == ZT_ServerEntity_Actor::kusClassID;
    // Nine in all with eight seated leaves one who was spawned outside the truck; nobody is
    // dropped or made twice.
    EXPECT_EQ(uActors, 9u);
    std::vector<ZT_ServerEntity_Squad*> apxSquads;
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* px) { apxSquads.push_back(px); });
    // Squads come from the pools and not from the made list, so they are deleted here, before the
    // pools are shut down.
    for (ZT_ServerEntity_Squad* px : apxSquads)
        delete px;
    ZT_ServerEntity_Squad::ShutdownMempools();
}
} // namespace zt_spawning_test
