#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_entitydamage_messages_test
{
using Bytes = std::vector<unsigned char>;
using Victim = ZT_EntityDamage_RequestVictim;
using VictimMessage = ZT_Message_EntityDamage_RequestVictim;
using Result = ZT_EntityDamage_ApplyToEntity;

// What the network delivered, payload copied while it was there.
struct Sent
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    unsigned int uEntityGuid;
    bool bGuaranteed;
    Bytes xPayload;
};
inline std::vector<Sent> g_xSent;

bool Record(Tolva_Message const* pxMessage)
{
    auto const* p = static_cast<unsigned char const*>(pxMessage->pData);
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, pxMessage->bGuaranteed,
                       Bytes(p, p ? p + pxMessage->uDataSize : p)});
    return true;
}

// Packed outside single player; plain in single player (not co-op).
void UsePacked(bool bPacked)
{
    ZT_Settings::s_bIsSinglePlayer = !bPacked;
    ZT_Settings::SetCoop(false);
}

template <class TMessage, class TRecord>
Bytes Encode(TRecord const& rxRecord)
{
    TMessage xMessage;
    xMessage.SetDamage(rxRecord);
    auto const* p = static_cast<unsigned char const*>(xMessage.GetData());
    return Bytes(p, p + xMessage.GetDataSize());
}

template <class TMessage, class TRecord>
bool Decode(Bytes const& xBytes, TRecord& rxRecord)
{
    return TMessage::Receive(rxRecord, xBytes.data(), static_cast<unsigned int>(xBytes.size()));
}

// Values the packed forms carry exactly (the floats are short binary
// fractions within their size classes).
Victim MakeVictim()
{
    Victim x;
    x.m_uDamageTypeHash = 0;
    x.m_uItemHash = 0xABCD1234u;
    x.m_uSourceGuid = 4000;
    x.m_bPlayerOwned = true;
    x.m_uInstigatorGuid = 1001;
    x.m_uAttackID = 0xFEDCBA98u;
    x.m_fDamage = 37.5f;
    x.m_uRequestHash = 0x5151u;
    x.m_uVictimGuid = 5000;
    x.m_xPosition = Tolva_Vector_3(12.5f, -3.25f, 100.0f);
    x.m_xDirection = Tolva_Vector_3(0.6f, 0.0f, 0.8f);
    x.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    x.m_fImpulse = 0.75f;
    x.m_uSurfaceTypeHash = 77;
    x.m_uEffectHash = 88;
    x.m_iHitElement = 3;
    x.m_iDamageElement = -1;
    x.m_iAttachment = 12;
    x.m_bSilent = true;
    x.m_bScoped = true;
    x.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    x.m_cShotLocation = ZT_SHOT_LOCATION_HEAD;
    x.m_fShotDistance = 250.0f;
    x.m_bForced = true;
    return x;
}

Result MakeResult()
{
    Result x;
    x.m_uItemHash = 9;
    x.m_uSourceGuid = 4000;
    x.m_fDamage = 20.0f;
    x.m_xPosition = Tolva_Vector_3(1.5f, 2.0f, -8.0f);
    x.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    x.m_xNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    x.m_uEffectHash = 5;
    x.m_uVictimGuid = 5000;
    x.m_fHealthAfter = 75.5f;
    x.m_fDamageDealt = 24.5f;
    x.m_fImpulse = 2.0f;
    x.m_iHitElement = 4;
    x.m_iDamageElement = 4;
    x.m_iAttachment = -1;
    x.m_fScoringDistance = 42.0f;
    x.SetFlag(Result::kusFlagSilent, true);
    x.SetFlag(Result::kusFlagIncapacitating, true);
    x.SetAttackType(ZT_ATTACK_TYPE_MELEE);
    x.SetShotLocation(ZT_SHOT_LOCATION_NONE);
    return x;
}

void ExpectNear(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float fTolerance)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

void ExpectSameVictim(Victim const& a, Victim const& b, float fUnitTolerance)
{
    EXPECT_EQ(a.m_uDamageTypeHash, b.m_uDamageTypeHash);
    EXPECT_EQ(a.m_uItemHash, b.m_uItemHash);
    EXPECT_EQ(a.m_uSourceGuid, b.m_uSourceGuid);
    EXPECT_EQ(a.m_bPlayerOwned, b.m_bPlayerOwned);
    EXPECT_EQ(a.m_uInstigatorGuid, b.m_uInstigatorGuid);
    EXPECT_EQ(a.m_uAttackID, b.m_uAttackID);
    EXPECT_EQ(a.m_fDamage, b.m_fDamage);
    EXPECT_EQ(a.m_uRequestHash, b.m_uRequestHash);
    EXPECT_EQ(a.m_uVictimGuid, b.m_uVictimGuid);
    EXPECT_EQ(a.m_xPosition, b.m_xPosition);
    ExpectNear(a.m_xDirection, b.m_xDirection, fUnitTolerance);
    ExpectNear(a.m_xNormal, b.m_xNormal, fUnitTolerance);
    EXPECT_EQ(a.m_fImpulse, b.m_fImpulse);
    EXPECT_EQ(a.m_uSurfaceTypeHash, b.m_uSurfaceTypeHash);
    EXPECT_EQ(a.m_uEffectHash, b.m_uEffectHash);
    EXPECT_EQ(a.m_iHitElement, b.m_iHitElement);
    EXPECT_EQ(a.m_iDamageElement, b.m_iDamageElement);
    EXPECT_EQ(a.m_iAttachment, b.m_iAttachment);
    EXPECT_EQ(a.m_bSilent, b.m_bSilent);
    EXPECT_EQ(a.m_bSoundMasked, b.m_bSoundMasked);
    EXPECT_EQ(a.m_bFlag, b.m_bFlag);
    EXPECT_EQ(a.m_bScoped, b.m_bScoped);
    EXPECT_EQ(a.m_ucAttackType, b.m_ucAttackType);
    EXPECT_EQ(a.m_cShotLocation, b.m_cShotLocation);
    EXPECT_EQ(a.m_fShotDistance, b.m_fShotDistance);
    EXPECT_EQ(a.m_bForced, b.m_bForced);
}

class ZT_EntityDamageMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xSent.clear();
        VictimMessage::Test_Reset();
        ZT_MessageBuffer::Test_Reset();
        ZT_EntityDamage_Intake::Test_Reset();
        ZT_Settings::Test_Reset();
        Tolva_Network::Initialise(false, true, &Record, &Record, 1, 1, 1, nullptr);
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &Record;
    }
    void TearDown() override
    {
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        Tolva_Network::Shutdown();
        VictimMessage::Test_Reset();
        ZT_MessageBuffer::Test_Reset();
        ZT_EntityDamage_Intake::Test_Reset();
        ZT_Settings::Test_Reset();
    }
};

TEST_F(ZT_EntityDamageMessagesTest, RecordsStartWithTheirDefaults)
{
    Victim const x;
    EXPECT_EQ(x.m_uDamageTypeHash, 0u);
    EXPECT_EQ(x.m_uSourceGuid, 999u);
    EXPECT_EQ(x.m_uInstigatorGuid, 999u);
    EXPECT_FALSE(x.m_bPlayerOwned);
    EXPECT_EQ(x.m_uAttackID, 0u);
    EXPECT_EQ(x.m_fDamage, 0.0f);
    EXPECT_EQ(x.m_uRequestHash, 0u);
    EXPECT_EQ(x.m_iDamageElement, -1);
    EXPECT_EQ(x.m_cShotLocation, -1);
    EXPECT_EQ(x.m_fShotDistance, -1.0f);
    EXPECT_EQ(VictimMessage::GetCacheIndex(), 0u);
}

// Each plain form writes exactly the bytes its reader asks for.
TEST_F(ZT_EntityDamageMessagesTest, PlainFormsWriteTheirFixedSizes)
{
    using M = ZT_EntityDamage_Messages;
    unsigned char aucBytes[1024];
    EXPECT_EQ(M::WritePlain(aucBytes, Victim()), (ZT_EntityDamage_Form<Victim>::kuPlainBytes));
    EXPECT_EQ(M::WritePlain(aucBytes, Result()), (ZT_EntityDamage_Form<Result>::kuPlainBytes));
    EXPECT_EQ(M::WritePlain(aucBytes, ZT_EntityDamage_ApplyExit_ToEntity()),
              (ZT_EntityDamage_Form<ZT_EntityDamage_ApplyExit_ToEntity>::kuPlainBytes));
    EXPECT_EQ(M::WritePlain(aucBytes, ZT_EntityDamage_ApplyToEnvironment()),
              (ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEnvironment>::kuPlainBytes));
    EXPECT_EQ(M::WritePlain(aucBytes, ZT_BulletTrail_Data()), 424u);
}

// Both forms carry every field of the victim request; the form and its
// identifier follow the damage-compression switch.
TEST_F(ZT_EntityDamageMessagesTest, VictimRequestRoundTripsInBothForms)
{
    struct Case
    {
        bool bPacked;
        unsigned short usID;
        float fUnitTolerance;
    };
    for (Case const& rxCase : {Case{false, 0x80AC, 0.0f}, Case{true, 0x80AD, 0.01f}})
    {
        SCOPED_TRACE(rxCase.bPacked ? "packed" : "plain");
        UsePacked(rxCase.bPacked);
        Victim const xSent = MakeVictim();
        VictimMessage xMessage;
        xMessage.SetDamage(xSent);
        EXPECT_EQ(xMessage.GetMessageID(), rxCase.usID);
        if (!rxCase.bPacked)
        {
            EXPECT_EQ(xMessage.GetDataSize(), 104u);
        }
        Victim xRead;
        ASSERT_TRUE(Decode<VictimMessage>(Encode<VictimMessage>(xSent), xRead));
        ExpectSameVictim(xRead, xSent, rxCase.fUnitTolerance);
    }
}

TEST_F(ZT_EntityDamageMessagesTest, PackedSpecialValuesTakeTheirShortForms)
{
    auto Bits = [](Victim const& x) {
        Tolva_BitPacker xPacker(256);
        ZT_EntityDamage_Messages::Pack(xPacker, x);
        return xPacker.GetBitPosition();
    };
    Victim xNone = MakeVictim();
    xNone.m_uVictimGuid = 999;
    Victim xThree = xNone;
    xThree.m_uVictimGuid = 3;
    // Guid 999 is the single bit 1; guid 3 is 0, the 2-bit class, 2 bits.
    EXPECT_EQ(Bits(xThree) - Bits(xNone), 4u);
    Tolva_BitPacker xPacker(256);
    ZT_EntityDamage_Messages::Pack(xPacker, xNone);
    unsigned int uBytes = 0;
    EXPECT_EQ(xPacker.GetResult(uBytes)[0] & 0x80, 0x80);

    // A zero direction is one bit; any other direction 1 + 17.
    Victim xZero = xNone;
    xZero.m_xDirection = Tolva_Vector_3();
    EXPECT_EQ(Bits(xNone) - Bits(xZero), 17u);

    UsePacked(true);
    Victim xRead;
    xZero.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
    xZero.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
    ASSERT_TRUE(Decode<VictimMessage>(Encode<VictimMessage>(xZero), xRead));
    EXPECT_EQ(xRead.m_uVictimGuid, 999u);
    EXPECT_EQ(xRead.m_xDirection, Tolva_Vector_3());
    EXPECT_EQ(xRead.m_cShotLocation, -1);
    EXPECT_EQ(xRead.m_ucAttackType, 0);
}

TEST_F(ZT_EntityDamageMessagesTest, UnitVectorsAreNormalisedOnlyWhenOffByTheTolerance)
{
    struct Case
    {
        Tolva_Vector_3 xIn, xOut;
    };
    Case const axCases[] = {
        {{2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.000001f, 0.0f, 0.0f}, {1.000001f, 0.0f, 0.0f}},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(ZT_EntityDamage_Messages::Normalised(rxCase.xIn), rxCase.xOut);

    // A direction of length 2 arrives as a unit vector.
    UsePacked(true);
    Victim xSent = MakeVictim();
    xSent.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    Victim xRead;
    ASSERT_TRUE(Decode<VictimMessage>(Encode<VictimMessage>(xSent), xRead));
    ExpectNear(xRead.m_xDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.01f);
    EXPECT_NEAR(xRead.m_xDirection.Dot(xRead.m_xDirection), 1.0f, 1e-5f);
}

// A payload cut short (packed), of the wrong size (plain) or holding a
// value that is not finite is refused, and the record is left as it was.
TEST_F(ZT_EntityDamageMessagesTest, DamagedPayloadsAreRefusedAndChangeNothing)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        UsePacked(bPacked);
        Bytes const xWhole = Encode<VictimMessage>(MakeVictim());
        for (size_t uCut = 0; uCut < xWhole.size(); ++uCut)
        {
            Victim xRead;
            Bytes const xCut(xWhole.begin(), xWhole.begin() + static_cast<long>(uCut));
            EXPECT_FALSE(Decode<VictimMessage>(xCut, xRead)) << uCut;
            EXPECT_EQ(xRead.m_uVictimGuid, 999u);
        }
    }
    UsePacked(false);
    Bytes xLong = Encode<VictimMessage>(MakeVictim());
    xLong.push_back(0);
    Victim xRead;
    EXPECT_FALSE(Decode<VictimMessage>(xLong, xRead));
}

TEST_F(ZT_EntityDamageMessagesTest, NonFiniteValuesAreRefusedEverywhere)
{
    float const fNaN = __builtin_nanf("");
    float const fInf = __builtin_inff();
    struct Case
    {
        char const* szName;
        void (*pfnSpoil)(Victim&, float);
        float fValue;
    };
    Case const axCases[] = {
        {"NaN damage", [](Victim& x, float f) { x.m_fDamage = f; }, fNaN},
        {"infinite damage", [](Victim& x, float f) { x.m_fDamage = f; }, -fInf},
        {"NaN position", [](Victim& x, float f) { x.m_xPosition.y = f; }, fNaN},
        {"infinite impulse", [](Victim& x, float f) { x.m_fImpulse = f; }, fInf},
        {"NaN direction", [](Victim& x, float f) { x.m_xDirection.x = f; }, fNaN},
        {"NaN shot distance", [](Victim& x, float f) { x.m_fShotDistance = f; }, fNaN},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Victim xBad = MakeVictim();
        rxCase.pfnSpoil(xBad, rxCase.fValue);
        // From a peer: the plain form carries the value as it is.
        UsePacked(false);
        Victim xRead;
        EXPECT_FALSE(Decode<VictimMessage>(Encode<VictimMessage>(xBad), xRead));
        EXPECT_EQ(xRead.m_uVictimGuid, 999u);
        // Neither sent nor applied.
        EXPECT_FALSE(VictimMessage::Send(xBad, 4000, 5000, 0.0f, true, 0, false));
        EXPECT_FALSE(xBad.Apply());
    }
    EXPECT_TRUE(g_xSent.empty());
    EXPECT_EQ(ZT_EntityDamage_Intake::GetDelivered(), 0u);
}

TEST_F(ZT_EntityDamageMessagesTest, SendSwapsTheHeaderWordsAndGoesThroughTheBuffer)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        g_xSent.clear();
        UsePacked(bPacked);
        Victim const xSent = MakeVictim();
        ASSERT_TRUE(VictimMessage::Send(xSent, 4000, 5000, 0.25f, true, 7, true));
        // Held for its delay until the shot's messages are released.
        EXPECT_TRUE(g_xSent.empty());
        ZT_MessageBuffer::TriggerMessagesForPath(-1, xSent.m_uAttackID);
        ASSERT_EQ(g_xSent.size(), 1u);
        EXPECT_EQ(g_xSent[0].usMsgID, bPacked ? 0x80AD : 0x80AC);
        // The addressee is the second guid; the first rides in the second word.
        EXPECT_EQ(g_xSent[0].uTargetGuid, 5000u);
        EXPECT_EQ(g_xSent[0].uEntityGuid, 4000u);
        EXPECT_TRUE(g_xSent[0].bGuaranteed);
        ZT_MessageBuffer::SendRecord const& rxBuffered = ZT_MessageBuffer::GetLastSend();
        EXPECT_EQ(rxBuffered.uTicket, xSent.m_uAttackID);
        EXPECT_EQ(rxBuffered.fDelay, 0.25f);
        EXPECT_EQ(rxBuffered.uNodeIndex, 7u);
        EXPECT_TRUE(rxBuffered.bForce);
        Victim xRead;
        ASSERT_TRUE(Decode<VictimMessage>(g_xSent[0].xPayload, xRead));
        EXPECT_EQ(xRead.m_uAttackID, xSent.m_uAttackID);
    }
    // Without a network nothing goes out and nothing breaks.
    Tolva_Network::Shutdown();
    EXPECT_FALSE(VictimMessage::Send(MakeVictim(), 4000, 5000, 0.0f, true, 0, false));
    Tolva_Network::Initialise(false, true, &Record, &Record, 1, 1, 1, nullptr);
}

TEST_F(ZT_EntityDamageMessagesTest, TheCacheHoldsTenAndFlushesSendThem)
{
    for (unsigned int i = 0; i < 11; ++i)
    {
        Victim x = MakeVictim();
        x.m_uVictimGuid = 5000 + (i % 2);
        x.m_uAttackID = i;
        EXPECT_FALSE(VictimMessage::Send(x, 4000, x.m_uVictimGuid, 0.0f, false, 0, false));
    }
    // The eleventh was dropped; nothing went out yet.
    EXPECT_EQ(VictimMessage::GetCacheIndex(), 10u);
    EXPECT_TRUE(g_xSent.empty());

    // One victim's requests go at once (not through the buffer), marked sent.
    VictimMessage::FlushCachedVictimMessage(5001);
    ASSERT_EQ(g_xSent.size(), 5u);
    for (Sent const& rxSent : g_xSent)
    {
        EXPECT_EQ(rxSent.uTargetGuid, 5001u);
        EXPECT_EQ(rxSent.uEntityGuid, 4000u);
    }
    EXPECT_EQ(ZT_MessageBuffer::GetSends(), 0u);
    EXPECT_EQ(VictimMessage::GetCacheIndex(), 10u);

    VictimMessage::FlushAllCachedVictimMessages();
    ASSERT_EQ(g_xSent.size(), 10u);
    EXPECT_EQ(VictimMessage::GetCacheIndex(), 0u);
    std::vector<unsigned int> xTickets;
    for (Sent const& rxSent : g_xSent)
    {
        Victim xRead;
        ASSERT_TRUE(Decode<VictimMessage>(rxSent.xPayload, xRead));
        xTickets.push_back(xRead.m_uAttackID);
    }
    EXPECT_EQ(xTickets, (std::vector<unsigned int>{1, 3, 5, 7, 9, 0, 2, 4, 6, 8}));
}

TEST_F(ZT_EntityDamageMessagesTest, ApplyReachesTheIntakeOnlyOnTheServer)
{
    Victim const x = MakeVictim();
    EXPECT_FALSE(x.Apply()); // no victim takes it yet
    EXPECT_EQ(ZT_EntityDamage_Intake::GetDelivered(), 1u);
    EXPECT_EQ(ZT_EntityDamage_Intake::GetLastRequest().m_uVictimGuid, 5000u);
    Tolva_Network::Shutdown();
    EXPECT_FALSE(x.Apply());
    EXPECT_EQ(ZT_EntityDamage_Intake::GetDelivered(), 1u);
    Tolva_Network::Initialise(false, true, &Record, &Record, 1, 1, 1, nullptr);
}

TEST_F(ZT_EntityDamageMessagesTest, ResultsRoundTripAndKeepTheReceiversTopFlagBits)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        UsePacked(bPacked);
        Result xSent = MakeResult();
        xSent.m_usAttackFlags &= Result::kusCarriedFlags;
        Result xRead;
        xRead.m_usAttackFlags = 0xC000;
        ASSERT_TRUE(Decode<ZT_Message_EntityDamage_ApplyToEntity>(Encode<ZT_Message_EntityDamage_ApplyToEntity>(xSent),
                                                                  xRead));
        EXPECT_EQ(xRead.m_usAttackFlags, 0xC000 | xSent.m_usAttackFlags);
        EXPECT_EQ(xRead.GetShotLocation(), -1);
        EXPECT_EQ(xRead.GetAttackType(), ZT_ATTACK_TYPE_MELEE);
        EXPECT_EQ(xRead.m_fHealthAfter, 75.5f);
        EXPECT_EQ(xRead.m_fDamageDealt, 24.5f);
        EXPECT_EQ(xRead.m_fScoringDistance, 42.0f);
        EXPECT_EQ(xRead.m_iAttachment, -1);
        EXPECT_EQ(xRead.m_uVictimGuid, 5000u);
        EXPECT_EQ(xRead.m_xPosition, xSent.m_xPosition);
        ExpectNear(xRead.m_xNormal, xSent.m_xNormal, 0.01f);
    }
    // Assignment keeps them too, whatever the other record had.
    Result xTarget;
    xTarget.m_usAttackFlags = 0x8000;
    Result xOther = MakeResult();
    xOther.m_usAttackFlags |= 0x4000;
    xTarget = xOther;
    EXPECT_EQ(xTarget.m_usAttackFlags, 0x8000 | (xOther.m_usAttackFlags & Result::kusCarriedFlags));
}

TEST_F(ZT_EntityDamageMessagesTest, ResultSendsUseTheirIdentifiersAndRoutes)
{
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    xExit.m_uExitEntityGuid = 5000;
    xExit.m_uExitSurfaceHash = 0x77;
    xExit.m_uAttackID = 3;
    ZT_EntityDamage_ApplyToEnvironment xWorld;
    xWorld.m_uCameraShakeHash = 0x99;
    xWorld.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xWorld.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xWorld.m_uEffectHash = 0x55;
    xWorld.m_bPlayerOwned = true;
    xWorld.m_uAttackID = 4;
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        UsePacked(bPacked);
        g_xSent.clear();
        ASSERT_TRUE(ZT_Message_EntityDamage_ApplyToEntity::Send(MakeResult(), 4000, 6000, true));
        ASSERT_TRUE(ZT_Message_EntityDamage_ApplyExit_ToEntity::Send(xExit, 4000, 6000, 0.0f, 0));
        EXPECT_FALSE(ZT_MessageBuffer::GetLastSend().bForce);
        ASSERT_TRUE(ZT_Message_EntityDamage_ApplyToEnvironment::Send(xWorld, 4000, 6000, 0.0f, 0));
        EXPECT_TRUE(ZT_MessageBuffer::GetLastSend().bForce);
        // A player's environment damage is held until its shot is released.
        ASSERT_EQ(g_xSent.size(), 2u);
        ZT_MessageBuffer::TriggerMessagesForPath(-1, xWorld.m_uAttackID);
        EXPECT_EQ(ZT_MessageBuffer::GetLastSend().uTicket, 4u);
        ASSERT_EQ(g_xSent.size(), 3u);
        EXPECT_EQ(g_xSent[0].usMsgID, bPacked ? 0x80AF : 0x80AE);
        EXPECT_TRUE(g_xSent[0].bGuaranteed);
        EXPECT_EQ(g_xSent[1].usMsgID, bPacked ? 0x80C0 : 0x80C1);
        EXPECT_EQ(g_xSent[2].usMsgID, bPacked ? 0x80B1 : 0x80B0);
        for (Sent const& rxSent : g_xSent)
        {
            EXPECT_EQ(rxSent.uTargetGuid, 6000u);
            EXPECT_EQ(rxSent.uEntityGuid, 4000u);
        }
        ZT_EntityDamage_ApplyExit_ToEntity xExitRead;
        ASSERT_TRUE(Decode<ZT_Message_EntityDamage_ApplyExit_ToEntity>(g_xSent[1].xPayload, xExitRead));
        EXPECT_EQ(xExitRead.m_uExitEntityGuid, 5000u);
        EXPECT_EQ(xExitRead.m_uExitSurfaceHash, 0x77u);
        ZT_EntityDamage_ApplyToEnvironment xWorldRead;
        ASSERT_TRUE(Decode<ZT_Message_EntityDamage_ApplyToEnvironment>(g_xSent[2].xPayload, xWorldRead));
        EXPECT_EQ(xWorldRead.m_uMaterialHash, 0u);
        EXPECT_EQ(xWorldRead.m_usElement, 0u);
        EXPECT_EQ(xWorldRead.m_uCameraShakeHash, 0x99u);
        EXPECT_EQ(xWorldRead.m_uEffectHash, 0x55u);
        ExpectNear(xWorldRead.m_xDirection, xWorld.m_xDirection, 0.01f);
        ExpectNear(xWorldRead.m_xNormal, xWorld.m_xNormal, 0.01f);
    }
}

ZT_BulletTrail_Data MakeTrail(unsigned int uPoints)
{
    ZT_BulletTrail_Data x;
    x.m_uPointCount = uPoints;
    x.m_uRicochetIndex = uPoints;
    x.m_xDirection = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // Off the 1/64 grid, so each difference loses a little to rounding.
    for (unsigned int i = 0; i < uPoints; ++i)
        x.m_axPoints[i] = Tolva_Vector_3(1.0f + 9.37f * i, 2.0f + 0.41f * i, 3.0f - 5.13f * i);
    x.m_uTracerEffectHash = 0x1234;
    x.m_fMuzzleVelocity = 800.0f;
    x.m_uShooterGuid = 1000;
    return x;
}

TEST_F(ZT_EntityDamageMessagesTest, TrailsRoundTripTheirPoints)
{
    for (unsigned int uPoints : {1u, 32u})
    {
        SCOPED_TRACE(uPoints);
        UsePacked(true);
        ZT_BulletTrail_Data const xSent = MakeTrail(uPoints);
        ZT_BulletTrail_Data xRead;
        ASSERT_TRUE(Decode<ZT_EntityDamage_Message_Trail>(Encode<ZT_EntityDamage_Message_Trail>(xSent), xRead));
        ASSERT_EQ(xRead.m_uPointCount, uPoints);
        EXPECT_EQ(xRead.m_uRicochetIndex, uPoints);
        // Every point within one step of the compressed position (1/64 m
        // per axis): the rounding of the differences does not add up.
        for (unsigned int i = 0; i < uPoints; ++i)
            ExpectNear(xRead.m_axPoints[i], xSent.m_axPoints[i], 1.0f / 64.0f + 1e-3f);
        EXPECT_EQ(xRead.m_uTracerEffectHash, 0x1234u);
        EXPECT_EQ(xRead.m_fMuzzleVelocity, 800.0f);
        EXPECT_EQ(xRead.m_uShooterGuid, 1000u);

        UsePacked(false);
        EXPECT_EQ(Encode<ZT_EntityDamage_Message_Trail>(xSent).size(), 424u);
        ZT_BulletTrail_Data xPlain;
        ASSERT_TRUE(Decode<ZT_EntityDamage_Message_Trail>(Encode<ZT_EntityDamage_Message_Trail>(xSent), xPlain));
        EXPECT_EQ(xPlain.m_axPoints[uPoints - 1], xSent.m_axPoints[uPoints - 1]);
    }
}

TEST_F(ZT_EntityDamageMessagesTest, TrailCountsPastThePointsAreRefused)
{
    // Not sent: 40 points, or a ricochet past the count.
    ZT_BulletTrail_Data xForty = MakeTrail(32);
    xForty.m_uPointCount = 40;
    EXPECT_FALSE(ZT_EntityDamage_Message_Trail::Send(xForty, 1000, 0.0f));
    ZT_BulletTrail_Data xRicochet = MakeTrail(4);
    xRicochet.m_uRicochetIndex = 5;
    EXPECT_FALSE(ZT_EntityDamage_Message_Trail::Send(xRicochet, 1000, 0.0f));
    EXPECT_TRUE(g_xSent.empty());
    ASSERT_TRUE(ZT_EntityDamage_Message_Trail::Send(MakeTrail(2), 1000, 0.0f));
    ASSERT_EQ(g_xSent.size(), 1u);
    EXPECT_EQ(g_xSent[0].uTargetGuid, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));

    // Not read, in either form: a peer's count of 40, or ricochet 5 of 4.
    struct Case
    {
        unsigned int uCount, uRicochet;
    };
    for (Case const& rxCase : {Case{40, 40}, Case{33, 0}, Case{4, 5}})
    {
        SCOPED_TRACE(rxCase.uCount);
        Bytes xPacked(512, 0);
        Tolva_BitPacker xPacker(xPacked.data(), 512);
        xPacker.Pack(rxCase.uCount, 6);
        xPacker.Pack(rxCase.uRicochet, 6);
        UsePacked(true);
        ZT_BulletTrail_Data xRead;
        EXPECT_FALSE(Decode<ZT_EntityDamage_Message_Trail>(xPacked, xRead));
        EXPECT_EQ(xRead.m_uPointCount, 0u);

        UsePacked(false);
        Bytes xPlain = Encode<ZT_EntityDamage_Message_Trail>(MakeTrail(4));
        std::memcpy(xPlain.data(), &rxCase.uCount, 4);
        std::memcpy(xPlain.data() + 4, &rxCase.uRicochet, 4);
        EXPECT_FALSE(Decode<ZT_EntityDamage_Message_Trail>(xPlain, xRead));
        EXPECT_EQ(xRead.m_uPointCount, 0u);
    }
}

TEST_F(ZT_EntityDamageMessagesTest, AnalyticsNameTheAttackAndTheShotLocation)
{
    struct Case
    {
        int iAttackType, iShotLocation;
        Tolva_Recon_Identifier const& rxAttack;
        Tolva_Recon_Identifier const& rxLocation;
    };
    Case const axCases[] = {
        {ZT_ATTACK_TYPE_EXPLOSIVE, ZT_SHOT_LOCATION_HEAD, ZT_Recon_Value::xATTACK_TYPE_EXPLOSIVE, ZT_Recon_Value::xHEAD},
        {ZT_ATTACK_TYPE_INSTANT_DEATH, ZT_SHOT_LOCATION_ARMOUR, ZT_Recon_Value::xATTACK_TYPE_INSTANT_DEATH,
         ZT_Recon_Value::xARMOUR},
        {ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_NONE, ZT_Recon_Value::xATTACK_TYPE_STANDARD, Tolva_Recon_Value::xUNKNOWN},
        // A 4-bit type of 7 and a 6-bit location of 25 are outside the tables.
        {7, 25, Tolva_Recon_Value::xUNKNOWN, Tolva_Recon_Value::xUNKNOWN},
    };
    for (Case const& rxCase : axCases)
    {
        Result x = MakeResult();
        x.SetAttackType(rxCase.iAttackType);
        x.SetShotLocation(rxCase.iShotLocation);
        Tolva_Data_Buffer xBuffer(256, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        x.RecordReconData(xReport);
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        // The attack type's value is the first field's, the shot location's the last's.
        auto const* p = reinterpret_cast<unsigned char const*>(xBuffer.GetStart());
        unsigned int const uBytes = xBuffer.GetNumBytesWritten();
        ASSERT_GE(uBytes, 10u);
        unsigned int uFirst, uLast;
        std::memcpy(&uFirst, p + 6, 4);
        std::memcpy(&uLast, p + uBytes - 4, 4);
        EXPECT_EQ(uFirst, rxCase.rxAttack.uValue);
        EXPECT_EQ(uLast, rxCase.rxLocation.uValue);
    }
    EXPECT_EQ(ZT_Recon_Value::xATTACK_TYPE_MELEE.uValue, Tolva_GetHashID("attacktypemelee"));
    EXPECT_EQ(ZT_Recon_Value::xWEAKSPOT_2.uValue, Tolva_GetHashID("weakspot_2"));
    EXPECT_EQ(ZT_Recon_Value::xVITAL_ORGAN.uValue, Tolva_GetHashID("vitalorgan"));
}
} // namespace zt_entitydamage_messages_test
