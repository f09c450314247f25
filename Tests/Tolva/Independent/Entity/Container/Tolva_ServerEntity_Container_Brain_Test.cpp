#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_BrainInterface.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace tolva_server_entity_container_brain_test
{
namespace S = tolva_container_test_support;
namespace LL = Tolva_LevelLogicTestSupport;
using E = Tolva_ServerEntity_Container;

inline constexpr unsigned int kuGuid = 3300u;
inline constexpr unsigned int kuRootHash = 0x700u;
inline constexpr unsigned int kuTree = 0x7EE1u;
inline constexpr unsigned int kuOtherTree = 0x7EE2u;
inline constexpr unsigned int kuPositionProperty = 0x02A6AF24u;

// A brain that answers the position property itself (as a gamescene brain
// would while it steers its owner), over its own container's interface.
class AnsweringBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    bool GetProperty(unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const&) const override
    {
        if (uHash != kuPositionProperty)
            return false;
        rxOut = Tolva_Vector_3(9.0f, 9.0f, 9.0f);
        return true;
    }
};

class AnsweringContainer final : public E
{
public:
    explicit AnsweringContainer(unsigned int uGuid) : E(uGuid), m_xInterface(*this) {}
    // The brain goes while the interface it was built on is still here.
    ~AnsweringContainer() override { ShutdownAndDestroyBrain(); }
    Kovo_Brain* CreateBrain() override { return new AnsweringBrain(&m_xInterface); }

private:
    Tolva_Container_BrainInterface m_xInterface;
};

// A container that hands its brains back through its own DestroyBrain and
// counts them.
class CountingContainer final : public E
{
public:
    using E::E;
    void DestroyBrain(Kovo_Brain* pxBrain) override
    {
        ++m_uDestroyed;
        E::DestroyBrain(pxBrain);
    }
    unsigned int m_uDestroyed = 0;
};

using NotingClient = tolva_server_container_entity_test_support::NotingClient;

// Root 0x700 "on" with one mesh (unique id 1); two tree assets looping over
// idle; the server half and its client half.
class ServerEntityContainerBrainTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        AddState(*AddCollection(kuRootHash, {0x701u}), Tolva_ContainerStateHash::kuOn, {0x701u});
        m_pxMesh = AddMesh(0x701u);
        Kovo_BehaviourTree_System::Initialise();
        AddLoopTree(kuTree);
        AddLoopTree(kuOtherTree);
        m_pxEntity = std::make_unique<E>(kuGuid);
        m_pxClient = std::make_unique<NotingClient>(kuGuid);
        m_pxEntity->SetContainerHash(kuRootHash);
        m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
        m_pxEntity->CreateInstance(true);
        LL::g_xClientHandled.clear();
    }
    void TearDown() override
    {
        m_pxEntity.reset();
        m_pxClient.reset();
        Kovo_BehaviourTree_System::Shutdown();
        Tolva_CommandConsole::Shutdown();
        EntityFixture::TearDown();
    }
    static void AddLoopTree(unsigned int uHash)
    {
        auto* const pxLoop = new Kovo_BehaviourParams_BTD_Loop();
        pxLoop->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
        auto* const pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxLoop);
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    // The entity's brain, made and running the loop tree.
    Kovo_Brain& MakeBrain()
    {
        m_pxEntity->CreateAndInitialiseBrain();
        EXPECT_NE(m_pxEntity->GetBrain(), nullptr);
        EXPECT_NE(m_pxEntity->GetBrain()->CreateAndPushBehaviourTree(kuTree, false), nullptr);
        return *m_pxEntity->GetBrain();
    }
    static unsigned int TopTree(E const& rxEntity)
    {
        Kovo_Brain const* const pxBrain = rxEntity.GetBrain();
        return pxBrain && pxBrain->GetTopBehaviour() ? pxBrain->GetTopBehaviour()->GetBTHashID() : 0u;
    }
    std::vector<unsigned char> Record() const
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        m_pxEntity->WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Read(E& rxEntity, std::vector<unsigned char> const& rxBytes, size_t uSize, unsigned int* puPosition = nullptr)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(uSize));
        bool const bRead = rxEntity.ReadFromChunkStream(xIn);
        if (puPosition)
            *puPosition = xIn.GetPosition();
        return bRead;
    }
    static bool Logged(wchar_t const* szText)
    {
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.find(szText) != std::wstring::npos)
                return true;
        return false;
    }

    // Outlives the client half, whose meshes' models it made.
    S::RecordingMeshAnimation m_xModels;
    Tolva_Container_Mesh* m_pxMesh = nullptr;
    std::unique_ptr<E> m_pxEntity;
    std::unique_ptr<NotingClient> m_pxClient;
};
} // namespace tolva_server_entity_container_brain_test

using Tolva_ServerEntityContainerBrainTest = tolva_server_entity_container_brain_test::ServerEntityContainerBrainTest;
namespace SECBT = tolva_server_entity_container_brain_test;

TEST_F(Tolva_ServerEntityContainerBrainTest, TheBrainRunsItsTreeAndFollowsTheEntity)
{
    Kovo_Brain& rxBrain = MakeBrain();
    EXPECT_TRUE(m_pxEntity->GetFlags() & SECBT::E::kuFlagHasBrain);
    ASSERT_NE(m_pxEntity->GetBrainInterface(), nullptr);
    EXPECT_EQ(&m_pxEntity->GetBrainInterface()->GetOwner(), m_pxEntity.get());
    EXPECT_EQ(rxBrain.GetOwnerGuid(), SECBT::kuGuid);
    // A second call keeps the brain it has.
    m_pxEntity->CreateAndInitialiseBrain();
    EXPECT_EQ(m_pxEntity->GetBrain(), &rxBrain);

    // Activation reaches the brain; its update then starts the tree.
    m_pxEntity->SetEntityActive(true);
    ASSERT_TRUE(rxBrain.IsActive());
    rxBrain.UpdateBehaviours(0.1f);
    ASSERT_NE(rxBrain.GetTopBehaviour(), nullptr);
    EXPECT_TRUE(rxBrain.GetTopBehaviour()->IsActive());
    EXPECT_EQ(TopTree(*m_pxEntity), SECBT::kuTree);

    m_pxEntity->SetBrainPaused(true);
    EXPECT_TRUE(rxBrain.IsPaused());
    m_pxEntity->SetBrainPaused(false);
    EXPECT_FALSE(rxBrain.IsPaused());
    m_pxEntity->SetEntityActive(false);
    EXPECT_FALSE(rxBrain.IsActive()) << "the brain is deactivated with the entity";
    m_pxEntity->SetEntityActive(true);
    EXPECT_TRUE(rxBrain.IsActive());
    m_pxEntity->SetEntityFrozen(true);
    EXPECT_FALSE(rxBrain.IsActive()) << "a frozen container is not active";

    m_pxEntity->ShutdownAndDestroyBrain();
    EXPECT_EQ(m_pxEntity->GetBrain(), nullptr);
    EXPECT_EQ(m_pxEntity->GetBrainInterface(), nullptr);
    EXPECT_FALSE(m_pxEntity->GetFlags() & SECBT::E::kuFlagHasBrain);
    // Without a brain the switches do nothing.
    m_pxEntity->SetBrainActive(true);
    m_pxEntity->SetBrainPaused(true);

    // Shutting down before destruction takes the brain and the tree.
    MakeBrain();
    m_pxEntity->PreDestructionShutdown();
    EXPECT_EQ(m_pxEntity->GetBrain(), nullptr);
    EXPECT_EQ(m_pxEntity->GetRoot(), nullptr);
}

// The brain goes through the class's own DestroyBrain on shutdown, and the
// destructor releases nothing twice; a container deleted without the
// shutdown (a failed load) still frees the brain it made.
TEST_F(Tolva_ServerEntityContainerBrainTest, ABrainIsReleasedOnceWhetherOrNotTheShutdownRan)
{
    auto pxCounting = std::make_unique<SECBT::CountingContainer>(SECBT::kuGuid + 1u);
    pxCounting->SetContainerHash(SECBT::kuRootHash);
    pxCounting->CreateAndInitialiseBrain();
    ASSERT_NE(pxCounting->GetBrain(), nullptr);
    pxCounting->PreDestructionShutdown();
    EXPECT_EQ(pxCounting->m_uDestroyed, 1u);
    EXPECT_EQ(pxCounting->GetBrain(), nullptr);
    pxCounting.reset();

    MakeBrain();
    ASSERT_NE(m_pxEntity->GetBrainInterface(), nullptr);
    m_pxEntity.reset(); // no shutdown first: the leak checker sees the rest
}

TEST_F(Tolva_ServerEntityContainerBrainTest, BehaviourMessagesAndPropertiesGoToTheBrainFirst)
{
    // 122 (mode 1: replace the stack) through the entity's own handler.
    Kovo_Msg_BT_Set_Behaviour_Tree const xSet{1, SECBT::kuOtherTree};
    SECBT::LL::Bytes xPayload(sizeof xSet);
    std::memcpy(xPayload.data(), &xSet, sizeof xSet);
    EXPECT_TRUE(SECBT::LL::Deliver(*m_pxEntity, 122, xPayload)) << "handled even without a brain";

    MakeBrain();
    m_pxEntity->SetEntityActive(true);
    ASSERT_EQ(TopTree(*m_pxEntity), SECBT::kuTree);
    EXPECT_TRUE(SECBT::LL::Deliver(*m_pxEntity, 122, xPayload));
    EXPECT_EQ(TopTree(*m_pxEntity), SECBT::kuOtherTree);
    EXPECT_EQ(m_pxEntity->GetBrain()->GetNumStackedBehaviours(), 1u);
    // The container's own messages still reach the container.
    SECBT::LL::Bytes xState(5, 0);
    unsigned int const uOff = Tolva_ContainerStateHash::kuOff;
    std::memcpy(xState.data(), &uOff, 4);
    EXPECT_TRUE(SECBT::LL::Deliver(*m_pxEntity, SECBT::E::kusMsgChangeState, xState));
    EXPECT_EQ(m_pxEntity->GetInputState().GetHash(0), Tolva_ContainerStateHash::kuOff);

    // Properties: the brain first, the entity for what the brain leaves.
    SECBT::AnsweringContainer xAnswering(SECBT::kuGuid + 1);
    xAnswering.SetPlacement(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat());
    Tolva_Any_Type xValue;
    ASSERT_TRUE(xAnswering.GetProperty(SECBT::kuPositionProperty, xValue, Tolva_Any_Type()));
    EXPECT_EQ(*xValue.GetValuePointer<Tolva_Vector_3>(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xAnswering.CreateAndInitialiseBrain();
    ASSERT_TRUE(xAnswering.GetProperty(SECBT::kuPositionProperty, xValue, Tolva_Any_Type()));
    EXPECT_EQ(*xValue.GetValuePointer<Tolva_Vector_3>(), Tolva_Vector_3(9.0f, 9.0f, 9.0f));
    ASSERT_TRUE(xAnswering.GetProperty(0x8EECF456u, xValue, Tolva_Any_Type()));
    EXPECT_EQ(*xValue.GetValuePointer<Tolva_Vector_3>(), Tolva_Vector_3(1.0f, 0.0f, 0.0f));
}

TEST_F(Tolva_ServerEntityContainerBrainTest, TheRecordCarriesTheBrainAndRefusesADamagedOne)
{
    std::vector<unsigned char> const xWithout = Record();
    MakeBrain();
    std::vector<unsigned char> const xBytes = Record();
    ASSERT_GT(xBytes.size(), xWithout.size());
    {
        SECBT::E xRead(SECBT::kuGuid + 1);
        unsigned int uPosition = 0;
        ASSERT_TRUE(Read(xRead, xBytes, xBytes.size(), &uPosition));
        EXPECT_EQ(uPosition, xBytes.size());
        EXPECT_TRUE(xRead.GetFlags() & SECBT::E::kuFlagHasBrain);
        EXPECT_EQ(TopTree(xRead), SECBT::kuTree);
        // The fields after the brain are read too.
        EXPECT_EQ(xRead.GetInputState(), m_pxEntity->GetInputState());
        // A record without a brain takes an existing one away.
        ASSERT_TRUE(Read(xRead, xWithout, xWithout.size()));
        EXPECT_EQ(xRead.GetBrain(), nullptr);
        EXPECT_FALSE(xRead.GetFlags() & SECBT::E::kuFlagHasBrain);
    }
    // Cut short anywhere, the brain's part above all: refused, never read past.
    for (size_t uSize = 0; uSize < xBytes.size(); ++uSize)
    {
        SECBT::E xRead(SECBT::kuGuid + 1);
        unsigned int uPosition = 0;
        EXPECT_FALSE(Read(xRead, xBytes, uSize, &uPosition)) << uSize;
        EXPECT_LE(uPosition, uSize);
    }
    // The has-brain byte is where the two records first differ; a brain
    // record of another version refuses the container with a line.
    size_t uFlag = 0;
    while (uFlag < xWithout.size() && xWithout[uFlag] == xBytes[uFlag])
        ++uFlag;
    ASSERT_EQ(xBytes[uFlag], 1u);
    std::vector<unsigned char> xDamaged = xBytes;
    unsigned int const uVersion = 7;
    std::memcpy(xDamaged.data() + uFlag + 1, &uVersion, 4);
    Tolva_CommandConsole_TestSupport::ClearStore();
    SECBT::E xRead(SECBT::kuGuid + 2);
    unsigned int uPosition = 0;
    EXPECT_FALSE(Read(xRead, xDamaged, xDamaged.size(), &uPosition));
    EXPECT_LE(uPosition, uFlag + 5);
    EXPECT_TRUE(Logged(L"its brain's record does not read"));
}

// As for physical objects: a brain running a tree the tree system does not
// hold (its record refused, or never loaded) would run nodes without
// records, doing nothing in silence; the container is refused with a line
// naming the tree.
TEST_F(Tolva_ServerEntityContainerBrainTest, ARecordWhoseBrainRunsAnUnloadedTreeIsRefused)
{
    MakeBrain();
    std::vector<unsigned char> const xBytes = Record();
    {
        SECBT::E xRead(SECBT::kuGuid + 1);
        EXPECT_TRUE(Read(xRead, xBytes, xBytes.size()));
    }
    Kovo_BehaviourTree_System::Shutdown();
    Kovo_BehaviourTree_System::Initialise();
    AddLoopTree(SECBT::kuOtherTree);
    Tolva_CommandConsole_TestSupport::ClearStore();
    SECBT::E xRead(SECBT::kuGuid + 2);
    EXPECT_FALSE(Read(xRead, xBytes, xBytes.size()));
    wchar_t szLine[64] = {};
    std::swprintf(szLine, 64, L"runs tree %08x, which is not loaded", SECBT::kuTree);
    EXPECT_TRUE(Logged(szLine));
}

TEST_F(Tolva_ServerEntityContainerBrainTest, ARecordInAChunkNeverReadsTheNextChunk)
{
    // The record without its last 20 bytes (light-volume orientation and
    // kind) as a chunk, another chunk after it: the fields past the tree and
    // the brain, which read the stream themselves, must still stop at the
    // chunk's end.
    MakeBrain();
    m_pxEntity->AddLink({1u, 4u, 1u});
    std::vector<unsigned char> const xBytes = Record();
    unsigned int const uCut = static_cast<unsigned int>(xBytes.size()) - 20u;
    std::vector<unsigned char> xFramed;
    auto const fnPut = [&xFramed](unsigned int uWord) {
        unsigned char aucWord[4];
        std::memcpy(aucWord, &uWord, 4);
        xFramed.insert(xFramed.end(), aucWord, aucWord + 4);
    };
    for (unsigned int const uWord : {Tolva_ChunkID("CONT"), 16u + uCut, 0u, 0u})
        fnPut(uWord);
    xFramed.insert(xFramed.end(), xBytes.begin(), xBytes.begin() + uCut);
    for (unsigned int const uWord : {Tolva_ChunkID("NEXT"), 48u, 0u, 0u})
        fnPut(uWord);
    for (unsigned int u = 0; u < 8; ++u)
        fnPut(0x3F800000u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFramed.data()), static_cast<unsigned int>(xFramed.size()));
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize));
    SECBT::E xRead(SECBT::kuGuid + 1);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xIn));
    EXPECT_LE(xIn.GetPosition(), 16u + uCut);
}

TEST_F(Tolva_ServerEntityContainerBrainTest, AContainerOnAGamesceneSendsItsOwnPose)
{
    Kovo_Brain& rxBrain = MakeBrain();
    m_pxEntity->SetPlacement(Tolva_Vector_3(4.0f, 5.0f, 6.0f), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
    m_pxEntity->SetNumStoredPhysics(2u);
    unsigned int uSize = 0;
    EXPECT_EQ(m_pxEntity->GetClientUpdateMessageID(uSize), Tolva_Container_MessageID::kusExtended) << "not on a gamescene yet";

    rxBrain.RegisterGS2ActorBehaviour();
    EXPECT_EQ(m_pxEntity->GetClientUpdateMessageID(uSize), Tolva_Container_MessageID::kusPosOri);
    EXPECT_EQ(uSize, 36u);
    m_pxEntity->MakeClientUpdateMessage();
    Tolva_Network::FlushBufferedMessages();
    std::vector<SECBT::LL::Handled> const xSent = Sent(Tolva_Container_MessageID::kusPosOri);
    ASSERT_EQ(xSent.size(), 1u);
    ASSERT_EQ(xSent[0].xPayload.size(), 36u);
    EXPECT_EQ(xSent[0].xPayload[0], 1u) << "input 0 \"on\"";
    Tolva_Message_Container_ClientUpdate_PosOri xPayload;
    std::memcpy(&xPayload, xSent[0].xPayload.data(), sizeof xPayload);
    EXPECT_EQ(xPayload.xPosition, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(xPayload.xOrientation.y, 1.0f);

    // The client half followed the pose it carries.
    EXPECT_EQ(m_pxClient->GetCurrentPosition(), Tolva_Vector_3(4.0f, 5.0f, 6.0f));

    // The threaded pair makes the same choice.
    m_pxEntity->CreateThreadedClientUpdateMessage();
    Tolva_Message* const pxPending = m_pxEntity->GetPendingClientUpdateMessage();
    ASSERT_NE(pxPending, nullptr);
    EXPECT_EQ(pxPending->usMsgID, Tolva_Container_MessageID::kusPosOri);
    m_pxEntity->FillThreadedClientUpdateMessage();
    EXPECT_EQ(static_cast<float const*>(pxPending->pData)[3], 5.0f);
    m_pxEntity->SetPendingClientUpdateMessage(nullptr);
    Tolva_Network::DestroyMessage(pxPending);

    rxBrain.DeregisterGS2ActorBehaviour();
    EXPECT_EQ(m_pxEntity->GetClientUpdateMessageID(uSize), Tolva_Container_MessageID::kusExtended);
    m_pxEntity->SetNumStoredPhysics(0u);
}

TEST_F(Tolva_ServerEntityContainerBrainTest, AContainerSetLooseWithAVelocityHandsItToItsFirstBody)
{
    Tolva_ContainerRegistry::RegisterEngineKinds();
    Tolva_Container_PosOrientVel xLoose;
    xLoose.xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xLoose.xOrientation = Tolva_Quat(0.0f, 0.0f, 1.0f, 0.0f);
    xLoose.xLinearVelocity = Tolva_Vector_3(0.0f, -4.0f, 0.0f);
    xLoose.xAngularVelocity = Tolva_Vector_3(0.5f, 0.0f, 0.0f);
    std::unique_ptr<SECBT::E> pxLoose(SECBT::E::Create(SECBT::kuRootHash, State(Tolva_ContainerStateHash::kuOn), xLoose));
    ASSERT_NE(pxLoose, nullptr);
    EXPECT_GE(pxLoose->GetGuid(), 10000000u);
    EXPECT_NE(pxLoose->GetRoot(), nullptr) << "initialised at once";
    EXPECT_EQ(pxLoose->GetPosition(), xLoose.xPosition);
    EXPECT_EQ(pxLoose->GetOrientation().z, 1.0f);
    EXPECT_TRUE(pxLoose->GetFlags() & SECBT::E::kuFlagCreateSent);
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular;
    ASSERT_TRUE(pxLoose->GetStoredPhysicsVelocity(0x701u, xLinear, xAngular, true)) << "the pending velocity outlived the initialisation";
    EXPECT_EQ(xLinear, xLoose.xLinearVelocity);
    EXPECT_EQ(xAngular, xLoose.xAngularVelocity);

    // The client half's first body starts with it; the next copy to the
    // bodies marks it taken and the server's update lets it go.
    SECBT::NotingClient xClient(pxLoose->GetGuid());
    xClient.SetContainerHash(SECBT::kuRootHash);
    ASSERT_TRUE(xClient.SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxBody, nullptr);
    EXPECT_FALSE(xClient.AddDynamicPhysics(pxBody, 1u, xClient.FindFromUniqueID(1u), false, false)) << "no pose to copy yet";
    pxBody->GetVelocities(xLinear, xAngular);
    EXPECT_EQ(xLinear, xLoose.xLinearVelocity);
    EXPECT_EQ(xAngular, xLoose.xAngularVelocity);
    Tolva_Container_PhysicsBlock_Storage* const pxStorage = Tolva_Container_PhysicsBlock_Storage::FindByOwner(pxLoose->GetGuid());
    ASSERT_NE(pxStorage, nullptr);
    pxStorage->CopyDataToDynamicPhysics();
    EXPECT_TRUE(pxLoose->GetFlags() & SECBT::E::kuFlagPendingVelocityUsed);
    pxLoose->Update();
    EXPECT_FALSE(pxLoose->HasPendingVelocity());
    // From now on the part's own stored velocities answer (none: the mesh
    // keeps no physics).
    EXPECT_FALSE(pxLoose->GetStoredPhysicsVelocity(1u, xLinear, xAngular, true));
    // Velocities below 1e-3 are rest: the body keeps its own.
    pxLoose->SetPendingVelocity(Tolva_Vector_3(0.0005f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0005f));
    pxBody->SetVelocities(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3());
    Tolva_Container_PhysicsBlock_Storage::SetPendingVelocityForPhysics(*pxBody, pxLoose->GetGuid(), 1u, true);
    pxBody->GetVelocities(xLinear, xAngular);
    EXPECT_EQ(xLinear, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    pxStorage->Clear();
    Tolva_Physics_Object::Destroy(pxBody);
    pxLoose.reset();

    Tolva_Network::MessageHandler const pfnHandler = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_EQ(SECBT::E::Create(SECBT::kuRootHash, State(Tolva_ContainerStateHash::kuOn), xLoose), nullptr);
    Tolva_Network::SetProjectServerMessageHandler(pfnHandler);
}

TEST_F(Tolva_ServerEntityContainerBrainTest, WritingTheRecordKeepsTheTimeTheClientModelPlays)
{
    // A mesh that starts from its stored time, playing a clip on the client.
    m_pxMesh->m_uMeshFlags |= Tolva_Container_Mesh::kuFlagStartFromParam;
    m_pxMesh->m_uAnimationHash = 0xA11u;
    Tolva_ContainerMeshAnimation::Set(&m_xModels);
    m_pxClient->SetContainerHash(SECBT::kuRootHash);
    ASSERT_TRUE(m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    Tolva_ClientContainerInstance* const pxClientMesh = m_pxClient->FindFromUniqueID(1u);
    ASSERT_NE(pxClientMesh, nullptr);
    auto& rxClientMesh = static_cast<Tolva_ClientContainerInstance_Mesh&>(*pxClientMesh);
    ASSERT_NE(rxClientMesh.GetAnimation(), nullptr);
    ASSERT_NE(rxClientMesh.GetControllerID(), 0u);
    m_xModels.SetControllerTime(*rxClientMesh.GetAnimation(), rxClientMesh.GetControllerID(), 2.5f);

    std::vector<unsigned char> const xBytes = Record();
    auto const* const pxServerMesh = static_cast<Tolva_ServerContainerInstance_Mesh const*>(m_pxEntity->FindFromUniqueID(1u));
    ASSERT_NE(pxServerMesh, nullptr);
    EXPECT_EQ(pxServerMesh->GetAnimationTime(), 2.5f);
    SECBT::E xRead(SECBT::kuGuid + 1);
    ASSERT_TRUE(Read(xRead, xBytes, xBytes.size()));
    auto const* const pxReadMesh = static_cast<Tolva_ServerContainerInstance_Mesh const*>(xRead.FindFromUniqueID(1u));
    ASSERT_NE(pxReadMesh, nullptr);
    EXPECT_EQ(pxReadMesh->GetAnimationTime(), 2.5f);

    // A client mesh without a model answers 0; without a client half the
    // stored time stays.
    m_pxClient.reset();
    Record();
    EXPECT_EQ(pxServerMesh->GetAnimationTime(), 2.5f);
    Tolva_ContainerMeshAnimation::Set(nullptr);
    m_pxClient = std::make_unique<SECBT::NotingClient>(SECBT::kuGuid);
    m_pxClient->SetContainerHash(SECBT::kuRootHash);
    ASSERT_TRUE(m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    Record();
    EXPECT_EQ(pxServerMesh->GetAnimationTime(), 0.0f);
}
