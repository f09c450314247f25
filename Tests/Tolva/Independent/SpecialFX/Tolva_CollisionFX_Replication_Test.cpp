#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect_DefaultImplementation.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Message_CFX.h"

namespace tolva_collisionfx_replication_test
{
using CFX = Tolva_CollisionFX_System;
using Entry = Tolva_Message_CFX_ClientUpdate_Entry;
constexpr uint32_t kuSent = Tolva_CFX_Effect::kuSoundStartedSinceSend | Tolva_CFX_Effect::kuParticlesStartedSinceSend |
                            Tolva_CFX_Effect::kuPositionChangedSinceSend;

class PlainSystem : public Tolva_CollisionFX_System
{
};

// The engine's system with effects of its own making; the local clock, the
// server's clock and the last stamp start at 10 s.
class Tolva_CollisionFX_ReplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A client takes the server's messages: no network, so no server.
        Tolva_Network::Test_Reset();
        Tolva_CollisionFX_System::Test_Install(new PlainSystem());
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    }
    void TearDown() override
    {
        Tolva_CollisionFX_System::Shutdown();
        // The client's copies start particle effects of their own, which
        // outlive the copies until the particle system next clears.
        Tolva_PFX_System::Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
    }
    // A started effect with a sound and particles named, its parts marked new.
    static Tolva_CFX_Effect* AddStarted(uint32_t uGuid, uint32_t uFlags = 0x0C)
    {
        Tolva_CollisionFX_Entry* const pxEntry = CFX::AddEntry(Tolva_CollisionFX_Entry(uGuid, 0, 0, 3, -1));
        auto* const pxEffect = new Tolva_CFX_Effect_DefaultImplementation(uFlags);
        pxEffect->AllocatePFX(0x5A5Au);
        pxEffect->AllocateSoundEvent(0x50D0u, 0.5f);
        pxEffect->SetLastPosition(Tolva_Vector_3(1.0f, -2.0f, 3.0f));
        pxEffect->SetStartedState(true);
        pxEffect->SetState(kuSent, true);
        pxEntry->SetEffect(pxEffect);
        pxEntry->UpdateDestroyTime(pxEffect->GetDestroyDelay());
        return pxEffect;
    }
    static std::vector<unsigned char> Fill(bool& rbFilled)
    {
        Tolva_BitPacker xOut(Tolva_Message_CFX_ClientUpdate::kuPackerBytes);
        CFX::FillAndPackUpdateMessage(xOut, rbFilled);
        unsigned int uBytes = 0;
        unsigned char const* const pucData = xOut.GetResult(uBytes);
        return std::vector<unsigned char>(pucData, pucData + uBytes);
    }
    static void Receive(std::vector<unsigned char>& rxPayload, float fStamp)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = 219;
        xMessage.pData = rxPayload.empty() ? nullptr : rxPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(rxPayload.size());
        xMessage.fTime = fStamp;
        CFX::HandleClientUpdateMessage(&xMessage);
    }
    static Tolva_Message_CFX_ClientUpdate Read(std::vector<unsigned char> const& rxPayload)
    {
        Tolva_Message_CFX_ClientUpdate xRead;
        Tolva_BitUnpacker xIn(rxPayload.data(), static_cast<unsigned int>(rxPayload.size()));
        EXPECT_TRUE(xRead.Unpack(xIn));
        return xRead;
    }
};

// 40 started effects: one message carries 32 (their "new" bits cleared),
// the other 8 keep theirs for a later message; local-only and stopped
// effects never travel.
TEST_F(Tolva_CollisionFX_ReplicationTest, FortyStartedEffectsSendThirtyTwo)
{
    std::vector<Tolva_CFX_Effect*> xEffects;
    for (uint32_t u = 0; u < 40; ++u)
        xEffects.push_back(AddStarted(100000u + u));
    AddStarted(7u, Tolva_CFX_Effect::kuLocalOnly);
    AddStarted(8u)->SetStartedState(false);
    bool bFilled = false;
    std::vector<unsigned char> const xPayload = Fill(bFilled);
    ASSERT_TRUE(bFilled);
    Tolva_Message_CFX_ClientUpdate const xRead = Read(xPayload);
    EXPECT_EQ(xRead.m_uCount, 32u);
    unsigned int uCleared = 0;
    for (Tolva_CFX_Effect const* pxEffect : xEffects)
        uCleared += (pxEffect->GetFlags() & kuSent) == 0 ? 1u : 0u;
    EXPECT_EQ(uCleared, 32u);
    for (uint32_t u = 0; u < xRead.m_uCount; ++u)
    {
        EXPECT_GE(xRead.m_axEntries[u].m_uFirstGuid, 100000u);
        EXPECT_EQ(xRead.m_axEntries[u].m_uSoundHash, 0x50D0u);
        EXPECT_EQ(xRead.m_axEntries[u].m_uParticleHash, 0x5A5Au);
        EXPECT_EQ(xRead.m_axEntries[u].m_iFirstBody, 3);
    }
}

// Entries round trip: the short identity, the long one with its second body,
// clamped bodies and kinds, the volume's one-bit form (0.995 arrives as 1),
// quantised volumes and parameters, particle flags other than 15.
TEST_F(Tolva_CollisionFX_ReplicationTest, EntriesTravelInTheirPackedForm)
{
    struct Case
    {
        Entry m_xSent;
        uint32_t m_uSecondGuid;
        int32_t m_iFirstBody, m_iSecondBody, m_iKind;
        float m_fVolume, m_fParameter;
        uint32_t m_uParticleFlags;
    };
    auto Make = [](uint32_t uGuid1, uint32_t uGuid2, int32_t iBody1, int32_t iBody2, int32_t iKind, float fVolume, uint32_t uFlags) {
        Entry xEntry;
        xEntry.m_uFirstGuid = uGuid1;
        xEntry.m_uSecondGuid = uGuid2;
        xEntry.m_iFirstBody = iBody1;
        xEntry.m_iSecondBody = iBody2;
        xEntry.m_iKind = iKind;
        xEntry.m_uFlags = Tolva_CFX_Effect::kuSoundStartedSinceSend | Tolva_CFX_Effect::kuParticlesStartedSinceSend |
                          Tolva_CFX_Effect::kuAutomationChangedSinceSend;
        xEntry.m_uSoundHash = 0x11u;
        xEntry.m_fVolume = fVolume;
        xEntry.m_uParticleHash = 0x22u;
        xEntry.m_uParticleFlags = uFlags;
        xEntry.m_uAutomationHash = 0x33u;
        xEntry.m_fAutomationParameter = 0.5f;
        xEntry.m_xNormal = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        return xEntry;
    };
    Case const axCases[] = {
        {Make(100005u, 0, 2, -1, 1, 0.995f, 15u), 0, 2, -1, 1, 1.0f, 0.5f, 15u},
        {Make(42u, 43u, 20000, -7, 9, 0.5f, 0x2Fu), 43u, 16382, -1, 7, 0.5f, 0.5f, 0x2Fu},
        {Make(100005u, 0, -1, -1, 2, 0.0f, 0x1234u), 0, -1, -1, 2, 0.0f, 0.5f, 0x1234u},
        {Make(300000u, 0, 0, -1, 0, 2.0f, 15u), 0, 0, -1, 0, 1.0f, 0.5f, 15u},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_BitPacker xOut(64);
        rxCase.m_xSent.Pack(xOut);
        unsigned int uBytes = 0;
        unsigned char const* const pucData = xOut.GetResult(uBytes);
        Tolva_BitUnpacker xIn(pucData, uBytes);
        Entry xRead;
        xRead.Unpack(xIn);
        EXPECT_FALSE(xIn.HasOverrun());
        EXPECT_EQ(xRead.m_uFirstGuid, rxCase.m_xSent.m_uFirstGuid);
        EXPECT_EQ(xRead.m_uSecondGuid, rxCase.m_uSecondGuid);
        EXPECT_EQ(xRead.m_iFirstBody, rxCase.m_iFirstBody);
        EXPECT_EQ(xRead.m_iSecondBody, rxCase.m_iSecondBody);
        EXPECT_EQ(xRead.m_iKind, rxCase.m_iKind);
        EXPECT_NEAR(xRead.m_fVolume, rxCase.m_fVolume, 0.005f) << rxCase.m_xSent.m_fVolume;
        EXPECT_NEAR(xRead.m_fAutomationParameter, rxCase.m_fParameter, 0.005f);
        EXPECT_EQ(xRead.m_uParticleFlags, rxCase.m_uParticleFlags);
        EXPECT_EQ(xRead.m_uSoundHash, 0x11u);
        EXPECT_NEAR(xRead.m_xNormal.y, 1.0f, 1e-5f);
    }
    // The short identity is 16 bits; the volume's one-bit form one bit.
    Tolva_BitPacker xShort(64), xQuieter(64);
    axCases[0].m_xSent.Pack(xShort);
    Entry xQuiet = axCases[0].m_xSent;
    xQuiet.m_fVolume = 0.98f;
    xQuiet.Pack(xQuieter);
    EXPECT_EQ(xQuieter.GetBitPosition() - xShort.GetBitPosition(), 7u);
}

// A message sent and received in one process: the client makes copies of
// the server's effects; a message that no longer names them stops them; a
// stale one keeps them alive and changes nothing; an old one is dropped.
TEST_F(Tolva_CollisionFX_ReplicationTest, AClientFollowsTheServersMessages)
{
    AddStarted(100001u);
    AddStarted(100002u);
    bool bFilled = false;
    std::vector<unsigned char> xPayload = Fill(bFilled);
    ASSERT_TRUE(bFilled);
    Tolva_CollisionFX_System::Reset(); // the server's entries go: what follows is the client's
    ASSERT_EQ(CFX::GetNumEntries(), 0u);

    Receive(xPayload, 10.0f);
    ASSERT_EQ(CFX::GetNumEntries(), 2u);
    Tolva_CollisionFX_Entry* const pxCopy = CFX::FindEntry(Tolva_CollisionFX_Entry(100001u, 0, 0, 3, -1));
    ASSERT_NE(pxCopy, nullptr);
    ASSERT_NE(pxCopy->m_pxEffect, nullptr);
    EXPECT_TRUE(pxCopy->m_pxEffect->IsStarted());
    EXPECT_EQ(pxCopy->m_pxEffect->GetSEHandle()->GetHash(), 0x50D0u);
    EXPECT_EQ(pxCopy->m_pxEffect->GetLastPosition().x, 1.0f);

    // Older than the last stamp: stale, nothing stops.
    std::vector<unsigned char> xEmpty;
    Tolva_TimersTestAccess::SetLocalScaledTime(10.5f);
    Receive(xEmpty, 9.5f);
    EXPECT_TRUE(pxCopy->m_pxEffect->IsStarted());
    // More than a second behind the server's clock: dropped.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.0f);
    Receive(xEmpty, 10.5f);
    EXPECT_TRUE(pxCopy->m_pxEffect->IsStarted());
    // An empty message stops every copy; the entries expire later.
    Receive(xEmpty, 11.5f);
    EXPECT_FALSE(pxCopy->m_pxEffect->IsStarted());
    EXPECT_EQ(CFX::GetNumEntries(), 2u);
}

// Bad payloads: a cut message adds nothing; a peer's particle flags reach
// the creation flags only within 0x2F; a peer cannot grow the client's
// table past its bound.
TEST_F(Tolva_CollisionFX_ReplicationTest, BadPayloadsAreRefusedOrBounded)
{
    AddStarted(100001u);
    bool bFilled = false;
    std::vector<unsigned char> xPayload = Fill(bFilled);
    Tolva_CollisionFX_System::Reset();
    std::vector<unsigned char> xCut(xPayload.begin(), xPayload.begin() + 3);
    Receive(xCut, 10.0f);
    EXPECT_EQ(CFX::GetNumEntries(), 0u);
    std::vector<unsigned char> xNonsense{0xFF};
    Receive(xNonsense, 10.0f);
    EXPECT_EQ(CFX::GetNumEntries(), 0u);

    Entry xEntry;
    xEntry.m_uFirstGuid = 5;
    xEntry.m_uFlags = Tolva_CFX_Effect::kuParticlesStartedSinceSend;
    xEntry.m_uParticleHash = 0x77u;
    xEntry.m_uParticleFlags = 0xFFFFu;
    CFX::HandleClientUpdateMessageData(xEntry, false);
    Tolva_CollisionFX_Entry* const pxEntry = CFX::FindEntry(Tolva_CollisionFX_Entry(5, 0, 0, -1, -1));
    ASSERT_NE(pxEntry, nullptr);
    EXPECT_EQ(pxEntry->m_pxEffect->GetPFXHandle()->GetCreationFlags(), 0x2Fu);

    for (uint32_t u = 0; u < 600; ++u)
    {
        xEntry.m_uFirstGuid = 1000 + u;
        CFX::HandleClientUpdateMessageData(xEntry, false);
    }
    EXPECT_EQ(CFX::GetNumEntries(), CFX::kuMaxClientEntries);
}

// The decal message: a rotation of a whole turn wraps to 0 and travels as
// one bit; the top direction travels normalised; a cut payload reads false.
TEST_F(Tolva_CollisionFX_ReplicationTest, ADecalMessageRoundTrips)
{
    Tolva_Message_CFX_ClientCreateDecal xSent;
    xSent.m_xProperties.m_uSetHash = 0xDECu;
    xSent.m_xProperties.m_iIndex = 3;
    xSent.m_xProperties.m_fRotation = 6.2831855f;
    xSent.m_xProperties.m_uMaterialHash = 0x99u;
    xSent.m_xPosition = Tolva_Vector_3(2.0f, -1.0f, 4.0f);
    xSent.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xSent.m_bHasTop = true;
    xSent.m_xTop = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Tolva_BitPacker xTurn(64), xNoTurn(64);
    xSent.Pack(xTurn);
    Tolva_Message_CFX_ClientCreateDecal xUnturned = xSent;
    xUnturned.m_xProperties.m_fRotation = 0.0f;
    xUnturned.Pack(xNoTurn);
    EXPECT_EQ(xTurn.GetBitPosition(), xNoTurn.GetBitPosition());
    unsigned int uBytes = 0;
    unsigned char const* const pucData = xTurn.GetResult(uBytes);
    Tolva_Message_CFX_ClientCreateDecal xRead;
    Tolva_BitUnpacker xIn(pucData, uBytes);
    ASSERT_TRUE(xRead.Unpack(xIn));
    EXPECT_EQ(xRead.m_xProperties.m_uSetHash, 0xDECu);
    EXPECT_EQ(xRead.m_xProperties.m_iIndex, 3);
    EXPECT_EQ(xRead.m_xProperties.m_fRotation, 0.0f);
    EXPECT_EQ(xRead.m_xProperties.m_uMaterialHash, 0u);
    Tolva_Vector_3 xTop;
    ASSERT_TRUE(xRead.GetTopDirection(xTop));
    EXPECT_NEAR(xTop.x, 1.0f, 1e-5f);
    Tolva_BitUnpacker xCut(pucData, 3);
    EXPECT_FALSE(xRead.Unpack(xCut));
    // Handled on a client: placed through the decal manager (no sets: nothing), no crash.
    Tolva_Message xMessage;
    xMessage.usMsgID = 220;
    xMessage.pData = const_cast<unsigned char*>(pucData);
    xMessage.uDataSize = uBytes;
    CFX::HandleClientCreateDecalMessage(&xMessage);
}
} // namespace tolva_collisionfx_replication_test
