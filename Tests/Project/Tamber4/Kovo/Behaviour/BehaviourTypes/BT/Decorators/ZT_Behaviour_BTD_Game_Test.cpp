/*
 * Runs the game's decorators on a real Kovo_Project_Brain and checks what they change there: the
 * decorator slots, the fidget override, the link of the owner's object and their saved state.
 * Nodes are built from the parent down and then activated at the top. Leaves of type 916 succeed
 * and those of type 917 fail while activating, so a parent's outcome can be read without an update
 * step. All nodes of a test share one brain, and what one case leaves in it is visible to the
 * next.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Decorators/ZT_Behaviour_BTD_Game.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_game_decorators_test
{
class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    unsigned int m_uGuid;
};

class GameDecorators : public testing::Test
{
protected:
    void SetUp() override { Tolva_Network::Initialise(false, true, &Drop, &Drop, 1, 1, 1, nullptr); }
    void TearDown() override
    {
        // Only roots are listed, since destroying one takes its children along. This has to happen
        // before the network shuts down and while the brain member still exists.
        for (Kovo_Behaviour* pxNode : m_apxRoots)
            m_xBrain.DestroyBehaviour(pxNode);
        Tolva_Network::Shutdown();
    }
    static bool Drop(Tolva_Message const*) { return true; }
    // A node of the brain's factory, kept until the test ends (children
    // linked under it go with it).
    template <class T = Kovo_Behaviour>
    T* Make(unsigned int uType, Kovo_Behaviour* pxParent = nullptr)
    {
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(uType);
        EXPECT_NE(pxNode, nullptr) << uType;
        // A linked child is kept out of the list, or TearDown would destroy it a second time.
        if (pxParent)
            pxParent->LinkChild(pxNode);
        else
            m_apxRoots.push_back(pxNode);
        // The cast is unchecked: T has to be the class that the factory makes for uType.
        return static_cast<T*>(pxNode);
    }

    // Declared before the brain, which holds a pointer to it and so must be destroyed first.
    Owner m_xOwner{8190u};
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    std::vector<Kovo_Behaviour*> m_apxRoots;
};

TEST_F(GameDecorators, NestedSpeedDecoratorsLeaveTheSlotEmptyOnceTheInnerOneEnds)
{
    auto* pxOuter = Make<ZT_Behaviour_BTD_Speed>(812);
    auto* pxInner = Make<ZT_Behaviour_BTD_Speed>(812, pxOuter);
    Kovo_Behaviour* pxLeaf = Make(916, pxInner);
    ASSERT_TRUE(pxOuter->DoActivate());
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotSpeed), pxInner) << "the last one activated";
    // The slot holds a single node and does not fall back to the outer decorator, although that
    // one is still active.
    pxInner->DoDeactivate();
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotSpeed), nullptr);
    EXPECT_TRUE(pxOuter->IsActive());
    // The qualified call goes past the project brain's override, giving the framework's value to
    // compare with.
    EXPECT_FLOAT_EQ(m_xBrain.GetDesiredMovementSpeedFraction(pxLeaf), m_xBrain.Kovo_Brain::GetDesiredMovementSpeedFraction(pxLeaf))
        << "the framework's answer";

    // A registered node that dies without its deactivation takes itself out.
    Kovo_Behaviour* pxPathFind = m_xBrain.CreateBehaviour(811);
    // This node comes straight from the brain and not from Make, because the test destroys it
    // itself and TearDown must not do so again.
    ASSERT_TRUE(pxPathFind->DoActivate());
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotPathFind), pxPathFind);
    m_xBrain.DestroyBehaviour(pxPathFind);
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotPathFind), nullptr);
}

TEST_F(GameDecorators, FidgetOverrideAppliesTheActivateHashThenTheChildsResultHash)
{
    struct Case
    {
        char const* szName;
        unsigned int uChild; // 916 true, 917 false: both finish while activating
        // By index: 0 applies on activation, 2 when the child succeeds and 3 when it fails; 1 is
        // off in each case. The hashes are 0xC0 plus the index, so a success ends at 0xC2, a
        // failure at 0xC3, and with index 2 off the 0xC0 from the activation remains.
        bool abSet[4];
        bool bFailed;
        unsigned int uOverride;
    };
    constexpr Case kaxCases[] = {
        {"success", 916, {true, false, true, true}, false, 0xC2u},
        {"failure", 917, {true, false, true, true}, true, 0xC3u},
        {"no success hash", 916, {true, false, false, true}, false, 0xC0u},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_BehaviourParams_BTD_SetFidgetOverride xRecord;
        for (unsigned int u = 0; u < 4; ++u)
        {
            xRecord.m_abSetOnEvent[u] = rxCase.abSet[u];
            xRecord.m_auFidgetHashes[u] = 0xC0u + u;
        }
        // The brain is shared by the cases, so the hash left by the one before has to go first.
        m_xBrain.SetFidgetOverride(Kovo_Project_Brain::kuNoFidgetOverride);
        auto* pxNode = Make<ZT_Behaviour_BTD_SetFidgetOverride>(3003);
        pxNode->HandleParams(&xRecord);
        Make(rxCase.uChild, pxNode);
        pxNode->DoActivate();
        EXPECT_TRUE(pxNode->IsFinished()) << "in the same step";
        EXPECT_EQ(pxNode->HasFailed(), rxCase.bFailed);
        EXPECT_EQ(m_xBrain.GetFidgetOverride(), rxCase.uOverride);
        pxNode->DoDeactivate();
        EXPECT_EQ(m_xBrain.GetFidgetOverride(), rxCase.uOverride) << "no deactivate hash asked for";
    }
}

TEST_F(GameDecorators, ModifyTraversalHoldsTheSlotWhileActiveAndItsOldRecordKeepsTheLaterSwitches)
{
    ZT_BehaviourParams_BTD_ModifyTraversal xRecord;
    auto* pxNode = Make<ZT_Behaviour_BTD_ModifyTraversal>(3002);
    pxNode->HandleParams(&xRecord);
    Kovo_Behaviour* pxLeaf = Make(916, pxNode);
    ASSERT_TRUE(pxNode->DoActivate());
    EXPECT_TRUE(pxNode->IsFinished()) << "its child finished at once";
    // The very address of the record comes back, so the node refers to it and does not copy it.
    // The record must outlive the node's use of it, and later changes to it take effect without
    // another HandleParams.
    EXPECT_EQ(m_xBrain.GetModifyTraversalParams(pxLeaf), &xRecord);
    pxNode->DoDeactivate();
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal), nullptr);
    // The slot is empty by now, so the answer comes from walking up from the leaf to its parent.
    EXPECT_EQ(m_xBrain.GetModifyTraversalParams(pxLeaf), &xRecord) << "the nearest ancestor of that kind";

    // A switch that is no bool refuses the activation; the slot stays until
    // the deactivation.
    xRecord.m_xSecondSwitch = Kovo_MetaValue::MakeLiteral(1.0f);
    EXPECT_FALSE(pxNode->DoActivate());
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal), pxNode);
    // A refused activation still needs its deactivation, since only that frees the slot.
    pxNode->DoDeactivate();
    EXPECT_EQ(m_xBrain.GetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal), nullptr);

    // Version 0: the first switch only.
    xRecord.m_xFirstSwitch = Kovo_MetaValue(Tolva_Any_Type(false), Kovo_MetaValue::kuLiteral);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                        static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // Relabels the bytes as version 0. The second switch in them is the float 1.0, so the bool
    // true found below can only be the default of xOld.
    aucBytes[0] = 0;
    ZT_BehaviourParams_BTD_ModifyTraversal xOld;
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    ASSERT_TRUE(xOld.ReadFromChunkStream(xIn));
    EXPECT_FALSE(*xOld.m_xFirstSwitch.GetValue().GetValuePointer<bool>());
    EXPECT_TRUE(*xOld.m_xSecondSwitch.GetValue().GetValuePointer<bool>());
    EXPECT_TRUE(*xOld.m_xPlayStopSwitch.GetValue().GetValuePointer<bool>());
}

TEST_F(GameDecorators, AttachLinksAFreeOwnerAndUnlinksWhateverItIsLinkedTo)
{
    // Has the guid of the fixture's owner, which is how the decorator finds the object it is to
    // link.
    ZT_ServerEntity_PhysicalObject xOwnerObject(ZT_ServerEntity_PhysicalObject::kusClassID, 8190u);
    ZT_ServerEntity_PhysicalObject xParent(ZT_ServerEntity_PhysicalObject::kusClassID, 8191u);
    ZT_ServerEntity_PhysicalObject xElsewhere(ZT_ServerEntity_PhysicalObject::kusClassID, 8192u);
    auto const Aim = [](ZT_BehaviourParams_BTD_Attach& rxRecord, unsigned int uParent) {
        rxRecord.m_xParentEntity = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{uParent, 0}), Kovo_MetaValue::kuLiteral);
        rxRecord.m_xAttachMarker = Kovo_MetaValue(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0x77u, 0u}), Kovo_MetaValue::kuLiteral);
    };
    ZT_BehaviourParams_BTD_Attach xToParent;
    Aim(xToParent, 8191u);
    auto* pxNode = Make<ZT_Behaviour_BTD_Attach>(3001);
    pxNode->HandleParams(&xToParent);
    ASSERT_TRUE(pxNode->DoActivate());
    EXPECT_EQ(xOwnerObject.GetParentGuid(), 8191u);
    EXPECT_EQ(pxNode->GetMarkerHash(), 0x77u);
    EXPECT_TRUE(pxNode->IsFinished() && !pxNode->HasFailed()) << "no child: success";
    pxNode->DoDeactivate();
    // 999 is what GetParentGuid gives for an object without a parent.
    EXPECT_EQ(xOwnerObject.GetParentGuid(), 999u);

    // Linked elsewhere already: refused; deactivating unlinks that link too.
    ASSERT_TRUE(xOwnerObject.LinkToParent(8192u, 0u, false));
    EXPECT_FALSE(pxNode->DoActivate());
    EXPECT_TRUE(pxNode->HasFailed());
    EXPECT_EQ(xOwnerObject.GetParentGuid(), 8192u);
    // The node never made this link, yet its deactivation removes it: it unlinks the owner from
    // whatever parent it has at that moment.
    pxNode->DoDeactivate();
    EXPECT_EQ(xOwnerObject.GetParentGuid(), 999u);

    // To itself: the object refuses the loop.
    ZT_BehaviourParams_BTD_Attach xToSelf;
    Aim(xToSelf, 8190u);
    pxNode->HandleParams(&xToSelf);
    // Captures the console output of the refusal and drops it, to keep the test log quiet.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pxNode->DoActivate());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(xOwnerObject.GetParentGuid(), 999u);
}

TEST_F(GameDecorators, SavedStatesReadTheirVersionsAndRegisterActiveNodesAgain)
{
    struct Case
    {
        unsigned int uType;
        unsigned int uVersion;
        bool bRead;
    };
    // The bytes stay the same and only the version changes. Type 811 is read to the end under both
    // 0 and 1, while 3002 accepts 1 but not 0.
    constexpr Case kaxCases[] = {
        {811, 0, true}, {811, 1, true}, {811, 2, false}, {812, 1, true}, {3002, 1, true}, {3002, 0, false},
        {3003, 1, true}, {3003, 2, false}, {3001, 0, true}, {3001, 1, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uType << " v" << rxCase.uVersion);
        Kovo_Behaviour* pxWriter = Make(rxCase.uType);
        // Activated before saving, so that the saved state says active and a reader has something
        // to restore.
        pxWriter->Activate();
        Tolva_Chunk_Memory_Stream xOut(256u);
        pxWriter->WriteToChunkStream(xOut);
        std::vector<unsigned char> aucBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                            static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
        aucBytes[0] = static_cast<unsigned char>(rxCase.uVersion);
        // Frees the slot again, so a reader found there later can only have registered itself
        // while reading.
        pxWriter->Deactivate();
        Kovo_Behaviour* pxReader = Make(rxCase.uType);
        testing::internal::CaptureStdout();
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        // A refused version is no failure: the read returns true after the 4 bytes of the version
        // word and the node stays inactive.
        EXPECT_TRUE(pxReader->ReadFromChunkStream(xIn));
        std::string const sConsole = testing::internal::GetCapturedStdout();
        EXPECT_EQ(xIn.GetPosition(), rxCase.bRead ? aucBytes.size() : 4u);
        EXPECT_EQ(sConsole.find("is not read") == std::string::npos, rxCase.bRead);
        EXPECT_EQ(pxReader->IsActive(), rxCase.bRead);
        if (rxCase.uType == 811 || rxCase.uType == 3002)
        {
            auto const eSlot = rxCase.uType == 811 ? Kovo_Project_Brain::kuSlotPathFind : Kovo_Project_Brain::kuSlotTraversal;
            EXPECT_EQ(m_xBrain.GetDecoratorSlot(eSlot) == pxReader, rxCase.bRead);
        }
        std::vector<unsigned char> aucCut(aucBytes.begin(), aucBytes.end() - 1);
        Kovo_Behaviour* pxCut = Make(rxCase.uType);
        Tolva_Chunk_Memory_Stream xCutIn(aucCut.data(), static_cast<unsigned int>(aucCut.size()));
        testing::internal::CaptureStdout();
        // Under an accepted version the missing last byte makes the read fail. Under a refused one
        // the read never gets that far and still returns true.
        EXPECT_EQ(pxCut->ReadFromChunkStream(xCutIn), !rxCase.bRead) << "a cut state fails";
        testing::internal::GetCapturedStdout();
    }
}
} // namespace zt_game_decorators_test
