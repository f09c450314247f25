/*
 * Checks which behaviour tree a spawn manager brain runs and which saved records it accepts. One
 * fake serves as both owner and neighbours. The brain finds its entity there by guid, reads the
 * mode and pushes the matching tree in its per frame update, and again once that tree has
 * finished. The trees must be registered with the behaviour tree system before a brain looks for
 * them.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_brain_spawnmanager_test
{
struct FakeSpawnManager final : ZT_SpawnManager_BrainNeighbours, Kovo_Brain_OwnerInterface
{
    bool bExists = true;
    unsigned int uMode = 0;
    bool FindSpawnManager(unsigned int uGuid, unsigned int& ruMode) const override
    {
        // The mode is written even when the entity is not found, so the row without an entity
        // offers mode 0 and fails if the brain ignores the return value.
        ruMode = uMode;
        return bExists && uGuid == 31;
    }
    unsigned int GetOwnerGuid() const override { return 31; }
};

TEST(ZT_Brain_SpawnManagerTest, TheEntitysModePicksTheSpawningTree)
{
    FakeSpawnManager xSpawner;
    ZT_SpawnManager_BrainNeighbours::Install(&xSpawner);
    Kovo_System::Initialise();
    // Each spawning tree is its own node, which succeeds at its first update.
    for (unsigned int uType : {1065u, 1066u})
    {
        unsigned int const uHash =
            uType == 1065u ? ZT_Brain_SpawnManager::kuSinglePlayerTreeHash : ZT_Brain_SpawnManager::kuSurvivalTreeHash;
        Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(uHash);
        // The node type follows the hash: 1065 goes into the single player tree and 1066 into the
        // survival tree.
        pxTree->AdoptNodes(Kovo_BehaviourParams::Create(uType, uType));
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    struct Case
    {
        bool bExists;
        unsigned int uMode;
        unsigned int uTree; // 0: none pushed
    };
    // Mode 2 names no tree and a missing entity gives none either. Both expect 0, the value used
    // below when the stack is empty.
    for (Case const& rxCase : {Case{true, 0, ZT_Brain_SpawnManager::kuSinglePlayerTreeHash},
                               Case{true, 1, ZT_Brain_SpawnManager::kuSurvivalTreeHash}, Case{true, 2, 0},
                               Case{false, 0, 0}})
    {
        SCOPED_TRACE(rxCase.uMode);
        xSpawner.bExists = rxCase.bExists;
        xSpawner.uMode = rxCase.uMode;
        // Each row has a brain of its own, so a tree pushed for one mode cannot be mistaken for
        // the next one's.
        ZT_Brain_SpawnManager xBrain(&xSpawner);
        Tolva_Message xActivate;
        xActivate.usMsgID = 3;
        xBrain.HandleMessage(&xActivate);
        xBrain.DoPerFrameUpdate(0.1f);
        Kovo_Behaviour const* pxTop = xBrain.GetTopBehaviour();
        EXPECT_EQ(pxTop ? pxTop->GetBTHashID() : 0u, rxCase.uTree);
        xBrain.UpdateBehaviours(0.1f); // the tree finishes; the next frame pushes it again
        xBrain.DoPerFrameUpdate(0.1f);
        // The top is fetched again because the earlier pointer belongs to a tree that has
        // finished.
        pxTop = xBrain.GetTopBehaviour();
        EXPECT_EQ(pxTop ? pxTop->GetBTHashID() : 0u, rxCase.uTree);
        xBrain.Shutdown();
    }
    // The brains are already shut down here, so the registered trees can go, and the fake is
    // withdrawn last, before it leaves scope.
    Kovo_System::Reset();
    Kovo_System::Shutdown();
    ZT_SpawnManager_BrainNeighbours::Install(nullptr);
}

TEST(ZT_Brain_SpawnManagerTest, OnlyVersion1000IsRead)
{
    ZT_Brain_SpawnManager xBrain;
    xBrain.SetInitialTreeHash(0x77u);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xBrain.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> aucRecord(pucOut, pucOut + xOut.GetPosition());
    {
        ZT_Brain_SpawnManager xLoaded;
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        EXPECT_EQ(xLoaded.GetInitialTreeHash(), 0x77u);
        // The whole record must be consumed, or whatever follows it in a larger stream would be
        // read from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), aucRecord.size());
    }
    // Version 1000 is 0x03E8 with its low byte first, so changing E8 to E9 makes it 1001.
    aucRecord[0] = 0xE9; // 1001
    ZT_Brain_SpawnManager xOther;
    Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
    // Another version is skipped, not refused: the read returns true and stops after the four
    // version bytes, so the caller cannot learn from the result that nothing was loaded.
    EXPECT_TRUE(xOther.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOther.GetInitialTreeHash(), 0u) << "the brain is left as it was";
    EXPECT_EQ(xIn.GetPosition(), 4u);
}
} // namespace zt_brain_spawnmanager_test
