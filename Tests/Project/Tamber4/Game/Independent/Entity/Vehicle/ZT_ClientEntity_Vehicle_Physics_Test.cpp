// The client vehicle's own body (made only where no server runs), its place
// from the threaded update, the compound-collision switches, the weak spots'
// material-response overrides with the tag's binoculars test, and the server
// half's compound switch and surface normal.
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_clientvehicle_physics_test
{
using namespace tolva_testblueprints;
using Vehicle = ZT_ClientEntity_Vehicle;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
// Passed as the type id to every vehicle made here and to the server half's Create, so both halves
// of a pair share it.
constexpr unsigned short kusTruck = 0x8016;
// kuBlueprint is the start of a counter: NewBlueprint increments before use, so the first vehicle
// blueprint is 0x7E51B001, the next 0x7E51B002. The descriptor and spot model hashes lie below
// that range, so the counter does not run into them.
constexpr unsigned int kuBlueprint = 0x7E51B000u, kuDescriptor = 0x7E51A001u, kuSpotModel = 0x7E51A002u;
// A weak spot created in this state counts as standing, so its model may follow the tag; the
// opposite case uses Vehicle::kuStateDestroyed.
constexpr unsigned int kuStanding = 0x201C7DA4u;   // "Attached"
// Each value serves twice: as the vehicle blueprint's parameter naming the spot's model, and as
// the weak spot's hash in the create data. The two must match or the spot gets no model.
constexpr unsigned int kuSpotA = 0xA1u, kuSpotB = 0xB2u;

// Just its address matters: a non-null project server handler is what makes the process count as a
// host in these cases.
bool HostHandler(Tolva_Message const*) { return true; }

// Answers the binoculars question from a plain flag, so a case can raise and lower them between
// two messages.
struct Settings final : ZT_Settings_Neighbours
{
    bool IsInBinoculars() const override { return bInBinoculars; }
    bool bInBinoculars = false;
};

// Builds vehicles that have a real skin, animation and physics world behind them. The helpers
// below cover creation, updates and messages; each case picks host or client by installing or
// clearing the server message handler.
class ZTClientVehiclePhysics : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The handler left by the base set-up is saved before it is cleared, so that cases start
        // as a pure client and TearDown can put it back.
        m_pfnSavedHandler = Tolva_Network::GetProjectServerMessageHandler();
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        // The settings keep a pointer to this member, so TearDown has to clear it before the
        // fixture object goes.
        ZT_Settings::SetNeighbours(&m_xSettings);
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        // The skin carries a compound collision proxy (one sphere).
        auto* const pxProxy = new Tolva_Collision_CompoundProxy();
        // One sphere of radius 2 centred at (0, -1, 0); the lists on either side of it stay empty.
        // The parts are in place before InitialiseBB is called.
        pxProxy->SetParts({}, {{{0.0f, -1.0f, 0.0f}, 2.0f}}, {});
        pxProxy->InitialiseBB();
        // The skin takes the proxy by raw pointer and the fixture keeps none. Vehicles reach it
        // through the skin named in their blueprint, so the tests need no other link to it.
        Tolva_Animation_System::GetSkin(Store::Skin())->SetCollisionCompoundProxy(pxProxy);
        NewBlueprint();
        // A box from x = -1 to x = 1. The tests tell this box from the default vehicle box by
        // address, not by size, so the extents carry no expectation.
        Tolva_Blueprint& rxDescriptor = Add(ZT_Collision_Descriptor::kuBlueprintType, kuDescriptor);
        Set(rxDescriptor, 0x47E96FB3u, -1.0f);   // CollisionBoxXMin
        Set(rxDescriptor, 0x47E96EC5u, 1.0f);    // CollisionBoxXMax
    }
    void TearDown() override
    {
        // Vehicles go first, while the skin, descriptors and blueprints they were made from still
        // exist; the shared tables are emptied after them, and the base tears down the physics
        // world last.
        m_axVehicles.clear();
        m_pxStore.reset();
        ZT_Collision_Descriptor::Shutdown();
        Tolva_Blueprint_System::Reset();
        ZT_Settings::SetNeighbours(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(m_pfnSavedHandler);
        LocalServerWithPhysics::TearDown();
    }
    // A fresh vehicle blueprint (with the skin) for the next vehicles.
    Tolva_Blueprint& NewBlueprint()
    {
        // A new hash on each call keeps parameters set for one case out of the next. Make uses the
        // latest blueprint, so a call here affects later vehicles and leaves earlier ones on
        // theirs.
        m_pxBlueprint = &Add(Vehicle::kuBlueprintType, ++m_uBlueprint);
        Set(*m_pxBlueprint, ZT_Vehicle_AnimationHandler::kuParamSkin, Store::Skin());
        return *m_pxBlueprint;
    }
    // A truck of the test blueprint made as the client makes it, at x = fX.
    Vehicle& Make(ZT_Vehicle_ClientCreateData const& rxData = {}, float fX = 0.0f)
    {
        // The size is read before the push, so the guids run 9930, 9931 and so on. The vector
        // holds pointers, so references handed out earlier stay valid when it grows.
        m_axVehicles.push_back(std::make_unique<Vehicle>(kusTruck, 9930 + static_cast<unsigned int>(m_axVehicles.size())));
        Vehicle& rxVehicle = *m_axVehicles.back();
        rxVehicle.SetBlueprint(Vehicle::kuBlueprintType, m_uBlueprint);
        rxVehicle.InitialiseFromBlueprint(*m_pxBlueprint);
        Tolva_Chunk_Memory_Stream xStream(256u);
        // A zero word goes ahead of the vehicle's record: the physical-object part of the stream
        // is empty.
        xStream << 0u;
        rxData.Write(xStream);
        // The length is the write position, not the 256 bytes asked for, so the reader sees
        // exactly what was written.
        Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), static_cast<unsigned int>(xStream.GetPosition()));
        EXPECT_TRUE(rxVehicle.ReadFromClientCreateStream(xIn, 0.0f));
        rxVehicle.TeleportTo(Tolva_Vector_3(fX, 0.0f, 0.0f), Tolva_Matrix_3x3());
        rxVehicle.PostCreateInitialise();
        return rxVehicle;
    }
    // Sends an update in which just the flags differ from the message's defaults. Flags are
    // replaced whole: passing 0 clears a bit sent earlier.
    static void Update(Vehicle& rxVehicle, unsigned int uFlags)
    {
        ZT_Message_Vehicle_ClientUpdate xUpdate;
        xUpdate.uFlags = uFlags;
        rxVehicle.ProcessClientUpdate(&xUpdate, -1.0f, false);
    }
    // The payload is taken by value because the message needs a writable pointer; the copy lives
    // until HandleMessage returns. An empty vector gives a size of 0, which suits messages without
    // a body.
    static void Deliver(Vehicle& rxVehicle, unsigned short usID, std::vector<unsigned char> axPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        rxVehicle.HandleMessage(&xMessage);
    }
    // Tells whether the spot's attached model respects material overrides. A missing model is
    // reported as a failure and answered with false; EXPECT is used since ASSERT cannot return
    // from a function with a value. Without that report a spot with no model would satisfy an
    // EXPECT_FALSE.
    static bool ModelRespects(Vehicle const& rxVehicle, unsigned int uSpot)
    {
        Tolva_AnimationAttachment const* const pxModel = rxVehicle.GetAnimationAttachment(uSpot);
        EXPECT_NE(nullptr, pxModel) << uSpot;
        return pxModel && pxModel->GetAttachedAnimation()->GetRespectMaterialOverrides();
    }

    Tolva_Network::MessageHandler m_pfnSavedHandler = nullptr;
    Settings m_xSettings;
    std::unique_ptr<Store> m_pxStore;
    // Points at the blueprint last made by NewBlueprint; m_uBlueprint is its hash, and the two
    // move together.
    Tolva_Blueprint* m_pxBlueprint = nullptr;
    unsigned int m_uBlueprint = kuBlueprint;
    // Owns the vehicles and must be emptied before the animation store and the blueprints are,
    // which TearDown does first.
    std::vector<std::unique_ptr<Vehicle>> m_axVehicles;
};

// Only a process without a server gives the vehicle a body, and not a
// wreck; the body is the default vehicle box, or the descriptor's, placed
// where the vehicle is; destruction takes it away.
TEST_F(ZTClientVehiclePhysics, ClientOnlyProcessesMakeTheBody)
{
    // The first two rows expect a body, on the default box and on the descriptor's. The third has
    // a server, the fourth a wreck, and either one alone is enough to leave the vehicle without a
    // body.
    struct Case
    {
        bool bHost;
        bool bDestroyed;
        bool bDescriptor;
        bool bBody;
    } const axCases[] = {{false, false, false, true}, {false, false, true, true}, {true, false, false, false}, {false, true, false, false}};
    for (Case const& c : axCases)
    {
        // Set before Make, since the choice to make a body falls during creation.
        Tolva_Network::SetProjectServerMessageHandler(c.bHost ? &HostHandler : nullptr);
        // The blueprint made here stays current for the two rows after it. They expect no body, so
        // its descriptor is of no consequence to them.
        if (c.bDescriptor)
            Set(NewBlueprint(), Vehicle::kuParamCollisionDescriptor, kuDescriptor);
        ZT_Vehicle_ClientCreateData xData;
        xData.bDestroyed = c.bDestroyed;
        Vehicle& rxVehicle = Make(xData, 12.0f);
        Tolva_Physics_Object const* const pxBody = rxVehicle.GetClientPhysicsObject();
        ASSERT_EQ(c.bBody, pxBody != nullptr) << c.bHost << c.bDestroyed;
        // The handle mirrors the body: its own handle while there is one, -1 otherwise.
        EXPECT_EQ(pxBody ? pxBody->GetHandle() : -1, rxVehicle.GetPhysicsObjectHandle());
        if (!pxBody)
            continue;
        EXPECT_EQ(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED, pxBody->GetType());
        // The shape is compared by address: the body refers to the shared default box or the
        // descriptor's box and has no copy of its own.
        Tolva_Collision_Object const* const pxShape =
            c.bDescriptor ? &ZT_Collision_Descriptor::GetDataByHash(kuDescriptor)->GetBox() : &Vehicle::GetDefaultVehicleBox();
        EXPECT_EQ(pxShape, pxBody->GetCollisionObject());
        EXPECT_FALSE(pxBody->IsIgnore());
        EXPECT_EQ(Tolva_Physics_Object::AXIS_CONSTRAINT_NONE, pxBody->GetAxisConstraint());
        EXPECT_EQ(rxVehicle.GetGuid(), pxBody->GetAssociatedEntityGuid());
        EXPECT_EQ(0x104u, pxBody->GetFlagsOfPolysToIgnore());
        EXPECT_FLOAT_EQ(5.0f, pxBody->GetGravityScale());
        EXPECT_TRUE(pxBody->GetActorsDontPushMe());
        EXPECT_FALSE(pxBody->GetActorDontPushActors());
        EXPECT_EQ(0x400u, pxBody->GetCollisionGroups());
        // All groups except the bits 0x20 and 0x80.
        EXPECT_EQ(0xFFFFFF5Fu, pxBody->GetCollisionGroupsToCollideWith());
        // An inverse mass of 0.00001 is a mass of 100,000.
        EXPECT_FLOAT_EQ(1e-5f, pxBody->GetInvMass(false));
        EXPECT_TRUE(pxBody->GetActorMoveAsVehicle());
        EXPECT_TRUE(pxBody->GetActorUseLargeVehicleAngleStep());
        EXPECT_TRUE(pxBody->ReportObjectCollisions());
        // No threaded update has run yet, so this place was given when the body was made.
        EXPECT_FLOAT_EQ(12.0f, pxBody->GetPosition().x);
        EXPECT_FALSE(rxVehicle.IsUsingCompoundProxyForCollision());
        EXPECT_TRUE(rxVehicle.CanUseCompoundPhysics());
    }
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    // The vehicle of the first row, which does have a body to lose.
    Vehicle& rxVehicle = *m_axVehicles.front();
    // The message carries no payload, and the body is gone as soon as it is handled, with no
    // update in between.
    Deliver(rxVehicle, Vehicle::kusMsgVehicleDestroyed, {});
    EXPECT_EQ(nullptr, rxVehicle.GetClientPhysicsObject());
    EXPECT_EQ(-1, rxVehicle.GetPhysicsObjectHandle());
}

// The threaded update puts each vehicle's body where the vehicle is and
// writes no other body and nothing shared; a static vehicle's body stays.
TEST_F(ZTClientVehiclePhysics, ThreadedUpdatePlacesOnlyItsOwnBody)
{
    // Three vehicles: one that moves and updates, one that stands by without updating, and a
    // static one that is teleported and updated as well.
    Vehicle& rxMoved = Make({}, 1.0f);
    Vehicle& rxOther = Make({}, 2.0f);
    ZT_Vehicle_ClientCreateData xStatic;
    xStatic.bStatic = true;
    Vehicle& rxParked = Make(xStatic, 3.0f);
    rxMoved.TeleportTo(Tolva_Vector_3(4.0f, -1.0f, 6.0f), Tolva_Matrix_3x3());
    rxParked.TeleportTo(Tolva_Vector_3(30.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    // Lowered first, so that a write by either threaded update would show in the check further
    // down.
    Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(false);
    rxMoved.ThreadedUpdate();
    rxParked.ThreadedUpdate();
    Tolva_Vector_3 const xMoved = rxMoved.GetClientPhysicsObject()->GetPosition();
    EXPECT_FLOAT_EQ(4.0f, xMoved.x);
    EXPECT_FLOAT_EQ(-1.0f, xMoved.y);
    EXPECT_FLOAT_EQ(6.0f, xMoved.z);
    // Neither teleported nor updated itself, so a changed x here would mean another vehicle's
    // update had written to this body.
    EXPECT_FLOAT_EQ(2.0f, rxOther.GetClientPhysicsObject()->GetPosition().x);
    EXPECT_FLOAT_EQ(3.0f, rxParked.GetClientPhysicsObject()->GetPosition().x) << "a static vehicle's body is not placed";
    EXPECT_FALSE(Tolva_Physics_Broadphase_System::GetStaticObjectsChanged());
    // Being placed from outside leaves the body's gravity setting on.
    EXPECT_TRUE(rxMoved.GetClientPhysicsObject()->FeelsGravity());
}

// The compound proxy of the skin: always with the blueprint's switch, else
// while allowed and the server's default-collision bit is clear (the bit
// set switches back to the descriptor's box); never on a host.
TEST_F(ZTClientVehiclePhysics, CompoundCollisionFollowsTheSwitchesAndTheDefaultCollisionBit)
{
    // The blueprint's first switch wins over the default-collision bit (rows one and five). With
    // just the second switch the bit decides: clear gives the proxy, set gives the box. With
    // neither there is no proxy even when the bit is clear.
    struct Case
    {
        bool bAlways;
        bool bAllowed;
        bool bDefaultCollision;
        bool bCompound;
    } const axCases[] = {{true, false, true, true},  {false, true, false, true}, {false, true, true, false},
                         {false, false, false, false}, {true, true, true, true}};
    for (Case const& c : axCases)
    {
        // Each row gets its own blueprint, since the two switches are read from it and would
        // otherwise carry over.
        Tolva_Blueprint& rxBlueprint = NewBlueprint();
        Set(rxBlueprint, Vehicle::kuParamCollisionDescriptor, kuDescriptor);
        Set(rxBlueprint, Vehicle::kuParamUseCompoundPhysics, c.bAlways);
        Set(rxBlueprint, Vehicle::kuParamCompoundPhysicsAllowed, c.bAllowed);
        Vehicle& rxVehicle = Make();
        Tolva_Physics_Object const* const pxBody = rxVehicle.GetClientPhysicsObject();
        ASSERT_NE(nullptr, pxBody);
        // The default-collision bit travels as kuFlagMoving, so a moving vehicle is the one that
        // uses the plain box.
        Update(rxVehicle, c.bDefaultCollision ? ZT_Message_Vehicle_ClientUpdate::kuFlagMoving : 0u);
        rxVehicle.ThreadedUpdate();
        EXPECT_EQ(c.bCompound, rxVehicle.IsUsingCompoundProxyForCollision()) << c.bAlways << c.bAllowed << c.bDefaultCollision;
        // Read through the pointer taken before the update: the switch changes the body's shape
        // and keeps the body itself.
        EXPECT_EQ(c.bCompound ? rxVehicle.GetCompoundCollisionObject() : rxVehicle.GetDefaultCollisionObject(), pxBody->GetCollisionObject());
        // Row two alone goes on from here: it is on the proxy and has no forcing switch, so the
        // bit can still bring it back.
        if (!c.bCompound || c.bAlways)
            continue;
        // Moving again: back to the descriptor's box and the class's proxy.
        Update(rxVehicle, ZT_Message_Vehicle_ClientUpdate::kuFlagMoving);
        rxVehicle.ThreadedUpdate();
        EXPECT_FALSE(rxVehicle.IsUsingCompoundProxyForCollision());
        EXPECT_EQ(&ZT_Collision_Descriptor::GetDataByHash(kuDescriptor)->GetBox(), pxBody->GetCollisionObject());
    }
    // A host leaves the switching to the server half.
    Tolva_Network::SetProjectServerMessageHandler(&HostHandler);
    // This vehicle comes from the first row, whose blueprint forces the proxy. Switched back by
    // hand, it stays on the box through a threaded update on a host, although the same update
    // would use the proxy on a client.
    Vehicle& rxVehicle = *m_axVehicles.front();
    rxVehicle.SwitchBackFromCompoundPhysics();
    rxVehicle.ThreadedUpdate();
    EXPECT_FALSE(rxVehicle.IsUsingCompoundProxyForCollision());
}

// A weak spot's model respects material overrides as the vehicle's tag says
// (never while its spot is destroyed); looking through binoculars, a tag
// leaves them to the binoculars.
TEST_F(ZTClientVehiclePhysics, WeakSpotModelsFollowTheTagOutsideBinoculars)
{
    // Set before Make, because the spots' models are looked up in the vehicle's blueprint while it
    // is created.
    Set(*m_pxBlueprint, kuSpotA, kuSpotModel);
    Set(*m_pxBlueprint, kuSpotB, kuSpotModel);
    Set(Add(Vehicle::kuBlueprintType, kuSpotModel), Tolva_GetHashID("Skin"), Store::Skin());
    // Provides a real player guid to name as the tagger in the messages below.
    ZT_Player const* const pxLocal = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxLocal);
    // Builds a 36-byte tag message of zeros with the tagger's guid at byte 4 and the on or off bit
    // at kuTagFlagsOffset. The same message with the bit clear removes the tag.
    auto const Tag = [&](Vehicle& rxVehicle, bool bTagged) {
        std::vector<unsigned char> axPayload(36, 0);
        unsigned int const uTagger = pxLocal->GetPlayerGuid();
        std::memcpy(axPayload.data() + 4, &uTagger, 4);
        axPayload[Vehicle::kuTagFlagsOffset] = bTagged ? 1 : 0;
        Deliver(rxVehicle, Vehicle::kusMsgTag, axPayload);
    };
    ZT_Vehicle_ClientCreateData xData;
    // Spot A stands with health 10 and spot B is destroyed from the start, so one vehicle shows
    // both answers to the same tag.
    xData.axWeakSpots = {{kuSpotA, kuStanding, 10.0f}, {kuSpotB, Vehicle::kuStateDestroyed, 0.0f}};
    Vehicle& rxVehicle = Make(xData);
    ASSERT_NE(nullptr, rxVehicle.GetAnimation());
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotA)) << "untagged";
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotB));

    m_xSettings.bInBinoculars = true;
    Tag(rxVehicle, true);
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotA)) << "the tag leaves binoculars alone";
    m_xSettings.bInBinoculars = false;
    // The same tag is sent again: the first one, sent with the binoculars up, did not touch the
    // models, and a repeat is still acted on.
    Tag(rxVehicle, true);
    EXPECT_TRUE(ModelRespects(rxVehicle, kuSpotA));
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotB)) << "a destroyed spot";
    Tag(rxVehicle, false);
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotA));

    // Every vehicle follows the settings' answer for its tag; a spot that
    // is destroyed meanwhile goes dark at its state change.
    m_xSettings.bInBinoculars = true;
    // Asserted because what follows needs it: the vehicle is untagged by now, so if the settings
    // said no, spot A would stay off and the next check could not tell the settings' answer from
    // the tag's.
    bool const bThroughBinoculars = ZT_Settings::IsMaterialOverrideAndSkinEffectEnabled(false);
    ASSERT_TRUE(bThroughBinoculars) << "the default difficulty shows overrides";
    // A static call with no vehicle argument: it reaches the live vehicles by itself.
    Vehicle::UpdateMaterialResponseOverrides();
    EXPECT_TRUE(ModelRespects(rxVehicle, kuSpotA));
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotB));
    // The payload is the spot's hash followed by its new state, four bytes each.
    unsigned int const auState[2] = {kuSpotA, Vehicle::kuStateDestroyed};
    std::vector<unsigned char> axState(sizeof auState);
    std::memcpy(axState.data(), auState, sizeof auState);
    Deliver(rxVehicle, Vehicle::kusMsgChangeContainerState, axState);
    EXPECT_FALSE(ModelRespects(rxVehicle, kuSpotA));
    ZT_Player_Manager::DestroyLocalPlayer();
}

// The server half switches to its client half's skin proxy; the surface
// normal is the environment's under the vehicle, along a 1.5 m ray down from
// half a metre above it.
TEST_F(ZTClientVehiclePhysics, ServerHalfTakesTheSkinProxyAndTheGroundNormal)
{
    // With a host the client half makes no body, so the body examined below is the server half's
    // own.
    Tolva_Network::SetProjectServerMessageHandler(&HostHandler);
    Vehicle& rxClient = Make();
    // Made with the client half's guid, which is how the server half finds the vehicle whose skin
    // it borrows. Create returns a base type, hence the cast.
    auto* const pxServer = dynamic_cast<ZT_ServerEntity_Vehicle*>(ZT_ServerEntity_Vehicle::Create(kusTruck, rxClient.GetGuid()));
    ASSERT_NE(nullptr, pxServer);
    pxServer->SwitchToCompoundPhysics();
    EXPECT_TRUE(pxServer->IsUsingCompoundProxyForCollision());
    EXPECT_EQ(rxClient.GetCompoundCollisionObject(), pxServer->GetPhysicsObject()->GetCollisionObject());

    // Static because the probe below is stored as a plain function pointer: a lambda with captures
    // would not convert, and it can reach just statics.
    static Tolva_LOS_InputData s_xAsked;
    static bool s_bHit = false;
    // The table is shared by the process, so it is copied here and put back at the end. No ASSERT
    // stands in between, so a failed check does not skip the restore.
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = [](Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer) {
        s_xAsked = *pxQuery;
        if (!s_bHit)
            return false;
        pxAnswer->fHitDistance = 1.0f;
        // A unit vector (0.64 + 0.36 = 1) pointing mostly towards negative y, which is up here.
        pxAnswer->normal = Tolva_Vector_3(0.0f, -0.8f, 0.6f);
        return true;
    };
    // Filled with 9 so that a result left unwritten would show, also in the round without a hit.
    Tolva_Vector_3 xNormal(9.0f, 9.0f, 9.0f);
    pxServer->SetPosition(Tolva_Vector_3(5.0f, 2.0f, -3.0f));
    for (bool bHit : {true, false})
    {
        s_bHit = bHit;
        pxServer->GetSurfaceNormalOurPosition(xNormal);
        // Positive y is down, so half a metre above a vehicle at y = 2 is 1.5. The ray runs 1.5
        // along +y and ends at y = 3, one metre below the vehicle's position.
        EXPECT_FLOAT_EQ(1.5f, s_xAsked.origin.y);
        EXPECT_FLOAT_EQ(5.0f, s_xAsked.origin.x);
        EXPECT_FLOAT_EQ(1.0f, s_xAsked.direction.y);
        EXPECT_FLOAT_EQ(1.5f, s_xAsked.fReach);
        // Without a hit the normal comes back as zero in y and z instead of keeping the caller's
        // 9, so callers must be ready for a vector with no direction.
        EXPECT_FLOAT_EQ(bHit ? 0.6f : 0.0f, xNormal.z);
        EXPECT_FLOAT_EQ(bHit ? -0.8f : 0.0f, xNormal.y);
    }
    Tolva_LOS::s_xPopulations = xSaved;
    // The server half is deleted here, before TearDown removes the client half it took the proxy
    // from.
    delete pxServer;
}
} // namespace zt_clientvehicle_physics_test
