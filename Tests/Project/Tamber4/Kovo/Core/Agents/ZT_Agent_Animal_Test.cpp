/*
 * Runs the animal job against a fake world that records what the job does to it. A test places
 * animals, actors and brains in that world and calls Execute, which turns sightings and queued
 * stimuli into threats, then Update, which hands the threats over and registers flee noises. The
 * world is installed as a global neighbour for the length of each test, so the job reaches it
 * without being passed a pointer. The last test leaves the world aside and checks the saved record
 * byte for byte.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zt_agent_animal_test
{
typedef ZT_Agent_Animal Animals;
using Bytes = std::vector<unsigned char>;

// Animals, actors, brains and sounds as the job sees them.
struct FakeWorld : ZT_Wildlife_Neighbours
{
    struct Handled
    {
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        bool bForce;
        bool bQuiet;
    };
    struct Sound
    {
        unsigned int uGuid;
        unsigned int uType;
        float fRadius;
    };
    std::vector<AnimalView> axAnimals;
    std::vector<ActorView> axActors;
    std::vector<AnimalBrainView> axBrains;
    // Looked up with operator[], so a guid that was never entered reads as false and counts as an
    // animal without a brain.
    std::map<unsigned int, bool> xHasBrain;
    std::vector<Handled> axHandled;
    std::vector<Sound> axSounds;
    float fFootsteps = 1.0f;

    // Index 0 scales footsteps; every other index stays at 1.
    float GetHearingMultiplier(unsigned int uWhich) override { return uWhich == 0 ? fFootsteps : 1.0f; }
    // The box is ignored and each actor is returned, so any limit on distance or direction that a
    // test sees comes from the job.
    void QueryActors(Tolva_Bounding_Box const&, std::vector<ActorView>& rxOut) override
    {
        rxOut.insert(rxOut.end(), axActors.begin(), axActors.end());
    }
    void GatherAnimals(std::vector<AnimalView>& rxOut) override { rxOut.insert(rxOut.end(), axAnimals.begin(), axAnimals.end()); }
    void TakeAnimalBrains(std::vector<AnimalBrainView>& rxOut) override
    {
        // Copy before clearing: the caller must receive the flag as it was set, while the next
        // call finds it false. In the other order no flee noise would ever reach the job.
        rxOut.insert(rxOut.end(), axBrains.begin(), axBrains.end());
        for (AnimalBrainView& rxBrain : axBrains)
            rxBrain.bFleeNoise = false;
    }
    bool HandleAnimalThreat(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool bForce, bool bQuiet) override
    {
        // A refused threat leaves no entry in axHandled, so the vector's size counts accepted
        // threats alone.
        if (!xHasBrain[uGuid])
            return false;
        axHandled.push_back({uGuid, rxPosition, bForce, bQuiet});
        return true;
    }
    void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const&, unsigned int uType, float fRadius) override
    {
        axSounds.push_back({uGuid, uType, fRadius});
    }
};

class ZT_Agent_AnimalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        // Clears the console's store so that a value set by an earlier test cannot change this
        // one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Wildlife_Neighbours::Install(&m_xWorld);
        m_xAnimals.Initialise();
    }
    void TearDown() override
    {
        // Removes the global pointer while m_xWorld still exists; left in place it would dangle
        // once the fixture is destroyed.
        ZT_Wildlife_Neighbours::Install(nullptr);
        Tolva_CommandConsole::Shutdown();
    }
    // An animal at the origin facing +z, with a brain.
    ZT_Wildlife_Neighbours::AnimalView& AddAnimal(unsigned int uGuid)
    {
        ZT_Wildlife_Neighbours::AnimalView xView;
        xView.uGuid = uGuid;
        xView.xForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        m_xWorld.axAnimals.push_back(xView);
        m_xWorld.xHasBrain[uGuid] = true;
        // The reference points into a vector, so the next AddAnimal may invalidate it. Finish
        // changing one animal before adding another.
        return m_xWorld.axAnimals.back();
    }
    static Bytes Written(Animals const& rxAnimals)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxAnimals.WriteToChunkStream(xOut);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        // Takes just the bytes up to the write position, which leaves the unused rest of the
        // buffer out of comparisons.
        return Bytes(puc, puc + xOut.GetPosition());
    }
    static bool ReadInto(Animals& rxAnimals, Bytes const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxAnimals.ReadFromChunkStream(xReader);
    }

    FakeWorld m_xWorld;
    Animals m_xAnimals;
};

TEST_F(ZT_Agent_AnimalTest, AnAnimalOnlySeesAnActorCloseInFrontOfIt)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xActor;
        bool bPlayer;
        bool bDisturbs;
        bool bThreat;
    };
    // The reach is the square root of 20, about 4.47 m, with the limit included: (2, 0, 4) gives 4
    // + 16 = 20 and is seen, 4.5 m ahead gives 20.25 and is not. An actor level with the animal
    // has a forward component of 0, which does not count as in front.
    Case const axCases[] = {
        {"player 4 m ahead", Tolva_Vector_3(0.0f, 0.0f, 4.0f), true, true, true},
        {"soldier 4 m ahead", Tolva_Vector_3(0.0f, 0.0f, 4.0f), false, true, true},
        {"player on the sqrt 20 m line", Tolva_Vector_3(2.0f, 0.0f, 4.0f), true, true, true},
        {"player 4.5 m ahead", Tolva_Vector_3(0.0f, 0.0f, 4.5f), true, true, false},
        {"player 2 m behind", Tolva_Vector_3(0.0f, 0.0f, -2.0f), true, true, false},
        {"player level beside", Tolva_Vector_3(2.0f, 0.0f, 0.0f), true, true, false},
        {"soldier who leaves animals be", Tolva_Vector_3(0.0f, 0.0f, 2.0f), false, false, false},
    };
    AddAnimal(9300);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The one animal serves each case, so the actors are replaced and the handled list emptied
        // before every run.
        m_xWorld.axActors = {{rxCase.xActor, rxCase.bPlayer, rxCase.bDisturbs}};
        m_xWorld.axHandled.clear();
        m_xAnimals.Execute();
        m_xAnimals.Update();
        // Stops the test on a wrong count, since the checks below index entry 0.
        ASSERT_EQ(m_xWorld.axHandled.size(), rxCase.bThreat ? 1u : 0u);
        if (!rxCase.bThreat)
            continue;
        EXPECT_EQ(m_xWorld.axHandled[0].uGuid, 9300u);
        EXPECT_FALSE(m_xWorld.axHandled[0].bForce);
        EXPECT_EQ(m_xWorld.axHandled[0].bQuiet, !rxCase.bPlayer);
    }
}

TEST_F(ZT_Agent_AnimalTest, StimuliWithinRangeBecomeThreatsQuietForStimulusFive)
{
    AddAnimal(9301);
    ZT_Wildlife_Neighbours::AnimalView& rxOwnRange = AddAnimal(9302);
    rxOwnRange.xPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
    // A range set on the animal itself stands in for the default: 50 m times the 0.5 footsteps
    // multiplier gives 25 m. Both footsteps are about 90 m away from this animal, so it must stay
    // undisturbed.
    rxOwnRange.afRanges[ZT_STIMULUS_3] = 50.0f;
    // Stands at the origin like 9301, within reach of the same two stimuli. The count of two below
    // therefore also shows that dead animals are passed over.
    AddAnimal(9303).bDead = true;
    m_xWorld.fFootsteps = 0.5f;
    m_xAnimals.AddStimulus(1, Tolva_Vector_3(9.0f, 0.0f, 0.0f), true, 1.0f);      // footsteps: 20 x 0.5 = 10 m
    m_xAnimals.AddStimulus(1, Tolva_Vector_3(11.0f, 0.0f, 0.0f), true, 1.0f);     // beyond 10 m (and 89 m from 9302: 25 m)
    m_xAnimals.AddStimulus(0x1001A, Tolva_Vector_3(0.0f, 0.0f, 19.0f), false, 1.0f); // 20 m, quiet
    m_xAnimals.AddStimulus(3, Tolva_Vector_3(), false, 1.0f);                      // no stimulus
    m_xAnimals.Execute();
    // Execute uses up the stimuli, so one stimulus cannot raise a threat again in a later run.
    EXPECT_TRUE(m_xAnimals.GetStimuli().empty());
    m_xAnimals.Update();
    ASSERT_EQ(m_xWorld.axHandled.size(), 2u);
    EXPECT_EQ(m_xWorld.axHandled[0].uGuid, 9301u);
    EXPECT_FLOAT_EQ(m_xWorld.axHandled[0].xPosition.x, 9.0f);
    EXPECT_FALSE(m_xWorld.axHandled[0].bQuiet);
    EXPECT_EQ(m_xWorld.axHandled[1].uGuid, 9301u);
    EXPECT_TRUE(m_xWorld.axHandled[1].bQuiet);
    EXPECT_TRUE(m_xAnimals.GetThreats().empty());
}

TEST_F(ZT_Agent_AnimalTest, UpdateRegistersFleeNoisesGrowsTheRangeAndDropsThreatsOfAnimalsWithoutBrains)
{
    // The fields are guid, position, noise radius and the flee noise flag. Only 9310 has the flag
    // set, so 9311 must not produce a sound.
    m_xWorld.axBrains = {{9310, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 15.0f, true}, {9311, Tolva_Vector_3(), 5.0f, false}};
    m_xWorld.xHasBrain[9310] = true;
    m_xAnimals.InformAnimalOfThreat(Tolva_Vector_3(2.0f, 0.0f, 0.0f), 9310, true, false);
    // Guid 9399 has no brain entry, so HandleAnimalThreat returns false and the threat is neither
    // recorded nor counted as handled.
    m_xAnimals.InformAnimalOfThreat(Tolva_Vector_3(2.0f, 0.0f, 0.0f), 9399, false, false);
    m_xAnimals.Update();
    EXPECT_FLOAT_EQ(m_xAnimals.GetMaximumRange(), 30.0f);
    ASSERT_EQ(m_xWorld.axSounds.size(), 1u);
    EXPECT_EQ(m_xWorld.axSounds[0].uGuid, 9310u);
    EXPECT_EQ(m_xWorld.axSounds[0].uType, 0x10022u);
    EXPECT_FLOAT_EQ(m_xWorld.axSounds[0].fRadius, 15.0f);
    ASSERT_EQ(m_xWorld.axHandled.size(), 1u);
    EXPECT_TRUE(m_xWorld.axHandled[0].bForce);
    EXPECT_EQ(m_xAnimals.GetNumThreatsHandled(), 1u);
    // The first Update cleared the flag in the fake world and delivered the threat, so a second
    // one must add nothing to either list.
    m_xAnimals.Update();
    EXPECT_EQ(m_xWorld.axSounds.size(), 1u) << "the noise is taken once";
    EXPECT_EQ(m_xWorld.axHandled.size(), 1u);
}

TEST_F(ZT_Agent_AnimalTest, RecordRoundTripsAndDamagedOnesAreRefused)
{
    m_xAnimals.AddStimulus(0x1001C, Tolva_Vector_3(1.0f, 2.0f, 3.0f), true, 0.75f);
    m_xAnimals.AddStimulus(2, Tolva_Vector_3(4.0f, 5.0f, 6.0f), true, 1.0f);
    Bytes const axRecord = Written(m_xAnimals);
    // Eight bytes of header, the version and then the stimulus count, followed by 21 bytes a
    // stimulus: 8 + 2 x 21 = 50.
    ASSERT_EQ(axRecord.size(), 8u + 2u * 21u);
    Animals xAgain;
    ASSERT_TRUE(ReadInto(xAgain, axRecord));
    ASSERT_EQ(xAgain.GetStimuli().size(), 2u);
    EXPECT_TRUE(xAgain.GetStimuli()[0].bAlarm);
    // The alarm was passed as true, but sound type 2 maps to a stimulus that drops it.
    EXPECT_FALSE(xAgain.GetStimuli()[1].bAlarm);
    EXPECT_FLOAT_EQ(xAgain.GetStimuli()[0].fStrength, 0.75f);
    EXPECT_EQ(Written(xAgain), axRecord);

    Bytes axPastBytes = axRecord;
    // Byte 4 is the low byte of the count. Raising it from 2 to 3 announces 21 bytes that the
    // record does not hold.
    axPastBytes[4] = 3;
    Bytes axOther = axRecord;
    // Byte 0 is the low byte of the version; a different number there is no reason to refuse the
    // record.
    axOther[0] = 1;
    struct Case
    {
        char const* szName;
        Bytes axBytes;
        bool bOk;
    };
    Case const axCases[] = {{"more stimuli than bytes", axPastBytes, false},
                            {"cut short", Bytes(axRecord.begin(), axRecord.end() - 2), false},
                            {"no version", Bytes{0, 0}, false},
                            {"another version", axOther, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(ReadInto(xAgain, rxCase.axBytes), rxCase.bOk);
        // The same object takes every case in turn. A refused read must leave its stimuli as they
        // were, so the written bytes stay equal to the first record even after a failure.
        EXPECT_EQ(Written(xAgain), axRecord);
    }
}
} // namespace zt_agent_animal_test
