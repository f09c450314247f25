/*
 * Drives the searchlight node through its states against a scripted world and checks both the
 * state it reaches and the exact order of calls it makes on its neighbours. LightWorld answers the
 * node's questions from plain fields and writes the node's commands into axCalls. The fixture
 * installs that world before a node exists, and each test then changes a field, calls Update and
 * looks at the result. The last two tests pass the node's record through a memory stream, edit its
 * bytes or the world, and read it into a fresh node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_MountSearchLight.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_MountSearchLight_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_mount_searchlight_test
{
using MS = ZT_Behaviour_BTA_MountSearchLight;
// Must differ from MS::kuNoGuid, or the record cases could not tell a light that was read from
// none.
constexpr unsigned int kuLight = 9110;

// The fields do not react to the commands: PauseLightSearch, for one, leaves bSearchRunning as it
// was. A test therefore has to set by hand whatever the node should see next.
struct LightWorld final : ZT_MountSearchLight_Neighbours
{
    bool bLight = true, bReady = false, bOutOfRange = false, bDisturbed = false, bStopped = false, bSearchRunning = false;
    unsigned int uOperated = kuLight;
    // Answers both StartPath and PollPath. With 2 the node stays in MOUNT_PATHING; with 1 its next
    // update starts the walk.
    int iPath = 2;
    Tolva_Vector_3 xPointAt{0.0f, 0.0f, 1.0f};
    std::vector<std::string> axCalls;

    unsigned int FindLightOperatedBy(unsigned int) const override { return uOperated; }
    // The output is filled even when bLight is false, so the return value alone tells the node
    // that its light is gone.
    bool GetLight(unsigned int, Light& rxOut) const override
    {
        rxOut.xMount = Tolva_Vector_3{2.0f, 0.0f, 3.0f};
        rxOut.xPointAt = xPointAt;
        rxOut.bClientReady = bReady;
        rxOut.bSearchRunning = bSearchRunning;
        return bLight;
    }
    void PauseLightSearch(unsigned int, bool bPause) override { axCalls.push_back(bPause ? "pause" : "resume"); }
    void ClearLightOperated(unsigned int) override { axCalls.push_back("unoperated"); }
    bool IsPlayerOutOfRange(unsigned int) const override { return bOutOfRange; }
    void SetSquadSearchLightManned(unsigned int, bool bManned) override { axCalls.push_back(bManned ? "manned" : "unmanned"); }
    void FollowSurface(Tolva_Vector_3&, Tolva_Vector_3 const&) const override {}
    bool IsDisturbed(Kovo_Project_Brain const&) const override { return bDisturbed; }
    void SetLookDirection(Kovo_Project_Brain&, Tolva_Vector_3 const&) override { axCalls.push_back("look"); }
    void PlayAimMove(unsigned int, unsigned int uMove) override { axCalls.push_back("aim " + std::to_string(uMove)); }
    void CancelAimMove(unsigned int) override { axCalls.push_back("cancel aim"); }
    int StartPath(Kovo_Project_Brain&, Tolva_Vector_3 const&) override
    {
        axCalls.push_back("path");
        return iPath;
    }
    int PollPath(Kovo_Project_Brain const&) const override { return iPath; }
    void StartTraversal(Kovo_Project_Brain&, Tolva_Matrix_3x3 const&) override { axCalls.push_back("walk"); }
    bool HasStoppedMoving(Kovo_Project_Brain const&) const override { return bStopped; }
    // Leaves no entry in axCalls, so the expected lists say nothing about whether or when path
    // work is stopped.
    void StopPathWork(Kovo_Project_Brain&) override {}
};

class MountSearchLightTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_MountSearchLight_Neighbours::Install(&m_xWorld); }
    void TearDown() override
    {
        // The node is destroyed while the world is still installed, so whatever its destructor
        // asks of the neighbours still finds them.
        m_pxNode.reset();
        ZT_MountSearchLight_Neighbours::Install(nullptr);
    }
    // Replaces the fixture's node, so a reference from an earlier Start or Walking dangles once
    // this is called again.
    MS& Start()
    {
        m_pxNode = std::make_unique<MS>(m_xBrain);
        m_pxNode->DoActivate();
        return *m_pxNode;
    }
    // Activated and walking to the mount point.
    MS& Walking()
    {
        MS& rxNode = Start();
        m_xWorld.bReady = true;
        rxNode.Update(0.1f);
        m_xWorld.iPath = 1;
        rxNode.Update(0.1f);
        EXPECT_EQ(rxNode.GetState(), MS::MOUNT_WALKING);
        return rxNode;
    }

    LightWorld m_xWorld;
    Kovo_Project_Brain m_xBrain;
    std::unique_ptr<MS> m_pxNode;
};

TEST_F(MountSearchLightTest, TheOperatorWalksToTheLightOperatesItAndLeavesWhenThePlayerIsOutOfRange)
{
    MS& rxNode = Start();
    EXPECT_EQ(rxNode.GetLight(), kuLight);
    // Activation alone already pauses the light's search, before any update.
    EXPECT_EQ(m_xWorld.axCalls, std::vector<std::string>{"pause"});
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_WAITING);
    m_xWorld.bReady = true;
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_PATHING);
    m_xWorld.iPath = 1;
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_WALKING);
    // A walking node stays walking until the world reports that it has stopped moving.
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_WALKING);
    m_xWorld.bStopped = true;
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_OPERATING);
    rxNode.Update(0.1f);
    EXPECT_FALSE(rxNode.IsFinished());
    m_xWorld.bOutOfRange = true;
    rxNode.Update(0.1f);
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_FALSE(rxNode.HasFailed());
    // The whole list is compared, so an extra, missing or reordered call fails the test. The
    // search resumes only after the squad flag and the aim move are set, and leaving undoes all
    // three. The outer parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(m_xWorld.axCalls, (std::vector<std::string>{"pause", "path", "walk", "manned", "aim 3", "resume", "look", "look", "unoperated",
                                                          "pause", "unmanned", "cancel aim"}));
}

TEST_F(MountSearchLightTest, ASoldierDisturbedWhileWalkingGivesUpAndFinishes)
{
    MS& rxNode = Walking();
    m_xWorld.bDisturbed = true;
    rxNode.Update(0.1f);
    // One update both enters MOUNT_LEAVING and finishes the node. Giving up this way does not
    // count as a failure.
    EXPECT_EQ(rxNode.GetState(), MS::MOUNT_LEAVING);
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_FALSE(rxNode.HasFailed());
}

TEST_F(MountSearchLightTest, WithoutItsLightTheNodeFailsOrStaysFailedUnfinished)
{
    MS& rxGone = Walking();
    // A light lost after activation ends the node: it is both finished and failed after one
    // update.
    m_xWorld.bLight = false;
    rxGone.Update(0.1f);
    EXPECT_TRUE(rxGone.IsFinished());
    EXPECT_TRUE(rxGone.HasFailed());

    m_xWorld.bLight = true;
    m_xWorld.uOperated = MS::kuNoGuid;
    // Cleared before Start, which also destroys the first node, so the empty list checked below
    // covers that destruction as well as the new node's activation and update.
    m_xWorld.axCalls.clear();
    MS& rxNone = Start();
    rxNone.Update(0.1f);
    EXPECT_TRUE(rxNone.HasFailed());
    // A node that found no light at activation is failed but never reports itself finished here,
    // even after an update.
    EXPECT_FALSE(rxNone.IsFinished());
    EXPECT_TRUE(m_xWorld.axCalls.empty());
}

TEST_F(MountSearchLightTest, TheRecordKeepsTheLightFromVersionTwo)
{
    MS& rxNode = Start();
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxNode.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    // The write position is the record's length; the buffer itself may be larger.
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    struct Case
    {
        char const* szWhat;
        unsigned char ucVersion;
        // Bytes dropped from the end of the record, where the light's four bytes lie. Cutting 4
        // leaves the base alone, which version 1 accepts; cutting 2 leaves half a light, which
        // version 2 refuses.
        std::size_t uCut;
        bool bAccepted;
        unsigned int uLight;
    };
    for (Case const& rxCase : {Case{"version 2", 2, 0, true, kuLight}, Case{"version 1: the base alone", 1, 4, true, MS::kuNoGuid},
                               Case{"version 3 is passed over", 3, 0, true, MS::kuNoGuid}, Case{"cut short", 2, 2, false, MS::kuNoGuid}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A fresh copy for each case, so that one case's version and cut do not carry over into
        // the next.
        std::vector<unsigned char> aucBytes = aucRecord;
        aucBytes[0] = rxCase.ucVersion;
        aucBytes.resize(aucBytes.size() - rxCase.uCut);
        MS xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bAccepted);
        // Checked for the refused record too: a failed read must leave the node without a light.
        EXPECT_EQ(xRead.GetLight(), rxCase.uLight);
    }
}
// The record keeps no state: a read node finds it again at its first update.
// Its light's search running, the operator was at work (the aim move, the
// squad's flag and the light's search came back with their own records), so
// it operates on, starting nothing again, and what it becomes aware of no
// longer sends it away as it would a soldier on his way; the light paused,
// it starts over from waiting.
TEST_F(MountSearchLightTest, AReadNodeOperatesOnWhenItsLightsSearchRuns)
{
    MS& rxSaved = Start();
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxSaved.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> aucRecord(pucOut, pucOut + xOut.GetPosition());
    m_xWorld.bReady = true;
    // Set for both passes. The operating node must ignore it, and the node that starts over is
    // still pathing after two updates, so it is not finished either.
    m_xWorld.bDisturbed = true;
    for (bool const bRunning : {true, false})
    {
        SCOPED_TRACE(bRunning ? "searching" : "paused");
        m_xWorld.bSearchRunning = bRunning;
        m_xWorld.axCalls.clear();
        // Built directly and never activated, which is why no "pause" appears in the expected
        // calls.
        MS xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        xRead.Update(0.1f);
        EXPECT_EQ(xRead.GetState(), bRunning ? MS::MOUNT_OPERATING : MS::MOUNT_PATHING);
        xRead.Update(0.1f);
        EXPECT_FALSE(xRead.IsFinished());
        // Operating gives one "look" per update and no "manned", "aim" or "resume". Starting over
        // goes through waiting to pathing in the first update, as the light is ready, and since
        // iPath stays 2 the second update only polls, leaving a single "path".
        EXPECT_EQ(m_xWorld.axCalls, bRunning ? (std::vector<std::string>{"look", "look"}) : (std::vector<std::string>{"path"}));
    }
}
} // namespace zt_mount_searchlight_test
