/*
 * Drives an animal brain through threats, passing time, loss of health and a save and load, and
 * checks its alert state after each step. The brain learns its position and health from a fake
 * owner, so a test moves or kills the animal by writing the fake's fields between calls. Threats
 * enter through HandleThreat, and time passes in the frame steps handed to DoPerFrameUpdate. The
 * last test writes an alerted brain to a memory stream, then reads whole and damaged copies of the
 * record into new brains.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_brain_animal_test
{
struct FakeAnimal final : Kovo_Brain_OwnerInterface
{
    Tolva_Vector_3 xPosition{10.0f, 0.0f, 10.0f};
    float fHealth = 100.0f;
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xPosition; }
    // The maximum stays at 100, so a test that changes fHealth changes the fraction of health left
    // as well.
    bool GetHealth(float& rfHealth, float& rfMaxHealth) const override
    {
        rfHealth = fHealth;
        rfMaxHealth = 100.0f;
        return true;
    }
    unsigned int GetOwnerGuid() const override { return 55; }
};

float DistanceBetween(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    return std::sqrt((rxA - rxB).MagnitudeSqd());
}

class ZT_Brain_AnimalTest : public ::testing::Test
{
protected:
    // Runs frames until the threat-ignore window (0.75 s) is over.
    void PassIgnoreWindow()
    {
        // Eight steps of 0.1 s make 0.8 s, just past the window and far too short for the alert to
        // run out.
        for (int i = 0; i < 8; ++i)
            m_xBrain.DoPerFrameUpdate(0.1f);
    }
    // Must stay declared before m_xBrain, which is built with its address: members are constructed
    // in this order and destroyed in reverse.
    FakeAnimal m_xOwner;
    ZT_Brain_Animal m_xBrain{&m_xOwner};
};

TEST_F(ZT_Brain_AnimalTest, AThreatOnTheAnimalMovesOneMetreOff)
{
    // The threat is 0.1 m away, at x = 10.1, yet the stored position must end up 1 m from the
    // animal.
    Tolva_Vector_3 const xOn = m_xOwner.xPosition + Tolva_Vector_3{0.1f, 0.0f, 0.0f};
    m_xBrain.HandleThreat(xOn, false, false);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
    EXPECT_NEAR(DistanceBetween(m_xBrain.GetThreatPosition(), m_xOwner.xPosition), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_xBrain.GetAlertTimer(), m_xBrain.GetAlertTime());
}

TEST_F(ZT_Brain_AnimalTest, ThreatsAreIgnoredWhileTheWindowRunsAndWhenFarther)
{
    Tolva_Vector_3 const xNear = m_xOwner.xPosition + Tolva_Vector_3{4.0f, 0.0f, 0.0f};
    m_xBrain.HandleThreat(xNear, false, false);
    ASSERT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
    struct Case
    {
        char const* szWhat;
        float fOffset;
        bool bPassWindow;
    };
    // The order matters: the first case needs the window opened by the threat above. At 3 m it is
    // nearer than the known 4 m, so distance alone would not rule it out. The last case shows that
    // a tie keeps the old threat.
    for (Case const& rxCase : {Case{"inside the window", 3.0f, false},
                               Case{"farther than the known threat", 4.5f, true},
                               Case{"as far as the known threat", 4.0f, true}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        if (rxCase.bPassWindow)
            PassIgnoreWindow();
        // The offset runs along z while the known threat lies along x, so an accepted threat would
        // show in both coordinates: at 4 m, (10, 14) instead of (14, 10).
        m_xBrain.HandleThreat(m_xOwner.xPosition + Tolva_Vector_3{0.0f, 0.0f, rxCase.fOffset}, false, false);
        EXPECT_FLOAT_EQ(m_xBrain.GetThreatPosition().x, xNear.x);
        EXPECT_FLOAT_EQ(m_xBrain.GetThreatPosition().z, xNear.z);
    }
}

TEST_F(ZT_Brain_AnimalTest, AlertStatesFollowTheThreatsDistance)
{
    // Beyond the alert radius a relaxed animal stays relaxed.
    m_xBrain.HandleThreat(m_xOwner.xPosition + Tolva_Vector_3{6.0f, 0.0f, 0.0f}, false, false);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_RELAXED);
    // Within it the animal turns alert; an alert animal with the threat beyond
    // the flee radius relaxes once its alert time has run out.
    m_xBrain.HandleThreat(m_xOwner.xPosition + Tolva_Vector_3{4.9f, 0.0f, 0.0f}, false, false);
    // No frame has run since the 6 m threat, so this also shows that a threat too far to alarm the
    // animal does not make it ignore the next one.
    ASSERT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
    // The animal goes to x = -10 while the threat stays at 14.9, which puts them 24.9 m apart.
    m_xOwner.xPosition = m_xOwner.xPosition + Tolva_Vector_3{-20.0f, 0.0f, 0.0f};
    // 149 steps reach 14.9 s and the 0.2 s step after them 15.1 s, so the alert time is bracketed
    // with room for rounding in the summed floats.
    for (int i = 0; i < 149; ++i)
        m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
    m_xBrain.DoPerFrameUpdate(0.2f);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_RELAXED);
    // Relaxing also clears the remembered threat to the zero vector.
    EXPECT_EQ(m_xBrain.GetThreatPosition().MagnitudeSqd(), 0.0f);
    EXPECT_GE(m_xBrain.GetWanderWait(), 20.0f);
    EXPECT_LE(m_xBrain.GetWanderWait(), 30.0f);

    // No flee position can be found without navigation: a forced threat
    // leaves the animal alert rather than fleeing nowhere.
    m_xBrain.HandleThreat(m_xOwner.xPosition + Tolva_Vector_3{2.0f, 0.0f, 0.0f}, true, false);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
    EXPECT_FALSE(m_xBrain.TakeFleeNoisePending());

    // Health at 0 makes it dead for good.
    m_xOwner.fHealth = 0.0f;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_DEAD);
    // Full health and a threat right on the animal are both tried, and neither may revive it.
    m_xOwner.fHealth = 100.0f;
    m_xBrain.HandleThreat(m_xOwner.xPosition, false, false);
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Animal::ANIMAL_DEAD);
}

TEST_F(ZT_Brain_AnimalTest, TheRecordKeepsTheStateAndRefusesDamage)
{
    m_xBrain.CreateStaticBehaviours();
    m_xBrain.HandleThreat(m_xOwner.xPosition + Tolva_Vector_3{3.0f, 0.0f, 0.0f}, false, false);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_xBrain.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    // Copies just the bytes written, up to the stream position, since the buffer may be larger
    // than the record.
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    {
        ZT_Brain_Animal xLoaded(&m_xOwner);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        // The reader must consume exactly what was written, or data stored after the record would
        // be read from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), aucRecord.size());
        EXPECT_EQ(xLoaded.GetAlertState(), ZT_Brain_Animal::ANIMAL_ALERT);
        EXPECT_FLOAT_EQ(xLoaded.GetThreatPosition().x, m_xBrain.GetThreatPosition().x);
        // CreateStaticBehaviours was never called on this brain, so the read itself has to provide
        // the movement behaviour.
        EXPECT_NE(xLoaded.GetMovementBehaviour(), nullptr);
    }
    // The state is followed by three vectors and the wander wait.
    std::size_t const uStateAt = aucRecord.size() - 4u - 36u - 4u;
    // Each case overwrites the byte at uAt in a good copy, then drops uCut bytes from the end. The
    // state starts 44 bytes before the end: 4 for itself, 36 for three vectors of three floats and
    // 4 for the wait.
    struct Case
    {
        char const* szWhat;
        std::size_t uAt;
        unsigned char ucByte;
        std::size_t uCut;
    };
    // Offset 3 is the high byte of the little-endian state, so 0x80 sets its sign bit and tests
    // the lower bound, as state 5 tests the upper.
    for (Case const& rxCase : {Case{"version 1", 0, 1, 0}, Case{"state 5", uStateAt, 5, 0},
                               Case{"negative state", uStateAt + 3, 0x80, 0}, Case{"cut short", 0, 0, 2}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        aucBad[rxCase.uAt] = rxCase.ucByte;
        aucBad.resize(aucBad.size() - rxCase.uCut);
        ZT_Brain_Animal xBad(&m_xOwner);
        Tolva_Chunk_Memory_Stream xIn(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xIn));
        // The good record holds the alert state, so finding the brain relaxed shows that a refused
        // read left none of it behind.
        EXPECT_EQ(xBad.GetAlertState(), ZT_Brain_Animal::ANIMAL_RELAXED);
    }
}
} // namespace zt_brain_animal_test
