/*
 * Exercises the level's wind on both sides: the server entity that picks a tuning, wanders and
 * gusts, and the client entity that turns messages into a velocity and a directional affector.
 * Server tests add wind blueprints, set the wind strength, start a wind and step it with Update
 * while they drive the clock by hand. The tuning, the current instance, the strength setting and
 * the random generator are shared statics, so tests put back what they change and delete a wind
 * before another is created. Saved records are copied to byte vectors, where they can be cut or
 * overwritten at known offsets.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zt_wind_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Server = ZT_ServerEntity_Affector_Wind;
using Client = ZT_ClientEntity_Affector_Wind;
using Bytes = std::vector<unsigned char>;
// Tests that need several tunings at once use this hash plus 1 and plus 2 for the others.
constexpr unsigned int kuOwnWind = 0x3A1D0001u;

// Holds what the wind tests share: a local server, the affector system, a saved copy of the
// strength setting, and helpers that build a tuning and start a wind on it.
class ZT_WindTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        Tolva_Affector_System::Initialise();
        // The strength is a global setting that the tests overwrite, so the value found here is
        // put back in TearDown.
        m_uStrength = ZT_Settings::s_xGame.m_uWindStrength;
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        // Blueprints added by a test are dropped here, so the same hashes can carry other numbers
        // in the next one. The affector system goes down last, after the base fixture has
        // finished.
        ZT_Settings::s_xGame.m_uWindStrength = m_uStrength;
        Tolva_Blueprint_System::Reset();
        LocalServer::TearDown();
        Tolva_Affector_System::Shutdown();
    }
    // Gust durations are fixed at 1 to 2; the remaining tuning values come from the caller.
    static Tolva_Blueprint& Tuning(unsigned int uHash, float fBase, float fVariation, float fGust, float fProbability, float fInterval)
    {
        Tolva_Blueprint& rxWind = Add(ZT_Wind::kuBlueprintType, uHash);
        Set(rxWind, ZT_Wind::kuParamBaseSpeed, fBase);
        Set(rxWind, ZT_Wind::kuParamVariation, fVariation);
        Set(rxWind, ZT_Wind::kuParamMaxGustSpeed, fGust);
        Set(rxWind, ZT_Wind::kuParamGustProbability, fProbability);
        Set(rxWind, ZT_Wind::kuParamGustInterval, fInterval);
        Set(rxWind, ZT_Wind::kuParamMinGustDuration, 1.0f);
        Set(rxWind, ZT_Wind::kuParamMaxGustDuration, 2.0f);
        return rxWind;
    }
    // A wind along +x on its own blueprint, started as a level starts it.
    static Server& Started(unsigned int uBlueprint)
    {
        // Create refuses a second wind, so the caller has to delete the returned one before
        // calling Started again. The strength setting and the blueprints must be in place
        // beforehand, because the tuning is chosen during this start.
        auto* const pxWind = static_cast<Server*>(Server::Create(5800u));
        // The length 2 is deliberate input: the direction is saved as given, and a later test
        // reads back x = 2.
        pxWind->SetDirection(Tolva_Vector_3(2.0f, 0.0f, 0.0f));
        pxWind->SetBlueprint(ZT_Wind::kuBlueprintType, uBlueprint);
        pxWind->InitFromBlueprint();
        pxWind->PostLoadInitialise();
        return *pxWind;
    }
    unsigned int m_uStrength = 0;
};

// The preset follows the wind level; a missing preset, or a level outside
// -1..3, falls back to the wind's own blueprint.
TEST_F(ZT_WindTest, PresetByWindLevel)
{
    Tuning(kuOwnWind, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Tuning(0x717BF336u, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        unsigned int uStrength;
        // Strength 1 finds the preset with base 6. Strength 7 is out of range, 2 is in range but
        // its preset was not added, and 0xFFFFFFFE is -2 as a signed int, just below -1; these
        // three end on the wind's own base of 1.
        float fBase;
    } const axCases[] = {{1u, 6.0f}, {7u, 1.0f}, {2u, 1.0f}, {0xFFFFFFFEu, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.m_uWindStrength = rxCase.uStrength;
        Server& rxWind = Started(kuOwnWind);
        EXPECT_EQ(Server::GetTuning().fBaseSpeed, rxCase.fBase) << rxCase.uStrength;
        EXPECT_FLOAT_EQ(rxWind.GetSpeed(), rxCase.fBase);
        // Frees the single wind slot for the next case.
        delete &rxWind;
    }
    // The argument is not the raw strength: this hash is what strength 1 found above, while
    // strength 2 did not find it.
    EXPECT_EQ(ZT_Wind::PresetNameForLevel(2), 0x717BF336u);
    EXPECT_EQ(ZT_Wind::PresetNameForLevel(4), 0u);
}

// Without gusts the speed wanders within [base - variation, base +
// variation]; with probability 1 and interval 0 every hold ends in a gust
// above the maximum; a speed of 0 on the way keeps the heading.
TEST_F(ZT_WindTest, SpeedStaysInItsRangeAndGustsGoAbove)
{
    // Strength 7 has no preset, so each wind below runs on the blueprint it was given.
    ZT_Settings::s_xGame.m_uWindStrength = 7;
    Tuning(kuOwnWind, 3.0f, 1.0f, 8.0f, 0.0f, 0.0f);
    Tuning(kuOwnWind + 1, 3.0f, 1.0f, 8.0f, 1.0f, 0.0f);
    Tuning(kuOwnWind + 2, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    {
        Server& rxWind = Started(kuOwnWind);
        float fLow = 1e30f, fHigh = -1e30f;
        for (int i = 0; i < 3000; ++i)
        {
            Tolva_TimersTestAccess::SetLocalScaledTime(0.1f * static_cast<float>(i));
            rxWind.Update();
            fLow = std::min(fLow, rxWind.GetCurrentSpeed());
            fHigh = std::max(fHigh, rxWind.GetCurrentSpeed());
            ASSERT_FALSE(rxWind.IsGusting());
        }
        // Base 3 and variation 1 give the range 2 to 4. The spread check that follows rules out a
        // wind that merely sits still inside it.
        EXPECT_GE(fLow, 2.0f);
        EXPECT_LE(fHigh, 4.0f);
        EXPECT_GT(fHigh - fLow, 1.0f);
        delete &rxWind;
    }
    {
        Server& rxWind = Started(kuOwnWind + 1);
        unsigned int uGustStarts = 0;
        float fHigh = 0.0f;
        bool bWas = false;
        for (int i = 0; i < 600; ++i)
        {
            Tolva_TimersTestAccess::SetLocalScaledTime(0.1f * static_cast<float>(i + 1));
            rxWind.Update();
            // Adds 1 only on the update where a gust begins, so a gust lasting many updates counts
            // once.
            uGustStarts += rxWind.IsGusting() && !bWas;
            bWas = rxWind.IsGusting();
            fHigh = std::max(fHigh, rxWind.GetCurrentSpeed());
        }
        // The 600 updates cover 60 seconds of local time, so more than ten starts means one at
        // least about every six seconds on average.
        EXPECT_GT(uGustStarts, 10u);
        // Above 4 (base plus variation) only a gust can lift the speed, and 8 is the gust maximum.
        EXPECT_GT(fHigh, 4.0f);
        EXPECT_LE(fHigh, 8.0f);
        delete &rxWind;
    }
    {
        // A calm (speed 0) and then a breeze: the velocity comes back along +x.
        Server& rxWind = Started(kuOwnWind + 2);
        rxWind.Update();
        EXPECT_EQ(rxWind.GetVelocity().MagnitudeSqd(), 0.0f);
        // Swaps the tuning under the running wind without creating a new entity, so the heading
        // has to survive from the calm. The lookup is dereferenced directly and relies on the
        // Tuning call for kuOwnWind above.
        rxWind.InitialiseFromBlueprint(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Wind::kuBlueprintType, kuOwnWind));
        for (int i = 0; i < 200; ++i)
            rxWind.Update();
        // The new range starts at 3 - 1 = 2, which leaves 1.5 some margin. Local scaled time is
        // not moved in this loop, so the rise has to come from the updates themselves.
        EXPECT_GT(rxWind.GetVelocity().x, 1.5f);
        delete &rxWind;
    }
}

// One wind per level: a second is refused with a console line.
TEST_F(ZT_WindTest, ASecondWindIsRefused)
{
    Tolva_Entity_Server* const pxFirst = Server::Create(5801u);
    ASSERT_NE(pxFirst, nullptr);
    // The refusal belongs to Create; other tests construct Server objects directly next to a
    // running wind.
    EXPECT_EQ(Server::Create(5802u), nullptr);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("already has wind 5801"));
    EXPECT_EQ(Server::GetInstance(), pxFirst);
    delete pxFirst;
    // Deleting the wind must clear the instance, or no later wind could be created.
    EXPECT_EQ(Server::GetInstance(), nullptr);
}

// Version 2 keeps the direction; another version reads the server record
// and leaves no wind; a record cut short is refused.
TEST_F(ZT_WindTest, SaveRecordVersions)
{
    Server xWind(5803u);
    xWind.SetDirection(Tolva_Vector_3(0.0f, 0.0f, 3.0f));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWind.WriteToChunkStream(xOut);
    Bytes axRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                   static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    {
        Server xBack(5804u);
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
        EXPECT_EQ(xBack.GetDirection().z, 3.0f);
    }
    {
        Bytes axOld = axRecord;
        unsigned int const uOld = 1;
        // The version is the first four bytes of the record, so overwriting them is enough to pass
        // it off as another version.
        std::memcpy(axOld.data(), &uOld, 4);
        Server xBack(5805u);
        // Starts non-zero so that the zero checked below can only come from the read clearing it.
        xBack.SetDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        Tolva_Chunk_Memory_Stream xIn(axOld.data(), static_cast<unsigned int>(axOld.size() - 12));
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
        EXPECT_EQ(xBack.GetDirection().MagnitudeSqd(), 0.0f);
    }
    {
        Server xBack(5806u);
        // The running change takes the last 41 bytes, so cutting 42 also removes the final byte of
        // the direction.
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size() - 42));
        EXPECT_FALSE(xBack.ReadFromChunkStream(xIn));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut short before its direction"));
    }
}

// A wind saved in the middle of a change reads back into one that goes on
// with it, drawing nothing the saved one would not: its next updates match
// the saved wind's and leave the shared generator where the saved one's
// left it (version 2 starts a new change at its first update, which draws).
// Damaged running changes are refused and change nothing.
TEST_F(ZT_WindTest, TheRunningChangeComesBackWithTheRecord)
{
    // The whole generator is copied because other code draws from it too; the copy goes back at
    // the end. The fixed seeds below make the run repeatable.
    Tolva_RandomGenerator const xGeneratorBefore(Tolva_Random::s_xSharedGenerator);
    Tolva_Random::s_xSharedGenerator.Seed(0x2468ACE1u, 0x13579BDFu);
    Tuning(kuOwnWind, 3.0f, 1.0f, 8.0f, 0.5f, 1.0f);
    Server& rxWind = Started(kuOwnWind);
    // On until a change is well under way.
    int iUpdates = 0;
    // Stops at the first moment with more than 0.3 left, which leaves room for the two further
    // updates of 0.1 compared below; 400 only bounds the search. When it ends, iUpdates is the
    // number of updates done: after 25 the last one ran at 2.4 s, and the comparison goes on at
    // 2.5 s.
    for (; iUpdates < 400 && rxWind.GetChangeTimeLeft() <= 0.3f; ++iUpdates)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(0.1f * static_cast<float>(iUpdates));
        rxWind.Update();
    }
    // Tells a change that was found from a loop that ran out of updates.
    ASSERT_GT(rxWind.GetChangeTimeLeft(), 0.3f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxWind.WriteToChunkStream(xOut);
    Bytes const axRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                         static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // Gets no SetBlueprint or InitFromBlueprint call: its running state has to come from the
    // record, while the tuning is the one both winds share through the static GetTuning.
    Server xBack(5807u);
    {
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    }
    Tolva_RandomGenerator const xBefore(Tolva_Random::s_xSharedGenerator);
    for (int i = 0; i < 2; ++i)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(0.1f * static_cast<float>(iUpdates + i));
        // Both winds are updated from the same generator state, rewound before each. Otherwise the
        // second would see numbers already moved on by the first, and a difference would say
        // nothing about the record.
        Tolva_Random::s_xSharedGenerator = xBefore;
        rxWind.Update();
        Tolva_RandomGenerator const xAfterSaved(Tolva_Random::s_xSharedGenerator);
        Tolva_Random::s_xSharedGenerator = xBefore;
        xBack.Update();
        // Exact equality is intended: both winds do the same arithmetic on the same stored bits,
        // so any rounding would mean the record lost something.
        EXPECT_EQ(xBack.GetCurrentSpeed(), rxWind.GetCurrentSpeed()) << i;
        EXPECT_EQ(xBack.GetVelocity().x, rxWind.GetVelocity().x) << i;
        EXPECT_EQ(xBack.GetChangeTimeLeft(), rxWind.GetChangeTimeLeft()) << i;
        EXPECT_EQ(xBack.GetHoldTime(), rxWind.GetHoldTime()) << i;
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xAfterSaved.m_uX) << i;
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xAfterSaved.m_uY) << i;
    }
    {
        // Version 2: the direction only; its first update starts a change.
        Bytes axOld(axRecord.begin(), axRecord.end() - 41);
        unsigned int const uOld = 2;
        std::memcpy(axOld.data(), &uOld, 4);
        Server xOld(5808u);
        Tolva_Chunk_Memory_Stream xIn(axOld.data(), static_cast<unsigned int>(axOld.size()));
        ASSERT_TRUE(xOld.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetDirection().x, 2.0f);
        Tolva_RandomGenerator const xOldBefore(Tolva_Random::s_xSharedGenerator);
        xOld.Update();
        // A changed generator word shows that the update drew a number, which the restored wind
        // above must not do beyond what the saved one does.
        EXPECT_NE(Tolva_Random::s_xSharedGenerator.m_uY, xOldBefore.m_uY);
    }
    // One damaged float: uFromEnd counts bytes back from the end of the record to where it starts,
    // and szLine is part of the console line expected.
    struct Damage
    {
        char const* szName;
        size_t uFromEnd;
        float fValue;
        char const* szLine;
    };
    // The offsets follow the 41-byte tail: 41 is its first byte, the current speed, and 37 the
    // target speed. The time left is at 21 and the hold time at 17, one more byte lies at 13, and
    // the velocity's three floats fill the last 12. A field added to the tail moves these numbers
    // and the cuts of 41 and 42.
    Damage const axDamage[] = {
        {"speed not a number", 41, std::nanf(""), "out of range"}, {"target speed too high", 37, 2.0e4f, "out of range"},
        {"hold time too long", 17, 2.0e6f, "out of range"},      {"change left infinite", 21, INFINITY, "out of range"},
        {"velocity not a number", 12, std::nanf(""), "out of range"},
    };
    for (Damage const& rxCase : axDamage)
    {
        Bytes axBad = axRecord;
        std::memcpy(axBad.data() + axBad.size() - rxCase.uFromEnd, &rxCase.fValue, 4);
        Server xBad(5809u);
        // The record's own direction is (2, 0, 0) and lies undamaged before the bad float. Finding
        // y still 1 afterwards shows that the reader checks the whole record before it stores
        // anything.
        xBad.SetDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        Tolva_Chunk_Memory_Stream xIn(axBad.data(), static_cast<unsigned int>(axBad.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xIn)) << rxCase.szName;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine)) << rxCase.szName;
        EXPECT_EQ(xBad.GetDirection().y, 1.0f) << rxCase.szName;
        EXPECT_EQ(xBad.GetCurrentSpeed(), 0.0f) << rxCase.szName;
    }
    {
        Server xShort(5810u);
        // Even one missing byte at the very end has to refuse the record.
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size() - 1));
        EXPECT_FALSE(xShort.ReadFromChunkStream(xIn));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut short before its running change"));
    }
    delete &rxWind;
    Tolva_Random::s_xSharedGenerator = xGeneratorBefore;
}

// The client wind: zero without one; the create message sets the velocity,
// the gust speed and the affector's box (zero always inside: base 2,
// variation 1, gust 5 spans 0 to 5 along the direction); a second create
// makes nothing; short messages change nothing.
TEST_F(ZT_WindTest, ClientWindDrivesTheAffector)
{
    EXPECT_EQ(Client::GetVelocity().MagnitudeSqd(), 0.0f);
    EXPECT_EQ(Client::GetMaxGustSpeed(), 0.0f);
    ZT_Settings::s_xGame.m_uWindStrength = 7;
    Tuning(kuOwnWind, 2.0f, 1.0f, 5.0f, 0.0f, 0.0f);
    Bytes axCreate(ZT_Wind::kuCreateBytes);
    // Payload layout: the gust speed, then the velocity (0, 0, -2), 16 bytes together, followed by
    // the blueprint hash at offset 16.
    float const afCreate[4] = {5.0f, 0.0f, 0.0f, -2.0f};
    std::memcpy(axCreate.data(), afCreate, sizeof(afCreate));
    std::memcpy(axCreate.data() + 16, &kuOwnWind, 4);
    Tolva_Message xCreate;
    xCreate.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xCreate.uEntityGuid = 5807u;
    xCreate.pData = axCreate.data();
    xCreate.uDataSize = static_cast<unsigned int>(axCreate.size());
    Tolva_Entity* const pxWind = Client::Create(&xCreate);
    ASSERT_NE(pxWind, nullptr);
    EXPECT_EQ(Client::Create(&xCreate), nullptr);
    EXPECT_EQ(Client::GetVelocity().z, -2.0f);
    EXPECT_EQ(Client::GetMaxGustSpeed(), 5.0f);
    Tolva_Affector_Global_Directional const* const pxAffector =
        Tolva_Affector_System::GetGlobalDirectionalAffectorPointer(Client::GetAffectorHandle());
    ASSERT_NE(pxAffector, nullptr);
    EXPECT_EQ(pxAffector->m_xForce.z, -2.0f);
    // The wind blows along -z and its fastest speed is the gust's 5, so z spans -5 to 0. The
    // lowest steady speed is 2 - 1 = 1, and the upper end is still 0 because zero is always
    // included.
    EXPECT_FLOAT_EQ(pxAffector->GetConstraints().minZ, -5.0f);
    EXPECT_FLOAT_EQ(pxAffector->GetConstraints().maxZ, 0.0f);
    float const afUpdate[3] = {1.0f, 0.0f, 0.0f};
    Tolva_Message xUpdate;
    xUpdate.usMsgID = Tolva_Entity_Server::kusMsgClientUpdate;
    xUpdate.pData = const_cast<float*>(afUpdate);
    // An update is three floats, 12 bytes; 11 must be ignored, and the same message with its full
    // size is then taken.
    xUpdate.uDataSize = 11;
    pxWind->HandleMessage(&xUpdate);
    EXPECT_EQ(Client::GetVelocity().z, -2.0f);
    xUpdate.uDataSize = 12;
    pxWind->HandleMessage(&xUpdate);
    EXPECT_EQ(Client::GetVelocity().x, 1.0f);
    // The pointer fetched before the update sees the new force, so the affector is changed in
    // place and not replaced.
    EXPECT_EQ(pxAffector->m_xForce.x, 1.0f);
    delete pxWind;
    // The handle is -1 while no client wind exists.
    EXPECT_EQ(Client::GetAffectorHandle(), -1);
    EXPECT_EQ(Client::GetVelocity().MagnitudeSqd(), 0.0f);
}

// The difficulty page's wind change reaches the running wind at once: it
// takes the new strength's preset; with no wind nothing happens.
TEST_F(ZT_WindTest, DifficultyPageReinitialisesTheLevelsWind)
{
    ZT_FrontEnd_SPMenus_Neighbours& rxMenus = ZT_FrontEnd_SPMenus_Neighbours::Get();
    // With no wind in the level this call must neither fail nor create one.
    rxMenus.ReinitialiseWind();
    EXPECT_EQ(Server::GetInstance(), nullptr);

    Tuning(kuOwnWind, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Tuning(0x717BF336u, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    ZT_Settings::s_xGame.m_uWindStrength = 7;
    Server& rxWind = Started(kuOwnWind);
    ASSERT_EQ(Server::GetTuning().fBaseSpeed, 1.0f);
    // Strength 1 selects the preset with base 6, as in PresetByWindLevel; the running wind takes
    // it through ReinitialiseWind, without being created again.
    ZT_Settings::s_xGame.m_uWindStrength = 1;
    rxMenus.ReinitialiseWind();
    EXPECT_EQ(Server::GetTuning().fBaseSpeed, 6.0f);
    delete &rxWind;
}
}  // namespace zt_wind_test
