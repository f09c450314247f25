/*
 * Tests the client half of an actor from construction to destruction: its handlers, bodies and
 * interpolators by role, its blueprint tables, and the state it takes from create streams and
 * updates. A recorder in place of the actor's neighbours logs the handlers made and deleted and
 * the hooks called, and the tests compare those logs in order. The fixture owns the actors and
 * player infos it makes, and saves and restores the static settings that the tests switch freely.
 * State reaches an actor in two ways: a create run of packed bytes through the factory, or an
 * update record with a time that decides whether some fields are taken. Server time is set by
 * hand, so holds and delays are checked to the tenth of a second or finer. The last test joins
 * both ways by feeding a server actor's own stream and update to its client half.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActorTestSupport.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt_cliententity_actor_test
{
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_ClientActor_HandlerKind Kind;
typedef ZT_Message_Actor_ClientUpdate Update;

char const* KindName(Kind eKind)
{
    // The names are indexed by the value of the handler kind, so their order must follow the
    // enumeration; a new kind needs its name here at the same position before the recorder can log
    // it.
    static char const* const kaszNames[] = {"Animation", "Flinch",    "HUD",    "WeaponUpgradeInfo", "MoveTests",
                                            "HeartRate", "GhostImage", "Defuse", "AIDirection"};
    return kaszNames[static_cast<unsigned int>(eKind)];
}

// Records what the actor asks of its unbuilt neighbours, in order.
class Recorder final : public ZT_ClientActor_Neighbours
{
public:
    // Logs and then lets the base make the handler, so the actor under test works with the usual
    // handlers while the order of creation is kept.
    ZT_ClientActor_Handler* CreateHandler(ZT_ClientEntity_Actor& rxActor, Kind eKind) override
    {
        m_axCalls.push_back(std::string("+") + KindName(eKind));
        return ZT_ClientActor_Neighbours::CreateHandler(rxActor, eKind);
    }
    void DeleteHandler(ZT_ClientEntity_Actor& rxActor, ZT_ClientActor_Handler* pxHandler) override
    {
        // The kind is read before the handler goes to the base for deletion, as it must not be
        // touched afterwards.
        m_axCalls.push_back(std::string("-") + KindName(pxHandler->eKind));
        ZT_ClientActor_Neighbours::DeleteHandler(rxActor, pxHandler);
    }
    Tolva_Blueprint const* GetPerkBlueprint(unsigned int, unsigned int uSkill) override
    {
        // Perks are looked up under type 0x1234 by their skill id, the type under which the perk
        // test adds its blueprints. The first argument plays no part.
        return Tolva_Blueprint_System::GetBlueprintByHashID(0x1234u, uSkill);
    }
    bool IsRagdoll(ZT_ClientEntity_Actor const&) override { return m_bRagdoll; }
    // Counts the request and also makes IsRagdoll answer true from then on, so the actor sees the
    // result of its own step. The flag is shared by all actors of a test and has to be reset
    // between cases.
    void MakeRagdoll(ZT_ClientEntity_Actor&) override
    {
        ++m_uRagdolls;
        m_bRagdoll = true;
    }
    void PlayDeathAnimationInSeat(ZT_ClientEntity_Actor&) override { ++m_uSeatDeaths; }
    unsigned int GetLastOnHandSlot(ZT_ClientEntity_Actor const&) override { return m_uLastSlot; }
    // Just one slot can hold a unique item. The default of 99 matches none of the slots the tests
    // use.
    bool SlotHoldsUniqueItem(ZT_ClientEntity_Actor const&, unsigned int uSlot) override { return uSlot == m_uUniqueSlot; }
    void SelectSlot(ZT_ClientEntity_Actor&, unsigned int uSlot) override { m_axSlots.push_back(uSlot); }
    unsigned int GetAimingState(ZT_ClientEntity_Actor const&) override { return m_uAiming; }
    // Slot 3 is the one in use, which the console test asks for by number.
    bool IsOffHandItemInUse(ZT_ClientEntity_Actor const&, int iSlot) override { return iSlot == 3; }
    void SetUnlockedMaximumHeartRate(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("maxHeartRate"); }
    // Reports each preset as queued, so an actor that asks before it unqueues still makes the call
    // and every preset it lets go of is logged.
    bool IsMixerPresetQueued(unsigned int) override { return true; }
    void UnqueueMixerPreset(unsigned int uPreset) override { m_auPresets.push_back(uPreset); }
    void InitialiseFocusHistory(ZT_ClientEntity_Actor&, int iCount, unsigned int uCapacity, float fDuration) override
    {
        // Written as count/capacity/duration, with std::to_string giving the float six decimals,
        // so expected texts must be built with to_string too.
        m_axFocus.push_back(std::to_string(iCount) + "/" + std::to_string(uCapacity) + "/" + std::to_string(fDuration));
    }

    void AttachFlag(ZT_ClientEntity_Actor&) override { m_axHooks.push_back("attachFlag"); }
    void DestroyFlagAttachment(ZT_ClientEntity_Actor&) override { m_axHooks.push_back("destroyFlag"); }
    void EnableNoiseMeterSoundMasking(ZT_ClientEntity_Actor&, bool bOn) override { m_axHooks.push_back(bOn ? "mask" : "unmask"); }
    // Unlike most hooks here this one also runs the base's work, so the fall really begins and a
    // later update can end it.
    void BeginFalling(ZT_ClientEntity_Actor& rxActor, bool bDelayedGrab) override
    {
        m_axHooks.push_back("fall");
        ZT_ClientActor_Neighbours::BeginFalling(rxActor, bDelayedGrab);
    }
    // The height goes into the text through std::to_string, so a landing from 2.5 reads "land
    // 2.500000".
    void BeginLanding(ZT_ClientEntity_Actor&, float fHeight) override { m_axHooks.push_back("land " + std::to_string(fHeight)); }
    void BuildWeaponUpgradeInfo(ZT_ClientEntity_Actor&, ZT_ClientActor_Handler& rxHandler, ZT_Inventory_Interface const&) override
    {
        m_axHooks.push_back(std::string("upgrades ") + KindName(rxHandler.eKind));
    }

    // Handler changes and the heart rate call share this list, and Take empties it. The hooks have
    // a list of their own, which tests clear by hand.
    std::vector<std::string> m_axCalls;
    std::vector<std::string> m_axHooks;   // the flag, masking, fall and upgrade hooks
    std::vector<unsigned int> m_axSlots;
    std::vector<unsigned int> m_auPresets;
    std::vector<std::string> m_axFocus;
    bool m_bRagdoll = false;
    unsigned int m_uRagdolls = 0;
    unsigned int m_uSeatDeaths = 0;
    unsigned int m_uLastSlot = 0;
    unsigned int m_uUniqueSlot = 99;
    unsigned int m_uAiming = 0;
};

class ZTClientEntityActor : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The recorder is set before any test makes an actor, since the constructor already creates a
    // handler through it. The settings are saved here because they are static and the tests change
    // them without putting them back.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_Neighbours::Set(&m_xRecorder);
        m_bOldServer = ZT_Settings::s_bIsServer;
        m_bOldSingle = ZT_Settings::s_bIsSinglePlayer;
        m_uOldMode = ZT_Settings::GetGameMode();
        Actor::Test_ResetFallData();
    }
    void TearDown() override
    {
        // The actors go first, while the recorder is still set: their destruction deletes handlers
        // and unqueues presets through the neighbours. The blueprint and timer systems are shut
        // down after them.
        m_axActors.clear();
        m_axInfos.clear();
        // Tests point this at a ZT_Player on their own stack, so it must not stay set for the next
        // test.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_Settings::s_bIsSinglePlayer = m_bOldSingle;
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_ClientActor_Neighbours::Set(nullptr);
        Actor::Test_ResetFallData();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // The fixture owns the actor through a unique_ptr, so the reference stays good when the vector
    // grows; it ends with TearDown or when a test pops the actor.
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        return *m_axActors.back();
    }
    ZT_ClientEntity_PlayerInfo& MakeInfo(unsigned int uGuid, unsigned int uPuppet)
    {
        m_axInfos.emplace_back(new ZT_ClientEntity_PlayerInfo(uGuid));
        // The base class's version is named outright, so the puppet guid is set without going
        // through the player info's own handling of a change.
        m_axInfos.back()->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uPuppet);
        return *m_axInfos.back();
    }
    // Hands over the log and leaves it empty, so each comparison covers just the calls since the
    // one before. Tests also call it and ignore the result to drop the calls of their setup.
    std::vector<std::string> Take()
    {
        std::vector<std::string> xCalls;
        xCalls.swap(m_xRecorder.m_axCalls);
        return xCalls;
    }

    Recorder m_xRecorder;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> m_axInfos;
    bool m_bOldServer = true;
    bool m_bOldSingle = true;
    unsigned int m_uOldMode = 0;
};

TEST_F(ZTClientEntityActor, ConstructionDefaultsListAndDestructionOrder)
{
    Actor::ClearListChanged();
    // Made with new and not with Make, because the test deletes the actor itself to watch the
    // order of destruction.
    auto* const pxActor = new Actor(Actor::kusClassID, 5001);
    EXPECT_EQ(pxActor, Actor::FindActor(5001));
    EXPECT_TRUE(Actor::HasListChanged());
    EXPECT_EQ(Actor::kuRoleDefault, pxActor->GetRoleFlags());
    // 999 is the value for "no player", here and throughout these tests.
    EXPECT_EQ(999u, pxActor->GetPlayerInfoGuid());
    EXPECT_EQ(0x0104, pxActor->GetCollisionFlags());
    EXPECT_EQ(2u, pxActor->GetStance());
    EXPECT_EQ(4u, pxActor->GetCarryState());
    EXPECT_EQ(63u, pxActor->GetVehicleType());
    EXPECT_EQ(63u, pxActor->GetPassengerType());
    EXPECT_FLOAT_EQ(100.0f, pxActor->GetMaximumHealth());
    EXPECT_NE(nullptr, pxActor->GetAttachmentManager());
    // The process runs the server: no body of its own.
    EXPECT_EQ(nullptr, pxActor->GetPhysicsObjectHandler());
    EXPECT_EQ((std::vector<std::string>{"+Flinch"}), Take());

    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // The local mark comes before the role: MakePlayer on an actor without it makes far fewer
    // handlers, as the test of role changes shows.
    pxActor->SetLocalPlayer(true);
    pxActor->MakePlayer(1000);
    EXPECT_EQ((std::vector<std::string>{"+Defuse", "+HUD", "+WeaponUpgradeInfo", "+MoveTests", "+HeartRate", "+GhostImage"}), Take());
    // The shutdown step comes before the delete, and the handlers are expected to go in the log
    // that Take returns after both.
    pxActor->PreDestructionShutdown();
    // Cleared once more so that the check below sees the change made by the destruction and not
    // the one from construction.
    Actor::ClearListChanged();
    delete pxActor;
    // The order is fixed and is not the reverse of creation: Defuse, made first with the role,
    // goes last, and Flinch, made in the constructor, goes first.
    EXPECT_EQ((std::vector<std::string>{"-Flinch", "-HUD", "-WeaponUpgradeInfo", "-MoveTests", "-HeartRate", "-GhostImage", "-Defuse"}),
              Take());
    EXPECT_EQ(nullptr, Actor::FindActor(5001));
    EXPECT_TRUE(Actor::HasListChanged());
    // The local player's two presets go with it.
    EXPECT_EQ((std::vector<unsigned int>{0x05B09274u, 0xFAF8B5A7u}), m_xRecorder.m_auPresets);
}

TEST_F(ZTClientEntityActor, RoleChangesWithTheCurrentGuidChangeNothing)
{
    Actor& rxActor = Make(5001);
    // Drops the "+Flinch" of the construction, so the lists below hold role changes alone.
    Take();
    // MakeAI(999) on an unowned actor still converts it.
    rxActor.MakeAI(999);
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_NE(nullptr, rxActor.GetHandler(Kind::AIDirection));
    EXPECT_EQ((std::vector<std::string>{"+AIDirection"}), Take());

    rxActor.MakePlayer(1001);
    EXPECT_TRUE(rxActor.IsPlayer());
    EXPECT_FALSE(rxActor.IsAIActor());
    EXPECT_EQ(1001u, rxActor.GetPlayerInfoGuid());
    EXPECT_NE(nullptr, rxActor.GetPlayerDirectionInterpolator());
    // The new role's handler is made before the old role's is deleted, so for a moment both exist.
    EXPECT_EQ((std::vector<std::string>{"+GhostImage", "-AIDirection"}), Take());
    rxActor.MakePlayer(1001);
    EXPECT_TRUE(Take().empty());

    rxActor.MakeAI(1002);
    // The second call has the same guid and must add nothing: the list holds one change of
    // handlers for two calls.
    rxActor.MakeAI(1002);
    EXPECT_EQ((std::vector<std::string>{"-GhostImage", "+AIDirection"}), Take());
    // The guid replaced by the last real change is remembered; the repeated MakeAI did not
    // overwrite it with 1002.
    EXPECT_EQ(1001u, rxActor.GetLastPlayerInfoGuid());
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_FALSE(rxActor.IsPlayer());
}

TEST_F(ZTClientEntityActor, BodiesByRoleAndProcess)
{
    // Without the server every actor keeps a type-2 body of its own.
    ZT_Settings::s_bIsServer = false;
    // The body is there straight after construction, before any role is given, as the process does
    // not run the server.
    Actor& rxAI = Make(5001);
    ASSERT_NE(nullptr, rxAI.GetPhysicsObject());
    EXPECT_EQ(ZT_Actor_PhysicsObjectHandler::kiTypeOther, rxAI.GetPhysicsObjectHandler()->GetType());
    EXPECT_EQ(4u, rxAI.GetPhysicsObject()->GetCollisionGroups());
    EXPECT_EQ(0xFFFFF643u, rxAI.GetPhysicsObject()->GetCollisionGroupsToCollideWith());
    // 0.0125 is 1/80, so the body has a mass of 80.
    EXPECT_FLOAT_EQ(0.0125f, rxAI.GetPhysicsObject()->GetInvMass(false));
    EXPECT_FLOAT_EQ(2.0f, rxAI.GetPhysicsObject()->GetGravityScale());
    EXPECT_TRUE(rxAI.GetPhysicsObject()->GetActorsDontPushMe());

    Actor& rxLocal = Make(5002);
    rxLocal.SetLocalPlayer(true);
    rxLocal.MakePlayer(1000);
    ASSERT_NE(nullptr, rxLocal.GetPhysicsObject());
    EXPECT_EQ(ZT_Actor_PhysicsObjectHandler::kiTypeLocalPlayer, rxLocal.GetPhysicsObjectHandler()->GetType());
    EXPECT_EQ(Actor::kuLocalDescriptor, rxLocal.GetPhysicsObjectHandler()->GetCollisionDescriptor());
    EXPECT_EQ(2u, rxLocal.GetPhysicsObject()->GetCollisionGroups());
    EXPECT_EQ(0xFFFFF757u, rxLocal.GetPhysicsObject()->GetCollisionGroupsToCollideWith());
    // Compared with the 0x0104 of other actors, the player's flags have 0x0800 added. The body
    // must carry the same value, so the flags have to be passed on to it whenever they change.
    EXPECT_EQ(0x0904, rxLocal.GetCollisionFlags());
    EXPECT_EQ(0x0904, rxLocal.GetPhysicsObject()->GetFlagsOfPolysToIgnore());
    // Back to AI: the player-owned flag goes.
    rxLocal.MakeAI(1001);
    EXPECT_EQ(0x0104, rxLocal.GetCollisionFlags());
    EXPECT_EQ(4u, rxLocal.GetPhysicsObject()->GetCollisionGroups());

    // With the server in the process the AI's client half has none, and
    // neither has a local player on a gamescene.
    ZT_Settings::s_bIsServer = true;
    rxAI.MakeAI(1003);
    EXPECT_EQ(nullptr, rxAI.GetPhysicsObjectHandler());
    EXPECT_EQ(nullptr, rxAI.GetPhysicsObject());
    // Switched off while the actor is made so that it starts with a body, then on again before
    // MakePlayer, which has to take that body away.
    ZT_Settings::s_bIsServer = false;
    Actor& rxScene = Make(5003);
    rxScene.SetLocalPlayer(true);
    rxScene.SetPlayerOnGS2(true);
    ZT_Settings::s_bIsServer = true;
    rxScene.MakePlayer(1004);
    EXPECT_EQ(nullptr, rxScene.GetPhysicsObjectHandler());
}

// Follows one body as a gamescene takes it and gives it back. Both pointers move together, so at
// each point exactly one side holds them, and the gamescene role flag is set for as long as the
// actor is without.
TEST_F(ZTClientEntityActor, GamesceneBorrowsTheBody)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxActor = Make(5001);
    ZT_Actor_PhysicsObjectHandler* const pxOwn = rxActor.GetPhysicsObjectHandler();
    ASSERT_NE(nullptr, pxOwn);
    // The actor's physics handle (what probes leave out as its own) is the
    // handler's body while it holds one.
    EXPECT_EQ(pxOwn->GetPhysicsObject()->GetHandle(), rxActor.GetPhysicsObjectHandle());
    ZT_Actor_PhysicsObjectHandler* pxHandler = nullptr;
    Tolva_Physics_Object* pxObject = nullptr;
    // Both arguments are references that the actor fills before it clears its own pointers.
    rxActor.AcquirePhysicsHandler(pxHandler, pxObject);
    EXPECT_EQ(pxOwn, pxHandler);
    EXPECT_NE(nullptr, pxObject);
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObjectHandler());
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());
    EXPECT_EQ(-1, rxActor.GetPhysicsObjectHandle());
    EXPECT_TRUE(rxActor.GetRoleFlags() & Actor::kuRoleOnGamescene);
    // Hands the same objects back and sets the caller's pointers to null, so the caller cannot go
    // on using a body it no longer holds.
    rxActor.ReturnPhysicsHandler(pxHandler, pxObject);
    EXPECT_EQ(pxOwn, rxActor.GetPhysicsObjectHandler());
    EXPECT_EQ(pxOwn->GetPhysicsObject(), rxActor.GetPhysicsObject());
    EXPECT_EQ(pxOwn->GetPhysicsObject()->GetHandle(), rxActor.GetPhysicsObjectHandle());
    EXPECT_EQ(nullptr, pxHandler);
    EXPECT_EQ(nullptr, pxObject);
    EXPECT_FALSE(rxActor.GetRoleFlags() & Actor::kuRoleOnGamescene);
    EXPECT_FALSE(pxOwn->IsExternallyControlled());
}

TEST_F(ZTClientEntityActor, OrientationHandedToPhysics)
{
    struct Case
    {
        Tolva_Matrix_3x3 xMatrix;
        float x, y, z, w;
    };
    // Half of 90 degrees is 45, whose sine and cosine are both the root of one half.
    float const s = std::sqrt(0.5f);
    // The first two matrices have traces 3 and 1, so w can be taken from the trace. The three half
    // turns have trace -1, which makes w zero, so the conversion has to start from the largest
    // diagonal element; there is one case for each axis.
    Case const kaxCases[] = {
        {Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0, 0, 0, 1},        // trace branch
        {Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), 0, s, 0, s},       // 90 degrees about y
        {Tolva_Matrix_3x3(1, 0, 0, 0, -1, 0, 0, 0, -1), 1, 0, 0, 0},      // x largest
        {Tolva_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1), 0, 1, 0, 0},      // y largest
        {Tolva_Matrix_3x3(-1, 0, 0, 0, -1, 0, 0, 0, 1), 0, 0, 1, 0},      // z largest
    };
    // Built on its own without an actor, as the conversion needs nothing but the matrix.
    ZT_Actor_PhysicsObjectHandler xHandler(5001, 1, 1, 0);
    for (Case const& rxCase : kaxCases)
    {
        xHandler.SetOrientationPassedIntoPhysics(rxCase.xMatrix);
        Tolva_Quat const& q = xHandler.GetOrientationPassedIntoPhysics();
        // The components are compared one by one, so the sign matters: the negated quaternion is
        // the same rotation but would fail here.
        EXPECT_NEAR(rxCase.x, q.x, 1e-6f);
        EXPECT_NEAR(rxCase.y, q.y, 1e-6f);
        EXPECT_NEAR(rxCase.z, q.z, 1e-6f);
        EXPECT_NEAR(rxCase.w, q.w, 1e-6f);
    }
}

TEST_F(ZTClientEntityActor, BlueprintAndVocalTables)
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    Actor& rxActor = Make(5001);
    // Just four parameters are set. The other figures checked below, such as 20, 6 and 0.75, are
    // what the actor uses when the blueprint is silent.
    Tolva_Blueprint& rxBlueprint = Add(0x1111u, 0x2222u);
    Set(rxBlueprint, 0x4DB5A07Cu, 150.0f);
    Set(rxBlueprint, 0x19D5C472u, 4.0f);
    Set(rxBlueprint, 0x67AB52CDu, true);
    Set(rxBlueprint, 0x950AF7C4u, 0.5f);
    rxActor.InitialiseFromBlueprint(rxBlueprint);
    EXPECT_FLOAT_EQ(150.0f, rxActor.GetMaximumHealth());
    EXPECT_FLOAT_EQ(4.0f, rxActor.GetResuscitationTime());
    EXPECT_FLOAT_EQ(20.0f, rxActor.GetIncapacitatedTime());
    EXPECT_FLOAT_EQ(6.0f, rxActor.GetDamageHandlingThreshold());
    // The parameter of 0.5 belongs to index 1 alone; index 2 has no parameter and stays at 1.
    EXPECT_FLOAT_EQ(0.5f, rxActor.GetExplosiveResistance(1));
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetExplosiveResistance(2));
    EXPECT_TRUE(rxActor.IsNonLethalMelee());
    EXPECT_EQ(Tolva_GetHashID("Default"), rxActor.GetAnimationSet());
    EXPECT_FLOAT_EQ(0.75f, rxActor.GetTargetingRadius(true));

    // Vocals: nothing changes without the blueprint; event 11 has its own
    // parameter in adversarial games.
    rxActor.InitialiseVocalsFromBlueprint(0x3333u, 0x4444u);
    EXPECT_EQ(0u, rxActor.GetVocal(0));
    EXPECT_FLOAT_EQ(3.0f, rxActor.GetVocalTiming(0));
    Tolva_Blueprint& rxVocals = Add(0x3333u, 0x4444u);
    // One value object is reused for three parameters. The blueprint keeps a copy, or event 0
    // would later read 0xCCCC and not 0xAAAA.
    Tolva_Value xHash;
    xHash.SetValue(0xAAAAu);
    rxVocals.AddParameter(0xDE2593E7u, xHash);
    xHash.SetValue(0xBBBBu);
    rxVocals.AddParameter(0x9D4B4AB7u, xHash);
    xHash.SetValue(0xCCCCu);
    rxVocals.AddParameter(0x1CD5C03Cu, xHash);
    Set(rxVocals, 0x082967EDu, 0.25f);
    // Both parameters for event 11 are present all along. The game mode at the time of the call
    // decides which one is read, so the table has to be read again after a change of mode.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    rxActor.InitialiseVocalsFromBlueprint(0x3333u, 0x4444u);
    EXPECT_EQ(0xAAAAu, rxActor.GetVocal(0));
    EXPECT_EQ(0xBBBBu, rxActor.GetVocal(11));
    EXPECT_FLOAT_EQ(0.25f, rxActor.GetVocalTiming(1));
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    rxActor.InitialiseVocalsFromBlueprint(0x3333u, 0x4444u);
    EXPECT_EQ(0xCCCCu, rxActor.GetVocal(11));
}

TEST_F(ZTClientEntityActor, PerksByType)
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    struct Perk
    {
        unsigned int uSkill;
        int iType;
        float fValue;
    };
    // Each row is a skill id, a perk type and its value. Type 5 is there to show that an unhandled
    // type is skipped, even with a value as large as 9.
    Perk const kaxPerks[] = {{11, 1, 0.5f}, {12, 4, 0.25f}, {13, 6, 0.0f}, {14, 11, 0.0f}, {15, 12, 2.0f}, {16, 5, 9.0f}};
    for (Perk const& rxPerk : kaxPerks)
    {
        Tolva_Blueprint& rxBlueprint = Add(0x1234u, rxPerk.uSkill);
        // 0x300 puts bits above the type: type 1 is stored as 0x301 and must still be read as 1.
        Set(rxBlueprint, 0x245579EBu, rxPerk.iType | 0x300);   // only the low 8 bits count
        Set(rxBlueprint, 0x4B677DC1u, rxPerk.fValue);
        // This type reads a second parameter besides its value, so it gets one; 0.4 is what the
        // crate and corpse setting must become.
        if (rxPerk.iType == 4)
            Set(rxBlueprint, 0x4746F7E7u, 0.4f);
        if (rxPerk.iType == 11)
        {
            Tolva_Value xValue;
            xValue.SetValue(7);
            rxBlueprint.AddParameter(0x2C8EA9E2u, xValue);
        }
    }
    Actor& rxActor = Make(5001);
    // Without its player info the perks stay as they are.
    rxActor.MakePlayer(1000);
    rxActor.InitialiseCharacterSkillTreePerks();
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetPerkMultiplier(0));
    // The info names the actor as its puppet and has the guid given to MakePlayer, which lets the
    // perks find the skills from the actor.
    ZT_ClientEntity_PlayerInfo& rxInfo = MakeInfo(1000, 5001);
    for (unsigned int u = 0; u < 6; ++u)
        rxInfo.SetPlayerLevelSkill(u, kaxPerks[u].uSkill);
    Take();
    rxActor.InitialiseCharacterSkillTreePerks();
    // Each value is added to a base of 1: 0.5 gives 1.5, 0.25 gives 1.25 and 2 gives 3.
    EXPECT_FLOAT_EQ(1.5f, rxActor.GetPerkMultiplier(0));
    EXPECT_FLOAT_EQ(1.25f, rxActor.GetPerkMultiplier(2));
    EXPECT_FLOAT_EQ(0.4f, rxActor.GetCrateCorpseSetting());
    EXPECT_EQ(1u, Actor::GetFallDamageBPIndex());
    EXPECT_EQ(7u, rxActor.GetPerkValue());
    EXPECT_FLOAT_EQ(3.0f, rxActor.GetPerkMultiplier(6));
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetPerkMultiplier(5));   // type 5 does nothing
    EXPECT_EQ((std::vector<std::string>{"maxHeartRate"}), Take());
    // A second pass starts from the reset values.
    rxActor.InitialiseCharacterSkillTreePerks();
    EXPECT_FLOAT_EQ(1.5f, rxActor.GetPerkMultiplier(0));
    // A defuse perk (type 8) shortens the actor's defusing.
    ZT_ClientActor_DefuseNeighbours xDefuse(rxActor);
    EXPECT_FLOAT_EQ(1.0f, xDefuse.GetDefuseMultiplier(5001));
    Tolva_Blueprint& rxDefusePerk = Add(0x1234u, 17u);
    Set(rxDefusePerk, 0x245579EBu, 8);
    Set(rxDefusePerk, 0x4B677DC1u, 1.0f);
    // Puts the defuse perk in place of the first skill. Nothing changes until the perks are
    // gathered again, and then 1 + 1 gives 2.
    rxInfo.SetPlayerLevelSkill(0, 17u);
    rxActor.InitialiseCharacterSkillTreePerks();
    EXPECT_FLOAT_EQ(2.0f, xDefuse.GetDefuseMultiplier(5001));
    EXPECT_FLOAT_EQ(1.0f, xDefuse.GetDefuseMultiplier(999));
}

// The defuse system's sequence answers are its actor's own: a sequence its
// layers play or wait for, and the release flag of its animation's last
// frame; another actor's guid answers neither.
TEST_F(ZTClientEntityActor, TheDefuseReadsTheActorsLayersAndReleaseFlag)
{
    // Reports that flags are available for any actor, so the refusal for guid 5311 below must come
    // from the check of the guid and not from this fake.
    struct Flags final : ZT_ClientActor_AnimFlagNeighbours
    {
        bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
        {
            ruFlags = m_uFlags;
            return true;
        }
        uint64_t m_uFlags = 0;
    } xFlags;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    Actor& rxActor = Make(5310);
    ZT_ClientActor_DefuseNeighbours const xDefuse(rxActor);
    EXPECT_FALSE(xDefuse.PlaysSequence(5310)) << "no layer handler";
    Tolva_Animation_Layer_Handler xLayers;
    rxActor.SetLayerHandler(&xLayers);
    EXPECT_FALSE(xDefuse.PlaysSequence(5310)) << "layers in no sequence";
    // A layer may carry a sequence in state 0xFFFF or in a numbered one; both must count as
    // playing it.
    for (uint16_t uState : {uint16_t(0xFFFF), uint16_t(2)})
    {
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, 0x0D9946E4u, uState);
        EXPECT_TRUE(xDefuse.PlaysSequence(5310)) << uState;
        EXPECT_FALSE(xDefuse.PlaysSequence(5311)) << uState;
    }
    // xLayers lives on the test's stack while the actor lasts until TearDown, so the actor must
    // let go of it here.
    rxActor.SetLayerHandler(nullptr);
    EXPECT_FALSE(xDefuse.AnimationReleased(5310));
    // Release is set together with another flag, and later the other flag stands alone, so the
    // answer must come from the release bit and not from the word being nonzero.
    xFlags.m_uFlags = ZT_ANIMFLAG_RELEASE | ZT_ANIMFLAG_ATTACH;
    EXPECT_TRUE(xDefuse.AnimationReleased(5310));
    EXPECT_FALSE(xDefuse.AnimationReleased(5311));
    xFlags.m_uFlags = ZT_ANIMFLAG_ATTACH;
    EXPECT_FALSE(xDefuse.AnimationReleased(5310));
    // The fixture does not reset these neighbours, and xFlags ends with the test, so the pointer
    // is cleared here.
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);
}

TEST_F(ZTClientEntityActor, FallTables)
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    unsigned int const kuPlayer = 0xC53E9AE1u;
    Tolva_Blueprint& rxRoot = Add(kuPlayer, 0x996C0DCCu);
    // A parameter of the root itself, which gives the falling time for type 0. The children below
    // fill the table by class.
    Set(rxRoot, 0xEE5AC79Eu, 0.4f);
    struct Child
    {
        unsigned int uName;
        int iClass;
        float fThreshold;
    };
    // Classes 2 and 0 land in their own columns whatever the order of the children. Class 5 fits
    // no column, so its 9 must not show up anywhere.
    Child const kaxChildren[] = {{0x51, 2, 3.0f}, {0x52, 5, 9.0f}, {0x53, 0, 1.0f}};
    for (Child const& rxChild : kaxChildren)
    {
        Tolva_Blueprint& rxBlueprint = Add(kuPlayer, rxChild.uName);
        // The second hash makes the root the parent. The link itself is made by
        // EstablishAllLinkage, which must therefore run after all three children exist.
        rxBlueprint.SetHashIDs(rxChild.uName, 0x996C0DCCu);
        Set(rxBlueprint, 0x7E73E57Eu, rxChild.iClass);
        Set(rxBlueprint, 0xB893D8A7u, rxChild.fThreshold);
        // Ten times the threshold, so a damage read from the wrong child or the wrong parameter
        // would be noticed: class 2 must give 3 and 30.
        Set(rxBlueprint, 0x946F60B3u, rxChild.fThreshold * 10.0f);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(kuPlayer);
    // Added after the linking, as it has no place under the root and is found by its own name.
    Tolva_Blueprint& rxImpact = Add(kuPlayer, 0x5BFB67F5u);
    Set(rxImpact, 0xA5309258u, 3.0f);

    // Fills tables shared by the whole class, so the blueprints must be complete before it. The
    // fixture resets these tables before and after each test.
    Actor::IntialiseFallTypesData();
    EXPECT_FLOAT_EQ(3.0f, Actor::GetFallThreshold(0, 2));
    EXPECT_FLOAT_EQ(30.0f, Actor::GetFallDamage(0, 2));
    EXPECT_FLOAT_EQ(1.0f, Actor::GetFallThreshold(0, 0));
    // The child without a class fills nothing.
    for (unsigned int c : {1u, 3u, 4u})
        EXPECT_FLOAT_EQ(0.0f, Actor::GetFallThreshold(0, c));
    EXPECT_FLOAT_EQ(0.4f, Actor::GetADSDropFallingTimeThreshold(0));
    EXPECT_FLOAT_EQ(0.0f, Actor::GetADSDropFallingTimeThreshold(1));   // type 1 has no blueprint
    // Just one of the three heights is set by the blueprint: the 3.0 at index 2. The 1 and the 4
    // are used without a parameter.
    EXPECT_FLOAT_EQ(1.0f, Actor::GetImpactAnimHeightThreshold(1));
    EXPECT_FLOAT_EQ(3.0f, Actor::GetImpactAnimHeightThreshold(2));
    EXPECT_FLOAT_EQ(4.0f, Actor::GetImpactAnimHeightThreshold(3));
}

// The lines a console line prints ("1", "0"), without its echo.
std::vector<std::wstring> Printed(wchar_t const* wszLine)
{
    // Emptied first so that the result holds the output of this one command and none from earlier
    // calls.
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine));
    std::vector<std::wstring> axLines;
    // Keeps the lines that are exactly "1" or "0", which drops the echo of the command. A command
    // that prints neither gives an empty list.
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine == L"1" || rxLine == L"0")
            axLines.push_back(rxLine);
    return axLines;
}

TEST_F(ZTClientEntityActor, ConsoleCommands)
{
    typedef std::vector<std::wstring> Lines;
    // Registers the commands for this test; the call that removes them at the end keeps them from
    // being registered twice by another test.
    Actor::CreateConsoleVars();
    ZT_Player xPlayer(9999999);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    // Without a local actor the command still executes, as Printed checks, but it must give no
    // answer instead of a "0".
    EXPECT_EQ(Lines{}, Printed(L"ZT.Actor.IsAimingDownSights"));   // no player actor
    Actor& rxActor = Make(5001);
    xPlayer.SetActor(5001, &rxActor);
    // 2 is the aiming state that counts as down the sights; 1 is another state and has to print
    // "0".
    m_xRecorder.m_uAiming = 2;
    EXPECT_EQ(Lines{L"1"}, Printed(L"ZT.Actor.IsAimingDownSights"));
    m_xRecorder.m_uAiming = 1;
    EXPECT_EQ(Lines{L"0"}, Printed(L"ZT.Actor.IsAimingDownSights"));
    EXPECT_EQ(Lines{L"1"}, Printed(L"ZT.Actor.IsOffHandItemBeingUsed 3 0"));
    EXPECT_EQ(Lines{L"0"}, Printed(L"ZT.Actor.IsOffHandItemBeingUsed 1 0"));
    // The player lets go of the actor before the commands are removed.
    xPlayer.SetActor(999, nullptr);
    Actor::RemoveConsoleVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.Actor.IsAimingDownSights"));
}

// The local player's actor is the client actor its puppet guid names, as
// the stand-in player manager and the player info leave it (a guid and no
// pointer): found when it exists, null before it is made and after it is
// gone, and the new one after a change of puppet.
TEST_F(ZTClientEntityActor, TheLocalPlayersActorIsTheOneItsPuppetGuidNames)
{
    ZT_Player xPlayer(9999999);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor()) << "no puppet";
    // Gives the guid and a null pointer, so from here on the actor can be found by looking up the
    // guid and in no other way.
    xPlayer.SetActor(5015, nullptr);
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor()) << "no actor of that guid yet";
    Actor& rxFirst = Make(5015);
    // A second actor that is not the puppet, so an answer that simply took the newest or the sole
    // actor would fail.
    Make(5016);
    EXPECT_EQ(&rxFirst, ZT_Game_Core::GetPlayerActor());
    xPlayer.SetPuppetGuid(5017);
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor()) << "the old actor is not the new puppet";
    Actor& rxNext = Make(5017);
    EXPECT_EQ(&rxNext, ZT_Game_Core::GetPlayerActor());
    EXPECT_EQ(5017u, ZT_Game_Core::GetPlayerActorGuid());
    // Actor 5017 was made last, so this destroys the current puppet while the player still names
    // its guid.
    m_axActors.pop_back();
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor()) << "a deleted actor is never answered";
    xPlayer.SetPuppetGuid(999);
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor());
}

// An update of a living actor at the origin.
Update LivingUpdate(unsigned int uStateA)
{
    Update xUpdate;
    // Health has to be above 0, as an update with none gives no role. The identity orientation and
    // the parent guid 999, meaning none, keep the pose plain; the caller supplies just the state
    // bits.
    xUpdate.m_xPhysicalObject.fHealth = 100.0f;
    xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xUpdate.m_xPhysicalObject.uParentGuid = 999;
    xUpdate.m_uStateBitsA = uStateA;
    return xUpdate;
}

TEST_F(ZTClientEntityActor, AimDirectionClampedAndNaNRefused)
{
    Actor& rxActor = Make(5001);
    rxActor.SetAimDirection(Tolva_Vector_3(0.6f, 0.8f, 0.0f), 1.0f);
    // One bad component refuses the whole direction: neither vector may leave a trace, so x and y
    // still read 0.6 and 0.8 from the call before.
    rxActor.SetAimDirection(Tolva_Vector_3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f), 1.0f);
    rxActor.SetAimDirection(Tolva_Vector_3(0.0f, std::numeric_limits<float>::infinity(), 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(0.6f, rxActor.GetAimDirection().x);
    EXPECT_FLOAT_EQ(0.8f, rxActor.GetAimDirection().y);
    // Finite values out of range are clamped one by one to -1 and 1, and the result is not scaled
    // to unit length: 2, -3, 0.5 gives 1, -1, 0.5.
    rxActor.SetAimDirection(Tolva_Vector_3(2.0f, -3.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetAimDirection().x);
    EXPECT_FLOAT_EQ(-1.0f, rxActor.GetAimDirection().y);
    EXPECT_FLOAT_EQ(0.5f, rxActor.GetAimDirection().z);
}

TEST_F(ZTClientEntityActor, UpdateMakesTheRoleAndTakesRemoteFields)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxAI = Make(5001);
    // The update gives z as a sign bit alone. From x = 0.6 and y = 0 the actor works out the root
    // of 1 - 0.36, which is 0.8, and takes it as positive because this bit is set.
    Update xUpdate = LivingUpdate(Update::kuA_AimZNotNegative | (3u << Update::kuA_StanceShift));
    xUpdate.m_xAimDirection = Tolva_Vector_3(0.6f, 0.0f, 0.0f);
    xUpdate.m_uMovementSpeed = 2;
    xUpdate.m_ucControlBits = 0;
    xUpdate.m_uCoverState = 3;
    rxAI.ProcessClientUpdate(xUpdate, 1.0f, true);
    EXPECT_TRUE(rxAI.IsAIActor());
    EXPECT_EQ(2u, rxAI.GetMovementSpeed());
    EXPECT_TRUE(rxAI.GetRoleFlags() & Actor::kuRoleSpeedChanged);
    EXPECT_EQ(3u, rxAI.GetStance());
    EXPECT_EQ(3u, rxAI.GetCoverState());
    EXPECT_FLOAT_EQ(0.6f, rxAI.GetAimDirection().x);
    EXPECT_FLOAT_EQ(0.8f, rxAI.GetAimDirection().z);

    // The player bit: the client half becomes the player of its player info.
    Actor& rxPlayer = Make(5002);
    // The info must exist before the update: the record has just a player bit, and the guid 1000
    // is found through the info whose puppet is 5002.
    MakeInfo(1000, 5002);
    rxPlayer.ProcessClientUpdate(LivingUpdate(Update::kuA_IsPlayer), 1.0f, true);
    EXPECT_TRUE(rxPlayer.IsPlayer());
    EXPECT_EQ(1000u, rxPlayer.GetPlayerInfoGuid());
    // A player's update carries how well the AI knows where it is.
    Update xKnown = LivingUpdate(Update::kuA_IsPlayer);
    xKnown.m_ucLastKnownPositionState = 3;
    rxPlayer.ProcessClientUpdate(xKnown, 2.0f, true);
    Actor::PropertyState xState;
    // Asks by guid, the way a caller without a pointer to the actor does; ASSERT stops here if no
    // live actor answers, as xState would then mean nothing.
    ASSERT_TRUE(Actor::FindLivePropertyState(5002, xState));
    EXPECT_EQ(3u, xState.ucLastKnownPositionState);

    // A dead actor takes no role from the update.
    Actor& rxDead = Make(5003);
    Update xDead = LivingUpdate(0);
    // With 0 health the record reads as a dead actor's, so the actor stays without a role although
    // the state bits would make it an AI.
    xDead.m_xPhysicalObject.fHealth = 0.0f;
    rxDead.ProcessClientUpdate(xDead, 1.0f, true);
    EXPECT_FALSE(rxDead.IsAIActor());
}

// An AI's update brings one could-see bit per player slot: the player of
// that index is seen until an update clears it; a player's update and a
// guid of no player answer no.
TEST_F(ZTClientEntityActor, AnAIsUpdateTellsWhichPlayersItSees)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxAI = Make(5001);
    Actor& rxPlayer = Make(5002);
    // The first info made has index 0, so it answers to the lowest could-see bit.
    MakeInfo(1000, 5002);   // index 0
    unsigned int const uSlot0 = 1u << Update::kuA_CouldSeeShift;
    struct Case
    {
        unsigned int uStateA;
        bool bSeen;
    };
    // The cases run in order on one actor: seen, not seen when just the next slot's bit is set,
    // seen again beside an unrelated bit, and cleared by 0.
    for (Case const& c : {Case{uSlot0, true}, Case{uSlot0 << 1, false}, Case{uSlot0 | (uSlot0 << 3), true}, Case{0, false}})
    {
        SCOPED_TRACE(c.uStateA);
        rxAI.ProcessClientUpdate(LivingUpdate(c.uStateA), 1.0f, true);
        EXPECT_EQ(c.bSeen, rxAI.CanSeePlayer(1000));
        EXPECT_FALSE(rxAI.CanSeePlayer(3000));   // no such player
    }
    // The bit for slot 0 is set here too, so the refusal comes from the role: these bits count in
    // an AI's update alone.
    rxPlayer.ProcessClientUpdate(LivingUpdate(Update::kuA_IsPlayer | uSlot0), 1.0f, true);
    EXPECT_FALSE(rxPlayer.CanSeePlayer(1000));
}

// Aim move and dressing are taken only from updates newer than the last
// taken; invisibility follows every update (state bit A 4 is the server's
// visible flag: clear means invisible).
TEST_F(ZTClientEntityActor, UpdateTimingsAndInvisibility)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxAI = Make(5001);
    struct Step
    {
        float fTime;
        unsigned int uValue;   // dressing, aim-move type and variant
        bool bInvisible;
        unsigned int uExpected;
    };
    // The first is taken at 2.0. The next is older, and the third has the same time, which is not
    // newer either, so both leave the value at 5; 3.0 brings 11. Invisibility changes in every
    // step that asks for it.
    static Step const kaxSteps[] = {{2.0f, 5, true, 5}, {1.0f, 7, false, 5}, {2.0f, 9, false, 5}, {3.0f, 11, true, 11}};
    for (Step const& rxStep : kaxSteps)
    {
        SCOPED_TRACE(rxStep.fTime);
        Update xUpdate = LivingUpdate(rxStep.bInvisible ? 0u : 1u << 4);
        xUpdate.m_uDressingAnimation = rxStep.uValue;
        xUpdate.m_fDressingParameter = static_cast<float>(rxStep.uValue);
        // The aim-move type lies from bit 5 of this word upwards, so a value of 5 is stored as
        // 160.
        xUpdate.m_uStateBitsC = rxStep.uValue << 5;
        xUpdate.m_uAimMoveVariant = rxStep.uValue;
        xUpdate.m_fAimMoveAngle = 0.1f * static_cast<float>(rxStep.uValue);
        rxAI.ProcessClientUpdate(xUpdate, rxStep.fTime, true);
        EXPECT_EQ(rxStep.bInvisible, rxAI.IsInvisible());
        EXPECT_EQ(rxStep.uExpected, rxAI.GetDressingAnimation());
        EXPECT_FLOAT_EQ(static_cast<float>(rxStep.uExpected), rxAI.GetDressingParameter());
        EXPECT_EQ(rxStep.uExpected, rxAI.GetAimMoveType());
        EXPECT_EQ(rxStep.uExpected, rxAI.GetAimMoveVariant());
        EXPECT_FLOAT_EQ(0.1f * static_cast<float>(rxStep.uExpected), rxAI.GetAimMoveAngle());
    }
}

// A dressing or aim move a sequence starts is a change of its own: the
// server's updates sent before it leave it alone, later ones replace it.
TEST_F(ZTClientEntityActor, SequencesDressingAndAimMoveOutlastOlderUpdates)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxAI = Make(5001);
    // This is the time the two sequences leave on their changes, against which the updates at 4
    // and 6 are measured.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(5.0f);
    ZT_AnimLayer_SequenceData_AIBehaviourDressing(ZT_AnimLayer_SequenceData_AIBehaviourDressing::kiFlaggedAnimation, 0.5f)
        .SetEarlyProperties(5001, true);
    ZT_AnimLayer_SequenceData_ContextSequence_AimingMove(3, 999).SetEarlyProperties(5001, false);
    EXPECT_TRUE(rxAI.GetSequenceFields().bDressingFlag);
    struct Step
    {
        float fTime;
        unsigned int uDressing, uAimMove;   // the actor's afterwards
    };
    // The update sent at 4.0 is older than the sequences' change at 5.0 and must not undo it; the
    // one from 6.0 replaces both. The values 15, 0.5 and 3 come from the sequences, the 7s from
    // the server.
    for (Step const& rxStep : {Step{4.0f, 15, 3}, Step{6.0f, 7, 7}})
    {
        SCOPED_TRACE(rxStep.fTime);
        Update xUpdate = LivingUpdate(1u << 4);
        xUpdate.m_uDressingAnimation = 7;
        xUpdate.m_fDressingParameter = 7.0f;
        xUpdate.m_uStateBitsC = 7u << 5;
        rxAI.ProcessClientUpdate(xUpdate, rxStep.fTime, true);
        EXPECT_EQ(rxStep.uDressing, rxAI.GetDressingAnimation());
        EXPECT_FLOAT_EQ(rxStep.uDressing == 7 ? 7.0f : 0.5f, rxAI.GetDressingParameter());
        EXPECT_EQ(rxStep.uAimMove, rxAI.GetAimMoveType());
    }
}

// A local stance request holds the stance until the server's matches it;
// the slope parameter closes each new gap in half a second.
TEST_F(ZTClientEntityActor, StanceRequestAndSlopeLegs)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxAI = Make(5001);
    // The request alone leaves the stance at 2, where construction put it; it makes the actor
    // ignore the server until the server says 0.
    rxAI.RequestLocalStance(0);
    // The first 3 is ignored, the 0 matches and ends the request, and the second 3 is then taken
    // like any other.
    for (unsigned int uServer : {3u, 0u, 3u})
    {
        // Read before the update, since the matching update clears the request and the
        // expectations need to know how things stood.
        bool const bWasPending = rxAI.IsLocalStanceRequestPending();
        rxAI.ProcessClientUpdate(LivingUpdate(uServer << Update::kuA_StanceShift), 1.0f, true);
        EXPECT_EQ(bWasPending && uServer != 0 ? 2u : uServer, rxAI.GetStance());
        EXPECT_EQ(bWasPending && uServer != 0, rxAI.IsLocalStanceRequestPending());
    }

    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Update xUpdate = LivingUpdate(0);
    xUpdate.m_fSlopeOrPitch = 1.0f;
    rxAI.ProcessClientUpdate(xUpdate, 10.0f, true);
    // The parameter starts at 0.5, so the leg to 1 covers 0.5 in half a second: halfway, at 10.25,
    // it is 0.75, and from 10.5 on it stays at 1.
    EXPECT_FLOAT_EQ(0.5f, rxAI.GetSlopeOrPitch(10.0f));
    EXPECT_FLOAT_EQ(0.75f, rxAI.GetSlopeOrPitch(10.25f));
    EXPECT_FLOAT_EQ(1.0f, rxAI.GetSlopeOrPitch(11.0f));
    // The new target arrives halfway through the first leg, so the second starts from the 0.75
    // reached by then: 0.375 after a quarter of a second and 0 after half, with no jump.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.25f);
    xUpdate.m_fSlopeOrPitch = 0.0f;
    rxAI.ProcessClientUpdate(xUpdate, 10.25f, true);
    EXPECT_FLOAT_EQ(0.375f, rxAI.GetSlopeOrPitch(10.5f));
    EXPECT_FLOAT_EQ(0.0f, rxAI.GetSlopeOrPitch(10.75f));
}

TEST_F(ZTClientEntityActor, RemotePlayerPositionHeldForEightTenths)
{
    Actor& rxActor = Make(5001);
    rxActor.MakePlayer(1000);   // remote: cubic interpolator
    ASSERT_NE(nullptr, rxActor.GetInterpolator());
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Update xUpdate = LivingUpdate(Update::kuA_IsPlayer);
    // Bit 30 asks the client to hold the position it has. The first such update starts the hold
    // and its time is remembered.
    xUpdate.m_uStateBitsB = 1u << 30;
    xUpdate.m_xPhysicalObject.xPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    rxActor.ProcessClientUpdate(xUpdate, 10.0f, true);
    EXPECT_FLOAT_EQ(10.0f, rxActor.GetHoldStartTime());
    EXPECT_FLOAT_EQ(0.0f, rxActor.GetInterpolator()->GetLastReportedPosition().x);
    // 0.7 s into the hold the old position must stand; at 10.85, when 0.8 s have passed, the
    // position is taken although bit 30 is still set.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.7f);
    rxActor.ProcessClientUpdate(xUpdate, 10.7f, true);
    EXPECT_FLOAT_EQ(0.0f, rxActor.GetInterpolator()->GetLastReportedPosition().x);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.85f);
    rxActor.ProcessClientUpdate(xUpdate, 10.85f, true);
    EXPECT_FLOAT_EQ(5.0f, rxActor.GetInterpolator()->GetLastReportedPosition().x);
    // Without bit 30 the position is taken at once and the hold ends.
    xUpdate.m_uStateBitsB = 0;
    xUpdate.m_xPhysicalObject.xPosition = Tolva_Vector_3(6.0f, 0.0f, 0.0f);
    rxActor.ProcessClientUpdate(xUpdate, 10.9f, true);
    // -1 means that no hold is running, so a later bit 30 would begin a new one.
    EXPECT_FLOAT_EQ(-1.0f, rxActor.GetHoldStartTime());
    EXPECT_FLOAT_EQ(6.0f, rxActor.GetInterpolator()->GetLastReportedPosition().x);
}

// An actor a player controls (the update's control byte set): another
// machine's player takes the server's position (through its interpolator
// when the server had its commands); a non-player actor takes it only when
// the server lets it.
TEST_F(ZTClientEntityActor, ControlledActorsTakeTheServersPositionByRole)
{
    struct Case
    {
        char const* szWhat;
        bool bPlayer;
        float fExpected;
    };
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    Case const axCases[] = {
        {"another machine's player", true, 5.0f},
        {"an actor no player of this machine plays", false, 0.0f},
    };
    unsigned int uGuid = 5001;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Actor& rxActor = Make(uGuid);
        if (rxCase.bPlayer)
            rxActor.MakePlayer(1000 + uGuid - 5001);
        // The first update gives the actor its control byte; the second's
        // position is the one to take or not.
        Update xUpdate = LivingUpdate((rxCase.bPlayer ? Update::kuA_IsPlayer : 0u) | (1u << 3));
        xUpdate.m_ucControlBits = 1;
        // Sent once with the position at the origin, because the control byte it brings is what
        // decides how the next update's position is treated.
        rxActor.ProcessClientUpdate(xUpdate, 10.0f, true);
        // A command time tells that the server had commands from this player.
        xUpdate.m_fCommandTime = 11.0f;
        xUpdate.m_xPhysicalObject.xPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
        rxActor.ProcessClientUpdate(xUpdate, 11.0f, true);
        // A player's position goes through its interpolator, the other actor's is its own, so the
        // check reads whichever of the two the actor uses.
        Tolva_Vector_3 const xAt =
            rxActor.GetInterpolator() ? rxActor.GetInterpolator()->GetLastReportedPosition() : rxActor.GetLastReportedPosition();
        EXPECT_FLOAT_EQ(rxCase.fExpected, xAt.x);
        ++uGuid;
    }
}

TEST_F(ZTClientEntityActor, AcquiringTimersAlternateAndResetOnTypeChange)
{
    ZT_Settings::s_bIsServer = false;
    Actor& rxActor = Make(5001);
    // The info has to exist so that guid 1000 stands for timer index 0. Its puppet, 77, is not an
    // actor of this test.
    MakeInfo(1000, 77);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(3.0f);
    Update xUpdate = LivingUpdate(0);
    xUpdate.SetPlayerAcquiringTimer(0.5f, 1000, 1);
    // The first update brings type 1 where there was none, and both samples are set to it, so the
    // timer reads 0.5 at once with no mix of old and new.
    rxActor.ProcessClientUpdate(xUpdate, 1.0f, true);   // a new type: both samples
    EXPECT_FLOAT_EQ(0.5f, rxActor.GetAcquiringTimer(0));
    xUpdate.SetPlayerAcquiringTimer(0.75f, 1000, 1);
    rxActor.ProcessClientUpdate(xUpdate, 4.0f, true);
    EXPECT_FLOAT_EQ(0.75f, rxActor.GetAcquiringTimer(0));
    xUpdate.SetPlayerAcquiringTimer(0.9f, 1000, 1);
    // Sent at 2.0, before the newest sample at 4.0, so 0.9 must not reach the timer.
    rxActor.ProcessClientUpdate(xUpdate, 2.0f, true);   // older than the newest: ignored
    EXPECT_FLOAT_EQ(0.75f, rxActor.GetAcquiringTimer(0));
}

TEST_F(ZTClientEntityActor, TraversalFilter)
{
    ZT_Settings::s_bIsSinglePlayer = false;
    Actor& rxActor = Make(5001);
    // Gets the actor out of state 0 by a local change, since an update may not do that. The change
    // time 0 is long past at 5.0, so it holds nothing back.
    rxActor.SetLocalTraversalState(3, 0.0f);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(5.0f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(17);   // into an entry state
    ASSERT_EQ(17u, rxActor.GetTraversalState());
    // Stuck in an entry state: back to 0 only after 2 s.
    rxActor.SetObstacleTraversalStateFromClientUpdate(0);
    EXPECT_EQ(17u, rxActor.GetTraversalState());
    // 1.9 s after the entry state began the server's 0 is still refused; at 7.0, after exactly 2
    // s, it is accepted.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(6.9f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(0);
    EXPECT_EQ(17u, rxActor.GetTraversalState());
    Tolva_TimersTestAccess::SetServerAbsoluteTime(7.0f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(0);
    EXPECT_EQ(0u, rxActor.GetTraversalState());
    // Leaving "none" needs a message: never from an update.
    rxActor.SetObstacleTraversalStateFromClientUpdate(2);
    EXPECT_EQ(0u, rxActor.GetTraversalState());
    // A local change holds the server's word back for 0.12 s.
    rxActor.SetLocalTraversalState(3, 7.0f);
    // 0.1 s after the local change, inside the 0.12 s, the server's 2 is ignored; at 7.13 the time
    // is up and the same 2 is taken.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(7.1f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(2);
    EXPECT_EQ(3u, rxActor.GetTraversalState());
    Tolva_TimersTestAccess::SetServerAbsoluteTime(7.13f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(2);
    EXPECT_EQ(2u, rxActor.GetTraversalState());
    // A local change time in the future does not hold.
    rxActor.SetLocalTraversalState(3, 100.0f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(5);
    EXPECT_EQ(5u, rxActor.GetTraversalState());
    // Single-player games take every change that needs no message.
    ZT_Settings::s_bIsSinglePlayer = true;
    // The same step from 17 to 0 that took two seconds above now goes through at once.
    rxActor.SetLocalTraversalState(17, 7.13f);
    rxActor.SetObstacleTraversalStateFromClientUpdate(0);
    EXPECT_EQ(0u, rxActor.GetTraversalState());
}

// A body that starts dead: in a seat its death plays again there, outside
// it becomes a ragdoll through the actor's ragdoll step (so only when it
// can be one: otherwise it is no ragdoll, and says so), carried neither.
// Only a ragdoll leaves the update: a body that is none plays on.
TEST_F(ZTClientEntityActor, StartDeadBySeatCarryAndSlot)
{
    // Lets each case say whether a ragdoll is possible; the other damage neighbours keep the base
    // behaviour.
    struct RagdollCapable final : ZT_ClientActor_DamageNeighbours
    {
        bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return bCapable; }
        bool bCapable = true;
    } xDamage;
    ZT_ClientActor_DamageNeighbours::Set(&xDamage);
    struct Case
    {
        char const* szName;
        bool bSeat;
        bool bCarried;
        bool bCapable;
        unsigned int uRagdolls;
        unsigned int uSeatDeaths;
    };
    Case const kaxCases[] = {{"in a seat", true, false, true, 0, 1},
                             {"outside", false, false, true, 1, 0},
                             {"outside, no ragdoll possible", false, false, false, 0, 0},
                             {"carried", false, true, true, 0, 0}};
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The recorder serves all four cases, and its ragdoll flag would make the next actor look
        // like a ragdoll already.
        m_xRecorder.m_uRagdolls = m_xRecorder.m_uSeatDeaths = 0;
        m_xRecorder.m_bRagdoll = false;
        xDamage.bCapable = rxCase.bCapable;
        Actor& rxActor = Make(uGuid++);
        rxActor.SetBlueprint(0x1111u, 0x2222u);
        rxActor.SetEntityActive(true);
        // 0 health before PostCreateInitialise is what makes the body start dead.
        rxActor.InitialiseHealth(0.0f);
        if (rxCase.bSeat)
            rxActor.SetVehicle(2, 1);
        if (rxCase.bCarried)
            rxActor.SetInteractionFlags(Actor::kuInteractBeingCarried);
        rxActor.PostCreateInitialise();
        EXPECT_NE(nullptr, rxActor.GetHandler(Kind::Animation));
        EXPECT_EQ(rxCase.uRagdolls, m_xRecorder.m_uRagdolls);
        EXPECT_EQ(rxCase.uRagdolls == 1, rxActor.IsRagdoll());
        // Leaving the updateable list goes with being a ragdoll: the seated, the carried and the
        // incapable body all stay on it.
        EXPECT_EQ(rxCase.uRagdolls == 0, rxActor.IsOnUpdateableList());
        EXPECT_EQ(rxCase.uSeatDeaths, m_xRecorder.m_uSeatDeaths);
        EXPECT_EQ(rxCase.bSeat, (rxActor.GetRoleFlags() & Actor::kuRoleDeathPlayedAtCreation) != 0);
    }
    // xDamage belongs to this test and the fixture does not reset these neighbours, so the pointer
    // is cleared here.
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
    // The local player returns to its last on-hand slot; slot 7 gives way to
    // the first of 0-2 holding a unique item.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Actor& rxLocal = Make(uGuid++);
    rxLocal.SetLocalPlayer(true);
    m_xRecorder.m_uLastSlot = 7;
    m_xRecorder.m_uUniqueSlot = 1;
    rxLocal.PostCreateInitialise();
    // With no unique item in slots 0 to 2 the choice falls to slot 0, the second entry of the
    // expected list.
    m_xRecorder.m_uUniqueSlot = 99;
    rxLocal.PostCreateInitialise();
    // Equipment that was kept needs no slot selected, so this third call adds nothing. It also
    // uses the flag up, which is why the flag reads false afterwards.
    rxLocal.GetCreateHandOver().bEquipmentKept = true;
    rxLocal.PostCreateInitialise();
    EXPECT_EQ((std::vector<unsigned int>{1u, 0u}), m_xRecorder.m_axSlots);
    EXPECT_FALSE(rxLocal.GetCreateHandOver().bEquipmentKept);
}

// Only the local player's focus history is set up: from the player tuning,
// or count 1 and 10 s without it; the capacity is always 100.
TEST_F(ZTClientEntityActor, LocalPlayerFocusHistory)
{
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // An actor that is not the local player goes through the same call, and the recorder must hear
    // nothing of focus history.
    Make(5001).PostCreateInitialise();
    EXPECT_TRUE(m_xRecorder.m_axFocus.empty());
    Actor& rxLocal = Make(5002);
    rxLocal.SetLocalPlayer(true);
    rxLocal.PostCreateInitialise();
    // Added after the first call on purpose: the same actor then shows both the figures without
    // tuning and, when initialised again, those of the blueprint.
    Tolva_Blueprint& rxTuning = ZT_TestBlueprints::Add(Actor::kuPlayerBlueprintType, 0xA4A1F279u);
    ZT_TestBlueprints::Set(rxTuning, 0xFB06AAA2u, 3);
    ZT_TestBlueprints::Set(rxTuning, 0x30180F46u, 6.5f);
    rxLocal.PostCreateInitialise();
    EXPECT_EQ((std::vector<std::string>{"1/100/" + std::to_string(10.0f), "3/100/" + std::to_string(6.5f)}), m_xRecorder.m_axFocus);
}

// Without markers the eyes and chest are lifted along the down axis (y
// points down): 1.2 and 1 without an animation; an actor's chest starts
// from its own position, the eyes from the position given.
TEST_F(ZTClientEntityActor, ApproximateEyesAndChest)
{
    Tolva_Matrix_3x3 const xUpright;
    Tolva_Vector_3 xEyes(1.0f, 2.0f, 3.0f);
    // Without an actor the position passed in is the starting point: 2 - 1.2 gives 0.8, where a
    // smaller y is higher up.
    Actor::GetApproximateEyesPosition(nullptr, xUpright, xEyes);
    EXPECT_FLOAT_EQ(0.8f, xEyes.y);
    EXPECT_FLOAT_EQ(1.0f, xEyes.x);
    Tolva_Vector_3 xChest(1.0f, 2.0f, 3.0f);
    Actor::GetApproximateChestPosition(nullptr, xUpright, xChest);
    EXPECT_FLOAT_EQ(1.0f, xChest.y);

    Actor& rxActor = Make(5001);
    rxActor.TeleportTo(Tolva_Vector_3(4.0f, 5.0f, 6.0f), xUpright);
    Tolva_Vector_3 xFromActor(0.0f, 0.0f, 0.0f);
    // The zeros passed in are replaced: the chest starts from the actor at y = 5 and ends at 4.
    // The eyes further down start from the position given even though there is an actor.
    Actor::GetApproximateChestPosition(&rxActor, xUpright, xFromActor);
    EXPECT_FLOAT_EQ(4.0f, xFromActor.x);
    EXPECT_FLOAT_EQ(4.0f, xFromActor.y);
    // Lying on its side (down axis along x), the offset follows the body.
    Tolva_Matrix_3x3 const xOnSide = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0.0f, -1.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f),
                                                                    Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    Tolva_Vector_3 xSideEyes(0.0f, 0.0f, 0.0f);
    Actor::GetApproximateEyesPosition(&rxActor, xOnSide, xSideEyes);
    EXPECT_FLOAT_EQ(-1.2f, xSideEyes.x);
    EXPECT_FLOAT_EQ(0.0f, xSideEyes.y);

    Tolva_Vector_3 xStored;
    // Once markers are known, the two getters return them unchanged, with no offset added.
    rxActor.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.6f, 0.0f), Tolva_Vector_3(1.0f, -1.2f, 0.0f));
    rxActor.GetEyesPosition(xStored);
    EXPECT_FLOAT_EQ(-1.6f, xStored.y);
    rxActor.GetChestPosition(xStored);
    EXPECT_FLOAT_EQ(-1.2f, xStored.y);
}

// A player's masking is taken only while it lives, and the local player's
// noise meter hears each change; a remote player's fall starts and lands.
TEST_F(ZTClientEntityActor, UpdateSoundMaskingAndFallHandOver)
{
    ZT_Settings::s_bIsServer = false;
    ZT_Settings::s_bIsSinglePlayer = true;
    constexpr unsigned int kuMasked = 1u << 13;
    Actor& rxLocal = Make(5002);
    // Names actor 5002 as the puppet of player 1000, so the player bit in the updates below finds
    // an info.
    MakeInfo(1000, 5002);
    rxLocal.SetLocalPlayer(true);
    rxLocal.ProcessClientUpdate(LivingUpdate(Update::kuA_IsPlayer | kuMasked), 1.0f, true);
    EXPECT_TRUE(rxLocal.IsSoundMasked());
    // The same state again. The hook reports changes alone, so the list further down has one
    // "mask" for these two updates.
    rxLocal.ProcessClientUpdate(LivingUpdate(Update::kuA_IsPlayer | kuMasked), 1.1f, true);
    Update xDead = LivingUpdate(Update::kuA_IsPlayer | kuMasked);
    // The masking bit is still set, but 0 health overrides it, which gives the single "unmask".
    xDead.m_xPhysicalObject.fHealth = 0.0f;
    rxLocal.ProcessClientUpdate(xDead, 1.2f, true);
    EXPECT_FALSE(rxLocal.IsSoundMasked());
    // An AI's bit 13 means nothing.
    Actor& rxAI = Make(5003);
    rxAI.ProcessClientUpdate(LivingUpdate(kuMasked), 1.0f, true);
    EXPECT_FALSE(rxAI.IsSoundMasked());
    EXPECT_EQ((std::vector<std::string>{"mask", "unmask"}), m_xRecorder.m_axHooks);

    m_xRecorder.m_axHooks.clear();
    Actor& rxRemote = Make(5004);
    MakeInfo(1001, 5004);
    Tolva_Matrix_3x3 const xUpright;
    // y points down, so -3 is three units above the origin.
    rxRemote.TeleportTo(Tolva_Vector_3(0.0f, -3.0f, 0.0f), xUpright);
    rxRemote.SetLocalTraversalState(3, -1.0f);   // leaving "none" needs a message
    unsigned int const uPlayer = Update::kuA_IsPlayer;
    // State 11 starts the fall from the height the actor has now; state 12, in the next update,
    // ends it.
    rxRemote.ProcessClientUpdate(LivingUpdate(uPlayer | (11u << Update::kuA_TraversalShift)), 1.0f, false);
    ASSERT_EQ(11u, rxRemote.GetTraversalState());
    rxRemote.TeleportTo(Tolva_Vector_3(0.0f, -0.5f, 0.0f), xUpright);
    rxRemote.ProcessClientUpdate(LivingUpdate(uPlayer | (12u << Update::kuA_TraversalShift)), 1.1f, false);
    // The fall ran from -3 to -0.5, so 2.5 is handed to the landing.
    EXPECT_EQ((std::vector<std::string>{"fall", "land " + std::to_string(2.5f)}), m_xRecorder.m_axHooks);
}

// The optional elements' mask: g = guid ^ (guid << 11), (g >> 8) ^ g ^ salt.
TEST_F(ZTClientEntityActor, OptionalSkinElementMask)
{
    // Guid 0 leaves the salt alone. Guid 1 gives g = 1 ^ 0x800 = 0x801 and g >> 8 = 8. These masks
    // depend on nothing but the guid, so the same actor comes out the same on any machine.
    struct Case
    {
        unsigned int uGuid;
        unsigned int uMask;
    };
    // 5501: g = 0x00ABFD7D, g >> 8 = 0x0000ABFD.
    static constexpr Case kaxCases[] = {{0u, 0x37FE82A1u}, {1u, 0x37FE82A1u ^ 0x00000801u ^ 0x00000008u},
                                        {5501u, 0x37FE82A1u ^ 0x00ABFD7Du ^ 0x0000ABFDu}};
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxCase.uMask, Actor::GetOptionalSkinElementMask(rxCase.uGuid)) << rxCase.uGuid;
    // Without an animation nothing is applied (and nothing breaks).
    Make(5001).ApplySkinElementLists(0x1234u);
}

// The local player's weapon-upgrade information is built from its
// inventory as it is completed.
TEST_F(ZTClientEntityActor, LocalPlayerBuildsWeaponUpgradeInfo)
{
    Actor& rxLocal = Make(5002);
    MakeInfo(1000, 5002);
    rxLocal.SetLocalPlayer(true);
    // Making the local actor a player creates the handler that the hook is then given, so it has
    // to come before PostCreateInitialise.
    rxLocal.MakePlayer(1000);
    rxLocal.PostCreateInitialise();
    EXPECT_EQ((std::vector<std::string>{"upgrades WeaponUpgradeInfo"}), m_xRecorder.m_axHooks);
}

TEST_F(ZTClientEntityActor, DisconnectRagdollsOnceInAdversarialGames)
{
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    Actor& rxActor = Make(5001);
    rxActor.SetLocalPlayer(true);
    rxActor.MakePlayer(1000);
    // Drops the handlers made by construction and by the role, so that the disconnect's deletions
    // stand alone.
    Take();
    rxActor.DisconnectPlayer();
    EXPECT_EQ(999u, rxActor.GetPlayerInfoGuid());
    EXPECT_EQ(1000u, rxActor.GetLastPlayerInfoGuid());
    EXPECT_FALSE(rxActor.IsLocalPlayer());
    // The actor loses its player info and its local mark but keeps its role, so the body still
    // counts as a player's.
    EXPECT_TRUE(rxActor.IsPlayer());
    // Just these four go on a disconnect; the weapon-upgrade handler is not deleted with them,
    // unlike at destruction.
    EXPECT_EQ((std::vector<std::string>{"-HUD", "-MoveTests", "-HeartRate", "-GhostImage"}), Take());
    EXPECT_EQ(6u, m_xRecorder.m_auPresets.size());
    EXPECT_TRUE(rxActor.GetRoleFlags() & Actor::kuRoleRagdolledOnDisconnect);
    // The role flag set by the first call makes the second one leave the body alone, so the count
    // stays at 1.
    rxActor.DisconnectPlayer();
    EXPECT_EQ(1u, m_xRecorder.m_uRagdolls);
}

// A hidden actor is not put back on the updateable list by the disconnect;
// a visible one is.
TEST_F(ZTClientEntityActor, DisconnectReAddsOnlyVisibleActors)
{
    for (bool bHidden : {false, true})
    {
        SCOPED_TRACE(bHidden ? "hidden" : "visible");
        Actor& rxActor = Make(bHidden ? 5002 : 5001);
        rxActor.SetEntityActive(true);
        rxActor.MakePlayer(1000);
        // Taken off the list before the disconnect, so being on it afterwards can come from the
        // disconnect alone.
        rxActor.RemoveFromUpdateableList();
        rxActor.SetInvisibleFlag(bHidden);
        rxActor.DisconnectPlayer();
        EXPECT_EQ(!bHidden, rxActor.IsOnUpdateableList());
    }
}

// The local player's pose lags its physics by six steps and never runs past
// the newest sample; a remote player's is a 9-entry spline smoothed for 20 s.
TEST_F(ZTClientEntityActor, InterpolatorsByRole)
{
    Tolva_TimersTestAccess::SetServerAbsoluteTime(4.0f);
    Actor& rxLocal = Make(5001);
    rxLocal.SetLocalPlayer(true);
    rxLocal.MakePlayer(1000);
    Tolva_PosAndOriInterpolator* const pxLocal = rxLocal.GetInterpolator();
    ASSERT_NE(nullptr, pxLocal);
    // 6 steps of 1/90 s are about 0.067 s, and the interpolator must use the very same figure as
    // its time offset.
    EXPECT_FLOAT_EQ(6.0f / 90.0f, Actor::GetLocalPlayerProcessNewDataIncrement());
    EXPECT_FLOAT_EQ(Actor::GetLocalPlayerProcessNewDataIncrement(), pxLocal->GetTimeOffset());
    EXPECT_EQ(5u, pxLocal->GetTotalEntries());
    EXPECT_FALSE(pxLocal->GetUseCubicSplineInterpolation());
    // Starts at the current server time plus the offset, 4.067, so the first samples do not fall
    // into a gap.
    EXPECT_FLOAT_EQ(4.0f + pxLocal->GetTimeOffset(), pxLocal->GetLastReportedServerTime());
    pxLocal->ProcessNewData(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Quat(), 4.05f, nullptr);
    // 4.3 is later than the only sample, even with the lag taken off. The position must rest at
    // that sample's 1.0 and not run on.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(4.3f);
    Tolva_Vector_3 xPosition, xVelocity;
    pxLocal->GetCurrentPosition(xPosition, xVelocity);
    EXPECT_NEAR(1.0f, xPosition.x, 1e-4f);
    // Just remote players get a smoothing deadline: 0 here, and 4.3 + 20 = 24.3 for the remote one
    // below.
    EXPECT_FLOAT_EQ(0.0f, rxLocal.GetRemoteInterpolationDeadline());

    Actor& rxRemote = Make(5002);
    rxRemote.MakePlayer(1001);
    Tolva_PosAndOriInterpolator* const pxRemote = rxRemote.GetInterpolator();
    ASSERT_NE(nullptr, pxRemote);
    EXPECT_EQ(9u, pxRemote->GetTotalEntries());
    EXPECT_TRUE(pxRemote->GetUseCubicSplineInterpolation());
    EXPECT_FLOAT_EQ(Tolva_PosAndOriInterpolator::kDefaultTimeOffset, pxRemote->GetTimeOffset());
    EXPECT_FLOAT_EQ(24.3f, rxRemote.GetRemoteInterpolationDeadline());
}

// Invalidating hands a template handler the invalid template's record;
// without a handler none is made.
TEST_F(ZTClientEntityActor, InvalidateAnimTemplateData)
{
    Actor& rxActor = Make(5001);
    // Nothing to invalidate yet, and the call must not create a handler just to tell it so.
    rxActor.InvalidateAnimTemplateData();
    EXPECT_EQ(nullptr, rxActor.GetAnimTemplateHandler());
    Kovo_Gamescene_AnimTemplateData xRecord;
    xRecord.m_fStartTime = 0.0f;
    xRecord.m_uTemplateID = 5;
    // The first record is what makes the handler, with the size passed along as it would be for
    // received data.
    rxActor.HandleAnimTemplateData(&xRecord, sizeof xRecord);
    Kovo_GS2_AnimTemplateData_Handler const* const pxHandler = rxActor.GetAnimTemplateHandler();
    ASSERT_NE(nullptr, pxHandler);
    rxActor.InvalidateAnimTemplateData();
    // The invalid record may be waiting or already in force, so the newest of the two places is
    // the one to look at.
    Kovo_Gamescene_AnimTemplateData const& rxLatest = pxHandler->IsPending() ? pxHandler->GetPendingData() : pxHandler->GetCurrentData();
    EXPECT_EQ(0xF14A0BCAu, rxLatest.m_uTemplateID);
    // Apart from the id, the record must be a default one: the start time 0 of the earlier record
    // may not remain.
    EXPECT_FLOAT_EQ(Kovo_Gamescene_AnimTemplateData().m_fStartTime, rxLatest.m_fStartTime);
}

// Filled by CaptureMove, which is called through a plain function pointer and so cannot hold test
// state of its own. It outlives a test, so users clear it first.
std::vector<ZT_Msg_MoveStart> g_axMoves;

bool CaptureMove(Tolva_Message const* pxMessage)
{
    EXPECT_EQ(5001u, pxMessage->uTargetGuid);
    ZT_Msg_MoveStart xMove;
    // Stores just messages with the id 199 whose data can be read as a move start; the guid,
    // however, is checked for every message that arrives.
    if (pxMessage->usMsgID == 199 && ZT_Msg_MoveStart::Read(pxMessage->pData, pxMessage->uDataSize, xMove))
        g_axMoves.push_back(xMove);
    return true;
}

TEST_F(ZTClientEntityActor, RestoreMoveSendsTheStoredMove)
{
    Actor& rxActor = Make(5001);
    // The hand-over keeps what the actor is to restore after its creation; RestoreMove takes the
    // id from here.
    rxActor.GetCreateHandOver().uStoredMove = 0xABCDu;
    g_axMoves.clear();
    // The move goes to the actor's server half.
    Tolva_Network::MessageHandler const pfnOld = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(&CaptureMove);
    // Both ways to the server half are caught, so the test does not depend on which one is taken.
    // Exactly one entry then shows that the move is not sent twice.
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &CaptureMove;
    rxActor.RestoreMove();
    Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
    Tolva_Network::SetProjectServerMessageHandler(pfnOld);
    ASSERT_EQ(1u, g_axMoves.size());
    EXPECT_EQ(0xABCDu, g_axMoves[0].m_xHeader.m_uMoveID);
    // Besides the stored id the message has neutral contents: 999 for no other actor, and 0 for
    // the animation parameter.
    EXPECT_EQ(999u, g_axMoves[0].m_uOtherGuid);
    EXPECT_EQ(0u, g_axMoves[0].m_uAnimationParameterHash);
}

TEST_F(ZTClientEntityActor, FactoryAndShortUpdates)
{
    Tolva_Message xCreate;
    xCreate.usMsgID = 169;
    // The message has no data at all; the factory still makes an actor under this guid and
    // registers it for FindActor.
    xCreate.uEntityGuid = 5009;
    std::unique_ptr<Tolva_Entity> pxEntity(Actor::Create(&xCreate));
    ASSERT_NE(nullptr, pxEntity);
    Actor* const pxActor = Actor::FindActor(5009);
    ASSERT_NE(nullptr, pxActor);
    EXPECT_EQ(0x8001, pxActor->GetClassID());
    // 168 is the update message, and the factory answers null to it instead of making a second
    // actor.
    xCreate.usMsgID = 168;
    EXPECT_EQ(nullptr, Actor::Create(&xCreate));
    // An update shorter than the record is refused; the actor keeps its state.
    std::vector<unsigned char> aucShort(Update::kuPayloadBytes - 1, 0xFF);
    Tolva_Message xUpdate;
    xUpdate.usMsgID = 168;
    xUpdate.pData = aucShort.data();
    xUpdate.uDataSize = static_cast<unsigned int>(aucShort.size());
    // True even though the content is refused: the message counts as dealt with.
    EXPECT_TRUE(pxActor->HandleMessage(&xUpdate));
    EXPECT_FALSE(pxActor->IsAIActor());
    EXPECT_FALSE(pxActor->IsPlayer());
}

using ZT_ClientActorTestSupport::CreateRun;

// Runs the packed bytes through the factory the way a create message arrives. The entity belongs
// to rpxOwner, so the returned pointer is good just as long as that holds it; it is null if no
// actor of that guid was registered.
Actor* CreateFromRun(unsigned int uGuid, std::vector<unsigned char>& raucRun, std::unique_ptr<Tolva_Entity>& rpxOwner)
{
    Tolva_Message xCreate;
    xCreate.usMsgID = 169;
    xCreate.uEntityGuid = uGuid;
    xCreate.pData = raucRun.data();
    xCreate.uDataSize = static_cast<unsigned int>(raucRun.size());
    rpxOwner.reset(Actor::Create(&xCreate));
    return Actor::FindActor(uGuid);
}

TEST_F(ZTClientEntityActor, CreateStreamGivesTheRoleAndState)
{
    ZT_Settings::s_bIsServer = false;
    ZT_Actor_CreateStream::Fields xAI;
    xAI.xAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xAI.xMovementDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xAI.uMovementSpeed = 2;
    xAI.uStance = 1;
    xAI.iVehicleType = 3;
    // A seat of -1 says the actor has none and must become the 63 that the client uses for it.
    xAI.iPassengerSeat = -1;
    xAI.uCarrierGuid = 5120;
    xAI.uTurretGuid = 5130;
    xAI.fAIFloatA = 0.5f;
    std::vector<unsigned char> aucRun = CreateRun(xAI);
    std::unique_ptr<Tolva_Entity> pxOwner;
    Actor* const pxAI = CreateFromRun(5101, aucRun, pxOwner);
    ASSERT_NE(nullptr, pxAI);
    EXPECT_TRUE(pxAI->IsAIActor());
    EXPECT_FALSE(pxAI->IsPlayer());
    EXPECT_FLOAT_EQ(100.0f, pxAI->GetHealth());
    // The direction is packed into few bits on its way, so it is compared with a tolerance and not
    // for equality.
    EXPECT_NEAR(1.0f, pxAI->GetAimDirection().z, 1e-4f);   // 17-bit unit vectors
    EXPECT_NEAR(1.0f, pxAI->GetMovementDirection().x, 1e-4f);
    EXPECT_EQ(2u, pxAI->GetMovementSpeed());
    EXPECT_EQ(1u, pxAI->GetStance());
    EXPECT_EQ(3u, pxAI->GetVehicleType());
    EXPECT_EQ(63u, pxAI->GetPassengerType());
    EXPECT_EQ(5120u, pxAI->GetCarrierGuid());
    // The stream has just the carrier's guid; the actor works out from it that it is being carried
    // and sets the flag.
    EXPECT_TRUE(pxAI->GetInteractionFlags() & Actor::kuInteractBeingCarried);
    EXPECT_EQ(5130u, pxAI->GetCreateHandOver().uTurretGuid);
    EXPECT_NE(nullptr, pxAI->GetLayerSaveData());
    // On the server's machine the AI's half is its own, and starts at its
    // server half's speed as well (it has none of its own before its first
    // update: a loaded checkpoint's walkers walk on).
    ZT_Settings::s_bIsServer = true;
    std::unique_ptr<Tolva_Entity> pxLocalOwner;
    // Uses the same bytes under a new guid, so the one difference from the actor above is the
    // setting for the server.
    Actor* const pxLocalAI = CreateFromRun(5105, aucRun, pxLocalOwner);
    ASSERT_NE(nullptr, pxLocalAI);
    EXPECT_TRUE(pxLocalAI->IsLocalActor());
    EXPECT_EQ(2u, pxLocalAI->GetMovementSpeed());
    ZT_Settings::s_bIsServer = false;

    // A player without a player info writes no AI float: the reader keys on
    // the stream's player bit, so the fields after it still line up.
    ZT_Player xLocal(1000);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    for (unsigned int uGuid : {999u, 1000u})
    {
        SCOPED_TRACE(uGuid);
        ZT_Actor_CreateStream::Fields xPlayer;
        xPlayer.uPlayerInfoGuid = uGuid;
        xPlayer.uFirstFlags = ZT_Actor_CreateStream::kuPlayerFlag;
        // Lies after the place of the AI float. If the reader took a float that was not written,
        // this guid would come out wrong, so it serves as the test of alignment.
        xPlayer.uCarriedBodyGuid = 5140;
        std::vector<unsigned char> aucPlayer = CreateRun(xPlayer);
        std::unique_ptr<Tolva_Entity> pxPlayerOwner;
        Actor* const pxPlayer = CreateFromRun(5102, aucPlayer, pxPlayerOwner);
        ASSERT_NE(nullptr, pxPlayer);
        // MakePlayer(999) on an unowned actor changes nothing.
        EXPECT_EQ(uGuid == 1000u, pxPlayer->IsPlayer());
        EXPECT_FALSE(pxPlayer->IsAIActor());
        EXPECT_EQ(uGuid == 1000u, pxPlayer->IsLocalPlayer());
        EXPECT_EQ(5140u, pxPlayer->GetCarriedBodyGuid());
        EXPECT_TRUE(pxPlayer->GetStateFlags() & Actor::kuStateCarryingBody);
    }
}

// The gamescene template's three flags of the create stream reach the
// flinch's facts bit for bit (its kill-protected and flinch-immune pairs);
// the linked actor counts as alive.
TEST_F(ZTClientEntityActor, CreateStreamTemplateFlagsReachTheFlinchFacts)
{
    ZT_Settings::s_bIsServer = false;
    // One bit at a time and several together, so swapped or merged bits would be noticed: 4 must
    // set the third fact and no other.
    for (unsigned int uFlags : {0u, 1u, 2u, 4u, 6u, 5u, 7u})
    {
        SCOPED_TRACE(uFlags);
        ZT_Actor_CreateStream::Fields xAI;
        xAI.uTemplateFlags = uFlags;
        std::vector<unsigned char> aucRun = CreateRun(xAI);
        std::unique_ptr<Tolva_Entity> pxOwner;
        Actor* const pxAI = CreateFromRun(5103, aucRun, pxOwner);
        ASSERT_NE(nullptr, pxAI);
        EXPECT_EQ(uFlags, pxAI->GetCreateStreamTemplateFlags());
        ZT_Actor_FlinchNeighbours xFlinch;
        ZT_Actor_FlinchFacts xFacts;
        xFlinch.GatherFacts(*pxAI, xFacts);
        for (unsigned int u = 0; u < 3; ++u)
            EXPECT_EQ((uFlags >> u) & 1u, xFacts.abCreateFlags[u] ? 1u : 0u) << u;
        EXPECT_TRUE(xFacts.bLinkedActorAlive);
    }
}

// The local player's client half is built once, from its server half's
// create message (the level's start or a loaded checkpoint): it starts in
// the stance that message carries, crouched or prone as saved.
TEST_F(ZTClientEntityActor, TheLocalPlayersNewHalfStartsInTheCreateMessagesStance)
{
    ZT_Settings::s_bIsServer = false;
    ZT_Player xLocal(1000);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    unsigned int uGuid = 5105;
    // Each stance gets an actor of its own with a new guid, as the stance is read at creation.
    for (unsigned int const uStance : {0u, 1u, 2u})
    {
        SCOPED_TRACE(uStance);
        ZT_Actor_CreateStream::Fields xPlayer;
        xPlayer.uPlayerInfoGuid = 1000;
        xPlayer.uFirstFlags = ZT_Actor_CreateStream::kuPlayerFlag;
        xPlayer.uStance = uStance;
        std::vector<unsigned char> aucRun = CreateRun(xPlayer);
        std::unique_ptr<Tolva_Entity> pxOwner;
        Actor* const pxPlayer = CreateFromRun(uGuid++, aucRun, pxOwner);
        ASSERT_NE(nullptr, pxPlayer);
        ASSERT_TRUE(pxPlayer->IsLocalPlayer());
        EXPECT_EQ(uStance, pxPlayer->GetStance());
        // The stance comes from the message and not from a local request. A pending one would make
        // the actor ignore the server's stance until it matched.
        EXPECT_FALSE(pxPlayer->IsLocalStanceRequestPending());
    }
}

// A player's inventory copy is its master on the machine of that player
// only: the create stream's head names the local player before the
// inventory is read, so the local player's actor holds the master copy
// (its shots leave from there) and another player's actor a follower.
TEST_F(ZTClientEntityActor, TheLocalPlayersActorHoldsTheMasterInventory)
{
    ZT_Settings::s_bIsServer = false;
    ZT_Player xLocal(1000);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    struct Case
    {
        unsigned int uGuid, uPlayerInfo;
        bool bMaster;
    } const axCases[] = {{5103, 1000, true}, {5104, 1001, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_Actor_CreateStream::Fields xPlayer;
        xPlayer.uPlayerInfoGuid = rxCase.uPlayerInfo;
        xPlayer.uFirstFlags = ZT_Actor_CreateStream::kuPlayerFlag;
        // The last argument puts an inventory into the stream; the assertion that it exists,
        // below, depends on it.
        std::vector<unsigned char> aucRun = CreateRun(xPlayer, 0, 0, 0, true);
        std::unique_ptr<Tolva_Entity> pxOwner;
        Actor* const pxActor = CreateFromRun(rxCase.uGuid, aucRun, pxOwner);
        ASSERT_NE(nullptr, pxActor) << rxCase.uGuid;
        ASSERT_TRUE(pxActor->GetInventory().Exists()) << rxCase.uGuid;
        EXPECT_EQ(rxCase.bMaster, pxActor->GetInventory().IsMaster()) << rxCase.uGuid;
        // The same condition decides both: the copy is the master exactly where the actor is the
        // local player's.
        EXPECT_EQ(rxCase.bMaster, pxActor->IsLocalPlayer()) << rxCase.uGuid;
        // The inventory is closed here, while the actor that holds it is still alive.
        pxActor->GetInventory().Shutdown();
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The create stream's flag item attaches the flag; an update that says the
// carrier dropped it destroys the attachment.
TEST_F(ZTClientEntityActor, FlagAttachedByTheCreateStreamAndDestroyedByUpdates)
{
    ZT_Settings::s_bIsServer = false;
    // Set before the stream is read, as the flag items belong to this mode.
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ZT_Actor_CreateStream::Fields xCarrier;
    xCarrier.uFlagTeams = ZT_Actor_CreateStream::kuMaxFlagTeams;
    xCarrier.bCarryingFlag = true;
    std::vector<unsigned char> aucRun = CreateRun(xCarrier);
    std::unique_ptr<Tolva_Entity> pxOwner;
    Actor* const pxActor = CreateFromRun(5101, aucRun, pxOwner);
    ASSERT_NE(nullptr, pxActor);
    EXPECT_EQ((std::vector<std::string>{"attachFlag"}), m_xRecorder.m_axHooks);
    // Bit 18 says that the flag is still carried, and this update must call no hook. The next,
    // with the bit clear, is the one that destroys the attachment.
    pxActor->ProcessClientUpdate(LivingUpdate(1u << 18), 1.0f, true);
    pxActor->ProcessClientUpdate(LivingUpdate(0), 1.1f, true);
    EXPECT_EQ((std::vector<std::string>{"attachFlag", "destroyFlag"}), m_xRecorder.m_axHooks);
}

// Serves by being set and not by what it does: having a client message handler is what makes the
// process a client in the test below.
bool TakeNoMessage(Tolva_Message const*) { return false; }

// The flag bases reach the game mode from the local player's create
// stream on a client only.
TEST_F(ZTClientEntityActor, CreateStreamSetsFlagStartsForTheLocalClientPlayer)
{
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ASSERT_NE(nullptr, pxMode);
    float const afZero[3] = {0.0f, 0.0f, 0.0f};
    // Gives both bases a known start, since the game mode object is shared and may hold values
    // from elsewhere.
    pxMode->SetFlagStartPosition(0, afZero);
    pxMode->SetFlagStartPosition(1, afZero);
    Tolva_Network::MessageHandler const pfnOld = Tolva_Network::GetProjectClientMessageHandler();
    ZT_Player xLocal(1000);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    struct Case
    {
        unsigned int uPlayerInfo;
        bool bClient;
        float fSent;
        float fExpected;
    };
    // The last: a base that is not a number keeps the one before.
    static Case const kaxCases[] = {{1001, true, 7.0f, 0.0f}, {1000, false, 7.0f, 0.0f}, {1000, true, 7.0f, 7.0f},
                                    {1000, true, std::numeric_limits<float>::quiet_NaN(), 7.0f}};
    unsigned int uGuid = 5104;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(uGuid);
        Tolva_Network::SetProjectClientMessageHandler(rxCase.bClient ? &TakeNoMessage : nullptr);
        ZT_Actor_CreateStream::Fields xPlayer;
        xPlayer.uPlayerInfoGuid = rxCase.uPlayerInfo;
        xPlayer.uFirstFlags = ZT_Actor_CreateStream::kuPlayerFlag;
        xPlayer.uFlagTeams = ZT_Actor_CreateStream::kuMaxFlagTeams;
        // Team 0 gets its value on the first axis and team 1 on the third, so mixed-up teams or
        // axes would not pass.
        xPlayer.aafFlagStartPositions[0][0] = rxCase.fSent;
        xPlayer.aafFlagStartPositions[1][2] = rxCase.fSent;
        std::vector<unsigned char> aucRun = CreateRun(xPlayer);
        std::unique_ptr<Tolva_Entity> pxOwner;
        ASSERT_NE(nullptr, CreateFromRun(uGuid++, aucRun, pxOwner));
        float afTeam0[3] = {}, afTeam1[3] = {};
        EXPECT_TRUE(pxMode->GetFlagStartPosition(0, afTeam0));
        EXPECT_TRUE(pxMode->GetFlagStartPosition(1, afTeam1));
        EXPECT_FLOAT_EQ(rxCase.fExpected, afTeam0[0]);
        EXPECT_FLOAT_EQ(rxCase.fExpected, afTeam1[2]);
    }
    // The handler is global and the game mode outlives the test, so both are put back as later
    // tests expect them.
    Tolva_Network::SetProjectClientMessageHandler(pfnOld);
    pxMode->SetFlagStartPosition(0, afZero);
    pxMode->SetFlagStartPosition(1, afZero);
}

TEST_F(ZTClientEntityActor, CutOrOverlongCreateStreamsAreRefusedWhole)
{
    ZT_Actor_CreateStream::Fields xAI;
    xAI.uMovementSpeed = 2;
    // Cutting 1, 8 or 40 bytes off the end makes the reading fail at different fields. In each
    // case the fields already read must not reach the actor either.
    for (unsigned int uCut : {1u, 8u, 40u})
    {
        SCOPED_TRACE(uCut);
        std::vector<unsigned char> aucRun = CreateRun(xAI, uCut);
        std::unique_ptr<Tolva_Entity> pxOwner;
        Actor* const pxActor = CreateFromRun(5103, aucRun, pxOwner);
        // The factory still gives an actor; it simply has its construction values, with no role,
        // no speed and no health.
        ASSERT_NE(nullptr, pxActor);
        EXPECT_FALSE(pxActor->IsAIActor());
        EXPECT_EQ(0u, pxActor->GetMovementSpeed());
        EXPECT_FLOAT_EQ(0.0f, pxActor->GetHealth());
    }
    // A count above 1,300 bytes is refused before anything is read.
    std::vector<unsigned char> aucLong(4 + 1301, 0);
    unsigned int const uCount = 1301;
    std::memcpy(aucLong.data(), &uCount, 4);
    std::unique_ptr<Tolva_Entity> pxOwner;
    Actor* const pxActor = CreateFromRun(5104, aucLong, pxOwner);
    ASSERT_NE(nullptr, pxActor);
    EXPECT_FALSE(pxActor->IsAIActor());
}

// The two halves together: the server actor's create stream makes its
// client half, and its filled update keeps it in step.
TEST_F(ZTClientEntityActor, ServerActorsStreamAndUpdateReachTheClientHalf)
{
    ZT_Settings::s_bIsServer = false;
    auto const pxServer = std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, 5501u);
    pxServer->MakeAI(999);
    pxServer->SetStance(1, false, false);
    // Stance, direction and seat each get a value that differs from a new client actor's, so a
    // match on the client proves that it came through the stream.
    pxServer->SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    pxServer->SetVehicleSeat(2, 1);
    Tolva_Chunk_Memory_Stream xOut(512u);
    pxServer->WriteToClientCreateStream(xOut);
    // The writer's output is copied as it is, with its leading count, into the form that
    // CreateFromRun takes.
    std::vector<unsigned char> aucRun(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // More than the 4 bytes of the count, so there is content to read.
    ASSERT_GT(aucRun.size(), 4u);
    std::unique_ptr<Tolva_Entity> pxOwner;
    Actor* const pxClient = CreateFromRun(5501, aucRun, pxOwner);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_TRUE(pxClient->IsAIActor());
    EXPECT_EQ(1u, pxClient->GetStance());
    EXPECT_EQ(2u, pxClient->GetVehicleType());
    EXPECT_EQ(1u, pxClient->GetPassengerType());
    EXPECT_NEAR(1.0f, pxClient->GetAimDirection().z, 1e-4f);

    // Changed after the stream was written, so the client can learn of stance 2 through the update
    // alone.
    pxServer->SetStance(2, false, false);
    Update xUpdate;
    xUpdate.FillActor(*pxServer);
    std::vector<unsigned char> aucUpdate(Update::kuPayloadBytes);
    // The payload is the record's own first bytes, so the layout of the record and its payload
    // size have to stay in step.
    std::memcpy(aucUpdate.data(), &xUpdate, Update::kuPayloadBytes);
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    xMessage.pData = aucUpdate.data();
    xMessage.uDataSize = Update::kuPayloadBytes;
    // A time later than anything the new client half has seen, so the fields that depend on newer
    // times are taken as well.
    xMessage.fTime = 2.0f;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_TRUE(pxClient->IsAIActor());
    EXPECT_EQ(2u, pxClient->GetStance());
}
} // namespace zt_cliententity_actor_test
