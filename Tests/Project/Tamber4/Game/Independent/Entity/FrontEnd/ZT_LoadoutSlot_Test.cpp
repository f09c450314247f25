// The loadout slots: records old and new, create data, the client's
// placement queries and item display.
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ClientEntity_LoadoutItemSlot.h"
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <memory>
#include <string>
#include <vector>

namespace ZT_LoadoutSlot_Test
{
using ServerItem = ZT_ServerEntity_LoadoutItemSlot;
using ServerRifle = ZT_ServerEntity_LoadoutRifleSlot;
using ClientItem = ZT_ClientEntity_LoadoutItemSlot;
using ClientRifle = ZT_ClientEntity_LoadoutRifleSlot;
// Pi over two, used both for kxTurn and for the blueprint angle below, so the two quarter turns
// agree to float precision.
constexpr float kfHalfPi = 1.57079632679f;

// Compares component by component with an absolute tolerance of 1e-4. The checks are non-fatal, so
// one call can report up to three differences, all labelled with szWhat.
void ExpectNear(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, char const* szWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << szWhat;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << szWhat;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << szWhat;
}

// The same rotation (q and -q alike).
void ExpectSameRotation(Tolva_Quat const& a, Tolva_Quat const& b, char const* szWhat)
{
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and its sign flips between q and -q. Squaring removes the sign: equal rotations give 1,
    // while rotations a quarter turn apart give cos(45 degrees) squared, or 0.5. The tolerance on
    // the square lets through about 0.02 radians. Both inputs must be normalised for this to hold.
    float const fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(fDot * fDot, 1.0f, 1e-4f) << szWhat;
}

// Looks for the text as a substring of the stored console lines. Clear the store before the read
// under test, or a line from an earlier read can satisfy the search.
bool ConsoleSaid(char const* szText)
{
    // The stored lines are wide strings, so the text is widened one char at a time, which converts
    // ASCII correctly but not multi-byte characters.
    std::wstring const xWanted(szText, szText + std::char_traits<char>::length(szText));
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine.find(xWanted) != std::wstring::npos)
            return true;
    return false;
}

// A quarter turn about the y axis. Slots posed with it tell slot-relative values from world
// values, which an unturned slot at the origin would leave equal.
Tolva_Quat const kxTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), kfHalfPi);

// Both halves live in vectors of owning pointers, so the references from MakeServer and MakeClient
// stay valid while the vectors grow and die when a vector is cleared. Two tests clear the servers
// early on purpose.
class ZT_LoadoutSlotTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        // The type is created under the hash the client slot names for its item types, so that
        // SetItemHash can find what AddItem inserts. The buckets are allocated here, before a test
        // inserts a blueprint.
        m_pxItems = Tolva_Blueprint_System::CreateType(ClientItem::kuItemTypesHash);
        m_pxItems->GetBlueprints().AllocateBuckets(8);
    }
    void TearDown() override
    {
        // The slots go first, so their destructors do not run against a blueprint system or
        // physics that is already shut down. The shutdowns then follow in the reverse order of
        // SetUp.
        m_axServers.clear();
        m_axClients.clear();
        Tolva_Blueprint_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    template <class T>
    T& MakeServer(unsigned int uGuid, Tolva_Vector_3 const& xPosition = {}, Tolva_Quat const& xRotation = {})
    {
        m_axServers.emplace_back(new T(uGuid));
        // The vector holds the slot by a base type; the cast to a reference throws std::bad_cast
        // on a mismatch instead of giving a null.
        T& rxSlot = dynamic_cast<T&>(*m_axServers.back());
        // The physics object is attached before the pose is set, so the position and orientation
        // calls run on a slot that already has its body.
        rxSlot.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        rxSlot.SetPosition(xPosition);
        rxSlot.SetOrientation(xRotation.GetMatrix());
        return rxSlot;
    }
    template <class T>
    T& MakeClient(unsigned int uGuid, Tolva_Vector_3 const& xPosition = {}, Tolva_Quat const& xRotation = {})
    {
        m_axClients.emplace_back(new T(uGuid));
        T& rxSlot = dynamic_cast<T&>(*m_axClients.back());
        // The default arguments are applied as a pose too. A test that needs a client half with no
        // pose of its own has to construct it directly.
        rxSlot.TeleportTo(xPosition, xRotation.GetMatrix());
        return rxSlot;
    }
    // An item blueprint; parameters by name hash.
    Tolva_Blueprint& AddItem(unsigned int uHash)
    {
        auto* const pxBlueprint = new Tolva_Blueprint();
        // The same hash is the blueprint's own ID and its key in the table. The raw pointer is
        // handed to the table and is not deleted by the fixture.
        pxBlueprint->SetHashIDs(uHash, 0);
        m_pxItems->GetBlueprints().Insert(uHash, pxBlueprint);
        return *pxBlueprint;
    }
    // T is deduced from the argument, so the literal's suffix picks the type given to SetValue:
    // 0x5Au goes in as an unsigned int, 4.0f as a float. Without the suffix they would be passed
    // as int and double.
    template <class T>
    static void Set(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
    {
        Tolva_Value xV;
        xV.SetValue(xValue);
        rxBlueprint.AddParameter(uName, xV);
    }
    // A level record of version v (0 to 6) after the physical object's record
    // of rxPose's pose.
    static void WriteLevelRecord(Tolva_Chunk_Stream& rxOut, unsigned int v, ServerItem const& rxPose, ZT_LoadoutSlot_Fields const& f,
                                 std::vector<ZT_LoadoutSlot_Placement> const& axRecords = {})
    {
        // Version 0 ends after the pose, 1 adds the camera and index, 2 the pop-up pose and
        // direction, 3 the pop-up time, and 5 and 6 a counted list of placements. Version 4 has
        // the same body as 3.
        rxOut << v;
        // The qualified name switches off virtual dispatch, so just the physical object's part of
        // rxPose is written. A plain call would run the slot's own save and nest a whole slot
        // record here.
        rxPose.ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxOut);
        if (v == 0)
            return;
        rxOut << f.xCameraOffset << f.xCameraRotation;
        if (v >= 2)
            rxOut << f.xPopupOffset << f.xPopupRotation;
        // The pop-up time sits between the pop-up pose and the direction, though the direction
        // came in with the older version, so the two blocks for version 2 cannot be merged.
        if (v >= 3)
            rxOut << f.fPopupTime;
        if (v >= 2)
            rxOut << f.xDirection << f.fDirectionScalar;
        rxOut << f.iIndex;
        // Tests for 5 exactly, since version 6 writes its placements in another form. In version 5
        // the base fields carry a world pose and no camera values follow.
        if (v == 5)
        {
            rxOut << static_cast<unsigned int>(axRecords.size());
            for (ZT_LoadoutSlot_Placement const& r : axRecords)
                rxOut << r.uItemHash << r.xBaseOffset << r.xBaseRotation; // world position and rotation
        }
        if (v == 6)
        {
            rxOut << static_cast<unsigned int>(axRecords.size());
            for (ZT_LoadoutSlot_Placement const& r : axRecords)
                r.Write(rxOut);
        }
    }
    static bool Read(Tolva_Entity& rxSlot, Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uCut = 0)
    {
        // GetPosition is the number of bytes written; the buffer itself may be larger. uCut drops
        // bytes from the end to imitate a damaged record and must not exceed the position, or the
        // unsigned subtraction wraps.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition() - uCut);
        return rxSlot.ReadFromChunkStream(xIn);
    }
    static bool ReadCreate(ClientItem& rxSlot, Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uCut = 0)
    {
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition() - uCut);
        return rxSlot.ReadFromClientCreateStream(xIn, 0.0f);
    }

    // Obtained from the blueprint system in SetUp, so it is to be used only until TearDown shuts
    // that system down.
    Tolva_BlueprintType* m_pxItems = nullptr;
    std::vector<std::unique_ptr<Tolva_ServerEntity_PhysicalObject>> m_axServers;
    std::vector<std::unique_ptr<Tolva_ClientEntity_PhysicalObject>> m_axClients;
};

ZT_LoadoutSlot_Fields SampleFields()
{
    ZT_LoadoutSlot_Fields f;
    // The values differ from a new slot's defaults, so a field that was not read shows up: 0.25
    // against 0.5 for the pop-up time, x against y for the direction, 2 against 0 for the scalar,
    // 4 against 9 for the index. The two rotations keep their defaults.
    f.xCameraOffset = {1.0f, 2.0f, 3.0f};
    f.xPopupOffset = {0.0f, 0.5f, 0.0f};
    f.fPopupTime = 0.25f;
    f.xDirection = {1.0f, 0.0f, 0.0f};
    f.fDirectionScalar = 2.0f;
    f.iIndex = 4;
    return f;
}

TEST_F(ZT_LoadoutSlotTest, NewServerSlotDefaults)
{
    ServerItem& rxSlot = MakeServer<ServerItem>(7000);
    EXPECT_EQ(rxSlot.GetFields().fPopupTime, 0.5f);
    EXPECT_EQ(rxSlot.GetFields().xDirection, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // Later tests use this 9 as the sign that a refused or skipped record left the fields alone.
    EXPECT_EQ(rxSlot.GetFields().iIndex, 9);
    EXPECT_EQ(rxSlot.GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible, 0u) << "a slot takes no damage";
    // MakeServer adds the slot to no list itself, so finding it here shows that construction
    // registers it.
    EXPECT_EQ(ServerItem::s_xList.FindEntity(7000, true), &rxSlot);
}

TEST_F(ZT_LoadoutSlotTest, SaveRoundTripsAndAnIndexAboveEightSavesZeroButIsSent)
{
    ServerItem& rxSource = MakeServer<ServerItem>(7001);
    ZT_LoadoutSlot_Placement xRecord;
    xRecord.uItemHash = 0x55u;
    xRecord.xBaseOffset = {0.0f, 1.0f, 0.0f};
    ZT_LoadoutSlot_Fields f = SampleFields();
    // 9 is above the limit of 8: reading a level record keeps it, saving writes 0 in its place,
    // and the create data send it as 9.
    f.iIndex = 9;
    Tolva_Chunk_Memory_Stream xLevel(1024u);
    WriteLevelRecord(xLevel, 6, rxSource, f, {xRecord, xRecord}); // the key twice: one record
    ServerItem& rxSlot = MakeServer<ServerItem>(7002);
    ASSERT_TRUE(Read(rxSlot, xLevel));
    EXPECT_EQ(rxSlot.GetPlacements().GetCount(), 1u);
    EXPECT_EQ(rxSlot.GetFields().iIndex, 9);

    Tolva_Chunk_Memory_Stream xSave(1024u);
    rxSlot.WriteToChunkStream(xSave);
    ServerItem& rxCopy = MakeServer<ServerItem>(7003);
    ASSERT_TRUE(Read(rxCopy, xSave));
    EXPECT_EQ(rxCopy.GetFields().iIndex, 0) << "the save clamps the index";
    EXPECT_EQ(rxCopy.GetFields().fPopupTime, 0.25f);
    ASSERT_NE(rxCopy.GetPlacements().Find(0x55u), nullptr);
    EXPECT_EQ(rxCopy.GetPlacements().Find(0x55u)->xBaseOffset, xRecord.xBaseOffset);
    // This read meets a slot that already holds the key, whereas xLevel had the key twice within
    // one record. Both ways must leave a single placement.
    ASSERT_TRUE(Read(rxCopy, xSave));
    EXPECT_EQ(rxCopy.GetPlacements().GetCount(), 1u) << "a record read again replaces its key";

    Tolva_Chunk_Memory_Stream xCreate(1024u);
    rxSlot.WriteToClientCreateStream(xCreate);
    // No server slot has the GUID 7100, so the client's values can come from the stream alone.
    // With a matching server half in the process, some would be taken from there.
    ClientItem& rxClient = MakeClient<ClientItem>(7100);
    ASSERT_TRUE(ReadCreate(rxClient, xCreate));
    EXPECT_EQ(rxClient.GetFields().iIndex, 9) << "the create data carries the index unclamped";
    EXPECT_EQ(rxClient.GetPlacements().GetCount(), 1u);
}

TEST_F(ZT_LoadoutSlotTest, OlderLevelRecords)
{
    Tolva_Vector_3 const xAt(10.0f, 0.0f, 0.0f);
    // The slot that writes the pose and the slots that read it stand alike, so the expected values
    // hold whether the conversion uses the recorded pose or the one given at creation.
    ServerItem& rxPose = MakeServer<ServerItem>(7010, xAt, kxTurn);
    {
        // Version 1: camera and index only, the camera made slot-relative.
        Tolva_Chunk_Memory_Stream xOut(1024u);
        WriteLevelRecord(xOut, 1, rxPose, SampleFields());
        ServerItem& rxSlot = MakeServer<ServerItem>(7011, xAt, kxTurn);
        ASSERT_TRUE(Read(rxSlot, xOut));
        EXPECT_EQ(rxSlot.GetFields().iIndex, 4);
        EXPECT_EQ(rxSlot.GetFields().fPopupTime, 0.5f);
        EXPECT_EQ(rxSlot.GetFields().xDirection, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(rxSlot.GetFields().fDirectionScalar, 0.0f);
        // Turning the stored offset by the slot's rotation must give back the recorded (1, 2, 3).
        // The position (10, 0, 0) plays no part: this camera offset is converted by rotation
        // alone.
        ExpectNear(kxTurn.Rotate(rxSlot.GetFields().xCameraOffset), SampleFields().xCameraOffset, "v1 camera");
        ExpectSameRotation(rxSlot.GetFields().xCameraRotation, kxTurn.GetInverse(), "v1 camera rotation");
    }
    {
        // Version 5: world placements become base placements relative to the slot.
        ZT_LoadoutSlot_Placement a, b;
        a.uItemHash = 0x61u;
        // Seen from the slot at (10, 0, 0), a lies at (0, 0, 2) and b at (1, 1, 0) in world axes,
        // and these are then turned by the inverse of the slot's rotation. Unlike the version 1
        // camera, the slot's position is subtracted.
        a.xBaseOffset = {10.0f, 0.0f, 2.0f};
        b.uItemHash = 0x62u;
        b.xBaseOffset = {11.0f, 1.0f, 0.0f};
        b.xBaseRotation = kxTurn;
        Tolva_Chunk_Memory_Stream xOut(1024u);
        WriteLevelRecord(xOut, 5, rxPose, SampleFields(), {a, b});
        ServerItem& rxSlot = MakeServer<ServerItem>(7012, xAt, kxTurn);
        ASSERT_TRUE(Read(rxSlot, xOut));
        ASSERT_EQ(rxSlot.GetPlacements().GetCount(), 2u);
        ZT_LoadoutSlot_Placement const* pxA = rxSlot.GetPlacements().Find(0x61u);
        ZT_LoadoutSlot_Placement const* pxB = rxSlot.GetPlacements().Find(0x62u);
        ASSERT_TRUE(pxA && pxB);
        ExpectNear(xAt + kxTurn.Rotate(pxA->xBaseOffset), a.xBaseOffset, "v5 base a");
        ExpectNear(xAt + kxTurn.Rotate(pxB->xBaseOffset), b.xBaseOffset, "v5 base b");
        ExpectSameRotation(pxB->xBaseRotation, Tolva_Quat(), "a world turn equal to the slot's is none");
        EXPECT_EQ(pxA->xCameraOffset, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        ExpectSameRotation(pxA->xCameraRotation, Tolva_Quat(), "v5 camera rotation");
    }
    {
        // A version above 6 is passed over.
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The float is content in a layout the reader cannot know. The read still returns true and
        // leaves the default index, unlike a record cut short, which returns false.
        xOut << 7u << 1.0f;
        ServerItem& rxSlot = MakeServer<ServerItem>(7013);
        ASSERT_TRUE(Read(rxSlot, xOut));
        EXPECT_EQ(rxSlot.GetFields().iIndex, 9);
    }
}

TEST_F(ZT_LoadoutSlotTest, RifleRecords)
{
    ServerItem& rxPose = MakeServer<ServerItem>(7020);
    ZT_LoadoutSlot_Fields const f = SampleFields();
    {
        // A bare version-3 item record: every attachment camera is the slot's.
        Tolva_Chunk_Memory_Stream xOut(1024u);
        // The stream starts with the item record itself, with no version word of the rifle's in
        // front and no attachment cameras behind. The rifle has to fill all its types from the
        // slot's camera offset (1, 2, 3).
        WriteLevelRecord(xOut, 3, rxPose, f);
        ServerRifle& rxRifle = MakeServer<ServerRifle>(7021);
        ASSERT_TRUE(Read(rxRifle, xOut));
        for (unsigned int u = 0; u < ServerRifle::kuNumAttachmentTypes; ++u)
            EXPECT_EQ(rxRifle.GetAttachmentCamera(u).xOffset, f.xCameraOffset) << "type " << u;
        EXPECT_EQ(rxRifle.GetFields().iIndex, 4);
    }
    {
        // Version 5 round trip with cameras of their own.
        Tolva_Chunk_Memory_Stream xOut(1024u);
        // The rifle's own version word comes first, then a complete item record with its own
        // version 6, then an offset and a rotation for each attachment type in index order.
        xOut << 5u;
        WriteLevelRecord(xOut, 6, rxPose, f);
        // The type number doubles as the x offset, so an entry read into the wrong place shows:
        // type 3 must hold (3, 0, 0).
        for (unsigned int u = 0; u < ServerRifle::kuNumAttachmentTypes; ++u)
            xOut << Tolva_Vector_3(static_cast<float>(u), 0.0f, 0.0f) << Tolva_Quat();
        ServerRifle& rxRifle = MakeServer<ServerRifle>(7022);
        ASSERT_TRUE(Read(rxRifle, xOut));
        EXPECT_EQ(rxRifle.GetAttachmentCamera(3).xOffset, Tolva_Vector_3(3.0f, 0.0f, 0.0f));
        Tolva_Chunk_Memory_Stream xSave(1024u);
        rxRifle.WriteToChunkStream(xSave);
        ServerRifle& rxCopy = MakeServer<ServerRifle>(7023);
        ASSERT_TRUE(Read(rxCopy, xSave));
        EXPECT_EQ(rxCopy.GetAttachmentCamera(4).xOffset, Tolva_Vector_3(4.0f, 0.0f, 0.0f));
        // Equal lengths show that the save takes up as much room as the hand-made record; the
        // bytes themselves are not compared.
        EXPECT_EQ(xSave.GetPosition(), xOut.GetPosition());
    }
}

TEST_F(ZT_LoadoutSlotTest, DamagedRecordsAndCreateDataAreRefusedAndChangeNothing)
{
    ServerItem& rxPose = MakeServer<ServerItem>(7030);
    ZT_LoadoutSlot_Placement xRecord;
    xRecord.uItemHash = 0x71u;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    WriteLevelRecord(xOut, 6, rxPose, SampleFields(), {xRecord});
    // With one byte cut, the index 4 is still whole in the stream, yet the slot must keep 9. The
    // reader therefore has to hold its values back until the whole record has been read.
    for (unsigned int uCut : {1u, 30u, 61u})
    {
        // Without this, the message from the previous cut would satisfy the ConsoleSaid check
        // below.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ServerItem& rxSlot = MakeServer<ServerItem>(7031 + uCut);
        EXPECT_FALSE(Read(rxSlot, xOut, uCut)) << "cut " << uCut;
        EXPECT_TRUE(ConsoleSaid("cut short")) << "cut " << uCut;
        EXPECT_EQ(rxSlot.GetFields().iIndex, 9) << "cut " << uCut;
        EXPECT_EQ(rxSlot.GetPlacements().GetCount(), 0u) << "cut " << uCut;
    }
    {
        // A count far past the bytes.
        Tolva_Chunk_Memory_Stream xHuge(1024u);
        WriteLevelRecord(xHuge, 6, rxPose, SampleFields());
        // No placements were written, so the count is the last four bytes of the record. Read low
        // byte first, the new bytes claim 268,435,455 placements with no data behind them, and the
        // reader must refuse.
        xHuge.Write(4, "\xff\xff\xff\x0f", xHuge.GetPosition() - 4);
        EXPECT_FALSE(Read(MakeServer<ServerItem>(7040), xHuge));
    }
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    MakeServer<ServerRifle>(7041).WriteToClientCreateStream(xCreate);
    for (unsigned int uCut : {1u, 28u, 100u})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        // The GUIDs 7151, 7178 and 7250 belong to no server slot here, so values taken from a
        // server half cannot hide a refused stream.
        ClientRifle& rxClient = MakeClient<ClientRifle>(7150 + uCut);
        EXPECT_FALSE(ReadCreate(rxClient, xCreate, uCut)) << "cut " << uCut;
        EXPECT_TRUE(ConsoleSaid("create data cut short")) << "cut " << uCut;
        EXPECT_EQ(rxClient.GetAttachmentCamera(0).xOffset, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(ZT_LoadoutSlotTest, PlacementQueriesFallBackFromRecordToBlueprintToOrigin)
{
    Tolva_Vector_3 const xAt(5.0f, 0.0f, 0.0f);
    ServerItem& rxServer = MakeServer<ServerItem>(7050, xAt, kxTurn);
    Tolva_Chunk_Memory_Stream xLevel(1024u);
    ZT_LoadoutSlot_Placement xRecord;
    xRecord.uItemHash = 0x81u;
    // The distances along z tell which source answered: 1 and 2 for the record's base and camera,
    // 3 for the slot's own camera, and 4 for the blueprint's base.
    xRecord.xBaseOffset = {0.0f, 0.0f, 1.0f};
    xRecord.xCameraOffset = {0.0f, 0.0f, 2.0f};
    ZT_LoadoutSlot_Fields f;
    f.xCameraOffset = {0.0f, 0.0f, 3.0f};
    f.xPopupOffset = {0.0f, 0.0f, 1.0f};
    WriteLevelRecord(xLevel, 6, rxServer, f, {xRecord});
    ASSERT_TRUE(Read(rxServer, xLevel));
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    rxServer.WriteToClientCreateStream(xCreate);
    m_axServers.clear(); // the client alone: its own create data counts

    // Both items need a skin, or SetItemHash would refuse them. 0x81 has a placement record; 0x82
    // has none and gives its base pose through parameters, with index 2 as the z offset and index
    // 1 as the turn about y.
    Set(AddItem(0x81u), ClientItem::kuSkinParameter, 0x5Au);
    Tolva_Blueprint& rxOther = AddItem(0x82u);
    Set(rxOther, ClientItem::kuSkinParameter, 0x5Bu);
    Set(rxOther, ClientItem::kauOffsetParameters[2], 4.0f);
    Set(rxOther, ClientItem::kauAngleParameters[1], kfHalfPi);
    // The physical object's create data place the client half (made as the
    // create message makes it, with no pose of its own), which then takes
    // that pose as its origin.
    m_axClients.emplace_back(new ClientItem(7051));
    ClientItem& rxSlot = dynamic_cast<ClientItem&>(*m_axClients.back());
    ASSERT_TRUE(ReadCreate(rxSlot, xCreate));
    ExpectNear(rxSlot.GetCurrentPosition(), xAt, "placed by the create data");
    ExpectNear(rxSlot.GetOriginPosition(), xAt, "origin");
    ExpectSameRotation(rxSlot.GetOriginOrientation(), kxTurn, "origin orientation");

    struct Case
    {
        unsigned int uItem; // 0: none shown yet, no blueprint
        Tolva_Vector_3 xBaseLocal, xCamLocal;
        Tolva_Quat xBaseRotationLocal;
    };
    Tolva_Quat const xBlueprintTurn(Tolva_Euler_3(0.0f, kfHalfPi, 0.0f));
    // The order matters: hash 0 is seen only before an item has been shown. It has no record or
    // blueprint, so the base falls to the origin and the camera to the slot's 3. 0x81 takes 1 and
    // 2 from its record. 0x82 takes its base 4 and its turn from the blueprint, and its camera
    // from the slot again.
    for (Case const& c : {Case{0u, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, Tolva_Quat()},
                          Case{0x81u, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, Tolva_Quat()},
                          Case{0x82u, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 3.0f}, xBlueprintTurn}})
    {
        if (c.uItem)
        {
            ASSERT_TRUE(rxSlot.SetItemHash(c.uItem, false));
        }
        ASSERT_EQ(rxSlot.GetCurrentItemHash(), c.uItem);
        ExpectNear(rxSlot.GetBasePosition(), xAt + kxTurn.Rotate(c.xBaseLocal), "base");
        ExpectNear(rxSlot.GetCamPosition(), xAt + kxTurn.Rotate(c.xCamLocal), "camera turns with the origin");
        // The pop-up offset is added in world axes: (0, 0, 1) stays along z although the slot is
        // turned.
        ExpectNear(rxSlot.GetPopupPosition(), rxSlot.GetBasePosition() + f.xPopupOffset, "pop-up offset unrotated");
        // The origin's rotation stands on the left and the item's own on the right. Both turn
        // about y here and would commute, so these cases do not catch a swapped order.
        ExpectSameRotation(rxSlot.GetBaseOrientation(), kxTurn * c.xBaseRotationLocal, "base orientation");
    }
}

TEST_F(ZT_LoadoutSlotTest, ShowingItems)
{
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    MakeServer<ServerRifle>(7060).WriteToClientCreateStream(xCreate);
    // The client below has the same GUID as this server slot. The server half is removed so that
    // the create data are the source of the client's values.
    m_axServers.clear();
    ClientRifle& rxSlot = MakeClient<ClientRifle>(7060);
    ASSERT_TRUE(ReadCreate(rxSlot, xCreate));
    EXPECT_EQ(rxSlot.GetFields().fDirectionScalar, 0.0f);

    Set(AddItem(0x91u), ClientItem::kuDefaultParameter, 0x1234u); // no skin
    EXPECT_FALSE(rxSlot.SetItemHash(0x91u, false));
    EXPECT_FALSE(rxSlot.SetItemHash(0x92u, false)) << "no blueprint";
    EXPECT_EQ(rxSlot.GetCurrentItemHash(), 0u);

    // The scope hangs on the rifle as attachment type 1 when the rifle shows.
    Tolva_Blueprint& rxScope = AddItem(0x93u);
    Set(rxScope, ClientItem::kuSkinParameter, 0x5Cu);
    // 0x4321 is the hash by which the attachment manager knows the scope, while GetAttachmentHash
    // reports its item hash 0x93.
    Set(rxScope, ClientItem::kuDefaultParameter, 0x4321u);
    Tolva_Blueprint& rxRifle = AddItem(0x94u);
    Set(rxRifle, ClientItem::kuSkinParameter, 0x5Du);
    // Showing the rifle hangs the item named here on it, with no call to SetAttachmentHash.
    Set(rxRifle, ClientItem::kuOwnAttachmentParameter, 0x93u);
    EXPECT_TRUE(rxSlot.SetItemHash(0x94u, false));
    EXPECT_EQ(rxSlot.GetCurrentItemHash(), 0x94u);
    EXPECT_FALSE(rxSlot.IsInvisible());
    EXPECT_TRUE(rxSlot.SetItemHash(0x94u, false)) << "the same item again";
    EXPECT_FALSE(rxSlot.SetAttachmentHash(2, 0x91u, false)) << "no skin";
    EXPECT_EQ(rxSlot.GetAttachmentHash(2), 0u);
    ASSERT_NE(rxSlot.GetAttachmentManager(), nullptr);
    EXPECT_TRUE(rxSlot.GetAttachmentManager()->DoesAttachmentExist(0x4321u));
    EXPECT_EQ(rxSlot.GetAttachmentHash(1), 0x93u);
    EXPECT_TRUE(rxSlot.SetItemHash(0x94u, false));
    EXPECT_TRUE(rxSlot.GetAttachmentManager()->DoesAttachmentExist(0x4321u)) << "showing the same item rebuilds nothing";
    EXPECT_FALSE(rxSlot.SetItemHash(0x91u, false));
    EXPECT_EQ(rxSlot.GetCurrentItemHash(), 0x94u) << "a refused item leaves the shown one";
    EXPECT_TRUE(rxSlot.GetAttachmentManager()->DoesAttachmentExist(0x4321u));
    EXPECT_TRUE(rxSlot.ClearAttachments());
    EXPECT_FALSE(rxSlot.GetAttachmentManager()->DoesAttachmentExist(0x4321u));

    rxSlot.SetPoppedUp(true);
    EXPECT_TRUE(rxSlot.IsPoppedUp());
    // The timer reads 0.5, the default pop-up time that the server half sent in its create data.
    EXPECT_EQ(rxSlot.GetPopupTimer(), 0.5f);
}

TEST_F(ZT_LoadoutSlotTest, TheClassCreatorsMakeBothHalves)
{
    std::unique_ptr<Tolva_Entity_Server> pxServer(ServerRifle::Create(7080));
    ASSERT_NE(pxServer, nullptr);
    EXPECT_EQ(pxServer->GetClassID(), ServerRifle::kusClassID);
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    pxServer->WriteToClientCreateStream(xCreate);
    pxServer.reset();
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = 7081;
    // The message borrows the stream's buffer, so xCreate has to stay alive until Create returns.
    // The size is the count of bytes written, not the 1024 reserved.
    xMessage.pData = const_cast<void*>(static_cast<void const*>(xCreate.GetBuffer()));
    xMessage.uDataSize = xCreate.GetPosition();
    std::unique_ptr<Tolva_Entity> pxClient(ClientRifle::Create(&xMessage));
    ASSERT_NE(pxClient, nullptr);
    EXPECT_EQ(pxClient->GetClassID(), ClientRifle::kusClassID);
    // The rifle is found through the item slot's list, so code that looks up slots by GUID need
    // not know which of the two classes it gets.
    ClientItem const* const pxSlot = ClientItem::s_xList.FindEntity(7081, true);
    ASSERT_NE(pxSlot, nullptr);
    EXPECT_EQ(static_cast<Tolva_Entity const*>(pxSlot), pxClient.get());
    EXPECT_EQ(pxSlot->GetFields().iIndex, 9);
    // uDataSize is still above zero here, so the null pointer alone has to stop the creation.
    xMessage.pData = nullptr;
    EXPECT_EQ(ClientItem::Create(&xMessage), nullptr) << "a create message without a payload";
}

TEST_F(ZT_LoadoutSlotTest, InOneProcessTheClientTakesTheServerHalfsValuesButNotItsIndex)
{
    Tolva_Vector_3 const xAt(0.0f, 0.0f, 8.0f);
    ServerItem& rxServer = MakeServer<ServerItem>(7070, xAt, kxTurn);
    // A second slot in the same pose writes the record, so reading it leaves rxServer at xAt and
    // turned by kxTurn.
    ServerItem& rxPose = MakeServer<ServerItem>(7071, xAt, kxTurn);
    ZT_LoadoutSlot_Placement a, b;
    a.uItemHash = 0xA1u;
    a.xBaseOffset = {1.0f, 0.0f, 0.0f};
    b.uItemHash = 0xA2u;
    b.xBaseOffset = {2.0f, 0.0f, 0.0f};
    Tolva_Chunk_Memory_Stream xLevel(1024u);
    WriteLevelRecord(xLevel, 6, rxPose, SampleFields(), {a, b});
    ASSERT_TRUE(Read(rxServer, xLevel));

    // The create data names the records in its own order with other values.
    ZT_LoadoutSlot_Fields xSent = SampleFields();
    // The sent 9 conflicts with the server half's pop-up time 0.25, and the sent index 6 with its
    // 4. The client must end with 0.25 and 6.
    xSent.fPopupTime = 9.0f;
    xSent.iIndex = 6;
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    xCreate << 0u; // no physical-object create data
    xSent.Write(xCreate, xSent.iIndex);
    // The records go out as b, a, the reverse of the server half's order. A client that matched
    // them by position instead of by hash would give 0xA1 the offset (2, 0, 0).
    ZT_LoadoutSlot_Placement c = b, d = a;
    c.xBaseOffset = d.xBaseOffset = {7.0f, 7.0f, 7.0f};
    xCreate << 2u;
    c.Write(xCreate);
    d.Write(xCreate);
    ClientItem& rxClient = MakeClient<ClientItem>(7070);
    ASSERT_TRUE(ReadCreate(rxClient, xCreate));
    // The client was made at the origin and the stream holds no pose, so (0, 0, 8) can come from
    // the server half alone.
    ExpectNear(rxClient.GetOriginPosition(), xAt, "the server half's position");
    EXPECT_EQ(rxClient.GetFields().fPopupTime, 0.25f);
    EXPECT_EQ(rxClient.GetFields().iIndex, 6);
    EXPECT_EQ(rxClient.GetPlacements().Find(0xA1u)->xBaseOffset, a.xBaseOffset);
    EXPECT_EQ(rxClient.GetPlacements().Find(0xA2u)->xBaseOffset, b.xBaseOffset);
}
} // namespace ZT_LoadoutSlot_Test
