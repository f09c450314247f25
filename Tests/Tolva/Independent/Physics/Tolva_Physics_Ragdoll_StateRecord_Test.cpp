// The ragdoll state record: a stepped ragdoll's bodies and sleep state go
// through the record's bytes to a ragdoll made anew, which then steps on as
// the saved one does; damaged records and another ragdoll's are refused.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Ragdoll = Tolva_Physics_Ragdoll;
using System = Tolva_Physics_Ragdoll_System;
using Record = Tolva_Physics_Ragdoll_StateRecord;

class Tolva_Physics_Ragdoll_StateRecordTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    Ragdoll* Create(const Tolva_Physics_Ragdoll_Description& rxDescription)
    {
        m_xAnimations.iBones = static_cast<int>(rxDescription.GetNumHierarchyNodes());
        return System::GetRagdoll(System::CreateRagdoll(rxDescription, &m_xAnimation, {0.0f, -5.0f, 0.0f}, Tolva_Matrix_3x3(), 0.0f, false));
    }

    static std::vector<unsigned char> BytesOf(const Record& rxRecord)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        rxRecord.WriteToChunkStream(xOut);
        const unsigned char* pucBytes = static_cast<const unsigned char*>(xOut.GetBuffer());
        return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
    }

    static bool Read(Record& rxRecord, const std::vector<unsigned char>& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        return rxRecord.ReadFromChunkStream(xIn);
    }

    static void ExpectSameBodies(const Ragdoll& rxA, const Ragdoll& rxB)
    {
        ASSERT_EQ(rxA.GetNumberOfObjects(), rxB.GetNumberOfObjects());
        for (unsigned int u = 0; u < rxA.GetNumberOfObjects(); ++u)
        {
            SCOPED_TRACE("object " + std::to_string(u));
            const Tolva_Physics_BodyState& rxSA = rxA.GetCollisionObject(u).GetState();
            const Tolva_Physics_BodyState& rxSB = rxB.GetCollisionObject(u).GetState();
            for (int a = 0; a < 3; ++a)
            {
                EXPECT_EQ(rxSA.m_xCentreOfMass[a], rxSB.m_xCentreOfMass[a]);
                EXPECT_EQ(rxSA.m_xPreviousCentreOfMass[a], rxSB.m_xPreviousCentreOfMass[a]);
                EXPECT_EQ(rxSA.m_xLinearVelocity[a], rxSB.m_xLinearVelocity[a]);
                EXPECT_EQ(rxSA.m_xAngularVelocity[a], rxSB.m_xAngularVelocity[a]);
                EXPECT_EQ(rxA.GetCollisionObject(u).GetPendingLinearImpulse()[a], rxB.GetCollisionObject(u).GetPendingLinearImpulse()[a]);
                for (int r = 0; r < 3; ++r)
                    EXPECT_EQ(rxSA.m_xOrientation.row[r][a], rxSB.m_xOrientation.row[r][a]);
            }
        }
    }
};

TEST_F(Tolva_Physics_Ragdoll_StateRecordTest, ARestoredRagdollStandsAndStepsOnAsTheSavedOne)
{
    const Tolva_Physics_Ragdoll_Description xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    Ragdoll* pxSaved = Create(xChain);
    ASSERT_NE(pxSaved, nullptr);
    pxSaved->ApplyImpulseToAll(Tolva_AVector3(0.5f, 0.0f, 0.2f), true);
    for (int i = 0; i < 12; ++i)
        pxSaved->ThreadedUpdate();
    // A push queued for the next step goes with the record too.
    pxSaved->ApplyImpulseToAll(Tolva_AVector3(0.0f, -0.3f, 0.0f), true);
    Record xRecord;
    xRecord.TakeFrom(*pxSaved);
    Record xRead;
    ASSERT_TRUE(Read(xRead, BytesOf(xRecord)));
    EXPECT_EQ(BytesOf(xRead), BytesOf(xRecord));

    Ragdoll* pxRestored = Create(xChain);
    ASSERT_NE(pxRestored, nullptr);
    ASSERT_TRUE(xRead.Restore(*pxRestored));
    ExpectSameBodies(*pxSaved, *pxRestored);
    EXPECT_EQ(pxRestored->GetAge(), pxSaved->GetAge());
    // The sleep timer and the asleep bit are values the record carries,
    // compared as read back: no step or clock is waited on.
    EXPECT_EQ(pxRestored->GetSleepTimer(), pxSaved->GetSleepTimer());
    EXPECT_EQ(pxRestored->IsAsleep(), pxSaved->IsAsleep());
    for (int i = 0; i < 5; ++i)
    {
        pxSaved->ThreadedUpdate();
        pxRestored->ThreadedUpdate();
    }
    ExpectSameBodies(*pxSaved, *pxRestored);

    // Asleep, it sleeps on where it lay, and the bones are written once more
    // from the restored bodies.
    pxSaved->Sleep();
    xRecord.TakeFrom(*pxSaved);
    Ragdoll* pxSleeper = Create(xChain);
    ASSERT_NE(pxSleeper, nullptr);
    ASSERT_TRUE(xRecord.Restore(*pxSleeper));
    EXPECT_TRUE(pxSleeper->IsAsleep());
    ExpectSameBodies(*pxSaved, *pxSleeper);
}

// A ragdoll made to take up saved bodies leaves its animation's clock where
// the saved ragdoll's step ahead left it (no second step ahead), and once
// restored its animation stands where the saved one stood (a write behind
// the root bone), or on the restored root bone for a record of version 1,
// which holds no place.
TEST_F(Tolva_Physics_Ragdoll_StateRecordTest, ARagdollMadeForSavedBodiesNeitherStepsItsAnimationNorStandsOffThem)
{
    const Tolva_Physics_Ragdoll_Description xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    m_xAnimations.GiveBoneData(3);
    m_xAnimations.xBoneStep = Tolva_Vector_3(0.0f, 0.0f, 0.01f);
    Ragdoll* pxSaved = Create(xChain);
    ASSERT_NE(pxSaved, nullptr);
    EXPECT_NE(std::count(m_xAnimations.xCalls.begin(), m_xAnimations.xCalls.end(), "AdvancePose"), 0);
    EXPECT_NE(pxSaved->GetCollisionObject(0).GetState().m_xLinearVelocity.z, 0.0f);
    pxSaved->Displace(Tolva_AVector3(1.0f, 0.0f, 0.5f));
    for (int i = 0; i < 6; ++i)
        pxSaved->ThreadedUpdate();
    pxSaved->UpdateAnimation();
    m_xAnimations.xAnimationPosition = m_xAnimations.xLastPlacedAt;
    const Tolva_Vector_3 xSavedPlace = m_xAnimations.xAnimationPosition;
    Record xRecord;
    xRecord.TakeFrom(*pxSaved);
    ASSERT_TRUE(xRecord.m_bAnimationPlace);

    m_xAnimations.xCalls.clear();
    System::SetStepAnimationAhead(false);
    Ragdoll* pxRestored = Create(xChain);
    System::SetStepAnimationAhead(true);
    ASSERT_NE(pxRestored, nullptr);
    EXPECT_EQ(std::count(m_xAnimations.xCalls.begin(), m_xAnimations.xCalls.end(), "AdvancePose"), 0);
    EXPECT_EQ(pxRestored->GetCollisionObject(0).GetState().m_xLinearVelocity.z, 0.0f);
    ASSERT_TRUE(xRecord.Restore(*pxRestored));
    Tolva_Vector_3 xSavedRoot, xRestoredRoot;
    pxSaved->GetRenderingPosition(xSavedRoot);
    pxRestored->GetRenderingPosition(xRestoredRoot);
    EXPECT_GT((xSavedRoot - xSavedPlace).Magnitude(), 1e-4f) << "the saved animation stood behind its root bone";
    for (int a = 0; a < 3; ++a)
    {
        EXPECT_EQ(xRestoredRoot[a], xSavedRoot[a]);
        EXPECT_EQ(m_xAnimations.xLastPlacedAt[a], xSavedPlace[a]);
    }
    // Version 1: no place nor blend after the objects.
    std::vector<unsigned char> aucOld = BytesOf(xRecord);
    aucOld.resize(aucOld.size() - 50);
    aucOld[0] = 1;
    Record xOld;
    ASSERT_TRUE(Read(xOld, aucOld));
    EXPECT_FALSE(xOld.m_bAnimationPlace);
    ASSERT_TRUE(xOld.Restore(*pxRestored));
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(m_xAnimations.xLastPlacedAt[a], xSavedRoot[a]);
}

// A ragdoll saved while it blends in from its starting pose writes, once
// restored in a ragdoll made from another pose, the bones the saved one
// wrote: it blends from the saved starting pose over the saved time.
TEST_F(Tolva_Physics_Ragdoll_StateRecordTest, ARagdollSavedWhileBlendingBlendsOnFromTheSavedStart)
{
    const Tolva_Physics_Ragdoll_Description xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    m_xAnimations.iBones = 3;
    m_xAnimations.GiveBoneData(3);
    Ragdoll* pxSaved = System::GetRagdoll(System::CreateRagdoll(xChain, &m_xAnimation, {0.0f, -5.0f, 0.0f}, Tolva_Matrix_3x3(), 0.5f, false));
    ASSERT_NE(pxSaved, nullptr);
    pxSaved->ApplyImpulseToAll(Tolva_AVector3(0.5f, 0.0f, 0.2f), true);
    for (int i = 0; i < 10; ++i)
    {
        pxSaved->Update();
        pxSaved->UpdateAnimation();
    }
    ASSERT_NE(pxSaved->GetBlendStartPositions(), nullptr);
    const std::vector<Tolva_Physics_Ragdoll_System::Neighbours::BoneRecord> axWritten = m_xAnimations.xRecords;
    Record xRecord;
    xRecord.TakeFrom(*pxSaved);
    Record xRead;
    ASSERT_TRUE(Read(xRead, BytesOf(xRecord)));
    EXPECT_EQ(BytesOf(xRead), BytesOf(xRecord));
    ASSERT_TRUE(xRead.m_bBlendSnapshot);

    Ragdoll* pxRestored =
        System::GetRagdoll(System::CreateRagdoll(xChain, &m_xAnimation, {0.5f, -4.0f, 0.0f}, Tolva_Matrix_3x3(), 0.5f, false));
    ASSERT_NE(pxRestored, nullptr);
    ASSERT_TRUE(xRead.Restore(*pxRestored));
    for (unsigned int u = 0; u < 3; ++u)
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(pxRestored->GetBlendStartPositions()[u][i], pxSaved->GetBlendStartPositions()[u][i]) << u;
            EXPECT_FLOAT_EQ(m_xAnimations.xRecords[u].m_afPosition[i], axWritten[u].m_afPosition[i]) << u;
        }
    EXPECT_EQ(pxRestored->GetBlendTime(), pxSaved->GetBlendTime());
}

TEST_F(Tolva_Physics_Ragdoll_StateRecordTest, DamagedRecordsAndAnotherRagdollsAreRefused)
{
    const Tolva_Physics_Ragdoll_Description xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    Ragdoll* pxRagdoll = Create(xChain);
    ASSERT_NE(pxRagdoll, nullptr);
    Record xRecord;
    xRecord.TakeFrom(*pxRagdoll);
    const std::vector<unsigned char> aucGood = BytesOf(xRecord);
    // Offsets: version 0, count 4, flags 8, sleep timer 12, age 20, first
    // object's first row 36, its centre 72.
    auto Put = [](std::vector<unsigned char> aucBytes, size_t uAt, auto xValue) {
        std::memcpy(aucBytes.data() + uAt, &xValue, sizeof xValue);
        return aucBytes;
    };
    struct Case
    {
        const char* szName;
        std::vector<unsigned char> aucBytes;
        const char* szLine;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Case axCases[] = {
        {"cut short", std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 4), "cut short"},
        {"version 0", Put(aucGood, 0, 0u), "unknown version"},
        {"a newer version", Put(aucGood, 0, Record::kuVersion + 1), "unknown version"},
        {"too many objects", Put(aucGood, 4, Record::kuMaxObjects + 1), "too many objects"},
        {"more objects than bytes", Put(aucGood, 4, 4u), "cut short"},
        {"a flag of the settings", Put(aucGood, 8, static_cast<uint16_t>(0x20)), "flags other"},
        {"a negative time", Put(aucGood, 12, -1.0f), "a time negative"},
        {"an age not finite", Put(aucGood, 20, fNaN), "a time negative"},
        {"a row not finite", Put(aucGood, 36, fNaN), "not finite"},
        {"a place past the bounds", Put(aucGood, 72, 2.0e6f), "past the world"},
        {"a row not of unit length", Put(aucGood, 36, 2.0f), "not orthonormal"},
        {"an animation place not finite", Put(aucGood, aucGood.size() - 49, fNaN), "not finite"},
        {"an animation place past the bounds", Put(aucGood, aucGood.size() - 49, 2.0e6f), "past the world"},
        {"an animation row not of unit length", Put(aucGood, aucGood.size() - 37, 2.0f), "not orthonormal"},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_CommandConsole_TestSupport::TakeLines();
        Record xRead;
        EXPECT_FALSE(Read(xRead, rxCase.aucBytes));
        EXPECT_TRUE(xRead.IsEmpty());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine));
    }

    // A record of another object count leaves the ragdoll as it was.
    Ragdoll* pxOther = Create(Tolva_Physics_RagdollTestScene::MakeChain(2, 2));
    ASSERT_NE(pxOther, nullptr);
    const Tolva_AVector3 xBefore = pxOther->GetCollisionObject(0).GetPosition();
    pxRagdoll->Displace(Tolva_AVector3(1.0f, 0.0f, 0.0f));
    xRecord.TakeFrom(*pxRagdoll);
    EXPECT_FALSE(xRecord.Restore(*pxOther));
    EXPECT_EQ(pxOther->GetCollisionObject(0).GetPosition().x, xBefore.x);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("not taken by a ragdoll of 2"));
}
}  // namespace
