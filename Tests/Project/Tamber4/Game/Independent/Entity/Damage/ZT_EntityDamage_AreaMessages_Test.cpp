/*
 * Checks area damage requests, radial and cylindrical, on their way from sender to server. A
 * request is written into a message in a plain or a packed form, chosen by the single-player
 * setting, and read back by Receive; Send puts it through the message buffer, from which the
 * network's send hook records it. Recorded bytes are then given to ReceiveAndApply, and the
 * neighbours installed by the fixture note the attacks that were applied. The buffer, settings,
 * network and neighbours are global, so the fixture resets them before and after each test.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_entitydamage_areamessages_test
{
using Bytes = std::vector<unsigned char>;
using Radial = ZT_EntityDamage_RequestRadial;
using Cylindrical = ZT_EntityDamage_RequestCylindrical;
using RadialMessage = ZT_Message_EntityDamage_RequestRadial;
using CylindricalMessage = ZT_Message_EntityDamage_RequestCylindrical;

struct Sent
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    unsigned int uEntityGuid;
    Bytes xPayload;
};
// The network is given plain functions, which carry no object, so what they record has to be
// global. SetUp empties it.
inline std::vector<Sent> g_xSent;

// Copies the message, since its data belongs to the buffer. A message without data gives an empty
// payload, because both ends of the range are then null.
bool Record(Tolva_Message const* pxMessage)
{
    auto const* p = static_cast<unsigned char const*>(pxMessage->pData);
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, Bytes(p, p ? p + pxMessage->uDataSize : p)});
    return true;
}

// Counts the blasts the server applies and the environment hits they hand
// over (kept here, so the buffer sees only the requests).
struct Blasts final : ZT_EntityDamage_AreaNeighbours
{
    // The attack ID alone is enough to see which requests were applied and in what order.
    void RecordAttack(ZT_EntityDamage const& rxAttack, Tolva_Vector_3 const&, bool) override { m_auAttacks.push_back(rxAttack.m_uAttackID); }
    void SendEnvironment(ZT_EntityDamage_AreaEnvironment const& rxHit) override { m_auEnvironmentHits.push_back(rxHit.m_uAttackID); }
    std::vector<unsigned int> m_auAttacks;
    std::vector<unsigned int> m_auEnvironmentHits;
};

// Values both forms carry exactly.
template <class TRequest>
TRequest MakeRequest()
{
    // Used for both request types, so a cylinder's half height is not set here; a test that needs
    // one sets it afterwards. The fractions are halves and quarters, which floats hold exactly.
    TRequest x;
    x.m_uItemHash = 0x1234ABCDu;
    x.m_uSourceGuid = 4000;
    x.m_bPlayerOwned = true;
    x.m_uInstigatorGuid = 1001;
    x.m_uAttackID = 77;
    x.m_fDamage = 120.0f;
    x.m_uRequestHash = 0x5151u;
    x.m_fImpulse = 12.5f;
    x.m_uIgnoredGuid = 4001;
    x.m_uEffectHash = 0xE0u;
    x.m_fInnerRadius = 2.0f;
    x.m_fOuterRadius = 6.5f;
    x.m_xCentre = Tolva_Vector_3(4.0f, 1.5f, -8.25f);
    x.m_uCameraShakeHash = 0x5Au;
    x.m_bLOSTest = true;
    x.m_bScoped = true;
    x.m_bStatisticsFlag = true;
    x.m_uDirectHitVictim = 5000;
    x.m_fDirectHitDamage = 300.0f;
    x.m_uSecondIgnoredGuid = 4002;
    return x;
}

// Compares the fields that survive in all forms. A cylindrical request can be passed as a radial
// one. The statistics flag, the direct hit and the second ignored guid are left out because a
// packed form drops them; the round-trip test checks them per form.
void ExpectCommon(Radial const& a, Radial const& b)
{
    EXPECT_EQ(a.m_uItemHash, b.m_uItemHash);
    EXPECT_EQ(a.m_uSourceGuid, b.m_uSourceGuid);
    EXPECT_EQ(a.m_bPlayerOwned, b.m_bPlayerOwned);
    EXPECT_EQ(a.m_uInstigatorGuid, b.m_uInstigatorGuid);
    EXPECT_EQ(a.m_uAttackID, b.m_uAttackID);
    EXPECT_EQ(a.m_fDamage, b.m_fDamage);
    EXPECT_EQ(a.m_uRequestHash, b.m_uRequestHash);
    EXPECT_EQ(a.m_fImpulse, b.m_fImpulse);
    EXPECT_EQ(a.m_uIgnoredGuid, b.m_uIgnoredGuid);
    EXPECT_EQ(a.m_uEffectHash, b.m_uEffectHash);
    EXPECT_EQ(a.m_fInnerRadius, b.m_fInnerRadius);
    EXPECT_EQ(a.m_fOuterRadius, b.m_fOuterRadius);
    EXPECT_EQ(a.m_xCentre, b.m_xCentre);
    EXPECT_EQ(a.m_uCameraShakeHash, b.m_uCameraShakeHash);
    EXPECT_EQ(a.m_bLOSTest, b.m_bLOSTest);
    EXPECT_EQ(a.m_bScoped, b.m_bScoped);
}

class ZT_EntityDamageAreaMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xSent.clear();
        ZT_MessageBuffer::Test_Reset();
        ZT_Settings::Test_Reset();
        // The same recorder serves both send hooks, so a message is noted whichever of them the
        // network uses.
        Tolva_Network::Initialise(false, true, &Record, &Record, 1, 1, 1, nullptr);
        // Hands out a pointer to a fixture member. TearDown takes it back before the member is
        // destroyed.
        ZT_EntityDamage_RequestSpatial::SetNeighbours(&m_xBlasts);
    }
    void TearDown() override
    {
        ZT_EntityDamage_RequestSpatial::SetNeighbours(nullptr);
        Tolva_Network::Shutdown();
        ZT_MessageBuffer::Test_Reset();
        ZT_Settings::Test_Reset();
    }
    // The form follows the game mode: single player writes the plain form, anything else the
    // packed one. It must be set before SetDamage or Send, which write the message.
    static void UsePacked(bool bPacked) { ZT_Settings::s_bIsSinglePlayer = !bPacked; }
    Blasts m_xBlasts;
};

// The plain forms carry every field; the packed radial form no statistics
// flag, the packed cylindrical one no direct hit and no second ignored guid.
TEST_F(ZT_EntityDamageAreaMessagesTest, AreaRequestsRoundTripInBothForms)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        UsePacked(bPacked);
        Radial const xRadial = MakeRequest<Radial>();
        RadialMessage xRadialOut;
        xRadialOut.SetDamage(xRadial);
        // The form shows in the ID: radial is 0x80B2 plain and 0x80B3 packed, cylindrical 0x80B4
        // and 0x80B5.
        EXPECT_EQ(xRadialOut.GetMessageID(), bPacked ? 0x80B3 : 0x80B2);
        Radial xRadialIn;
        ASSERT_TRUE(RadialMessage::Receive(xRadialIn, xRadialOut.GetData(), xRadialOut.GetDataSize()));
        ExpectCommon(xRadial, xRadialIn);
        // The flag was sent as true. The packed form has no room for it, so it arrives as false.
        EXPECT_EQ(xRadialIn.m_bStatisticsFlag, !bPacked);
        EXPECT_EQ(xRadialIn.m_uDirectHitVictim, 5000u);
        EXPECT_EQ(xRadialIn.m_fDirectHitDamage, 300.0f);
        EXPECT_EQ(xRadialIn.m_uSecondIgnoredGuid, 4002u);

        Cylindrical xCylinder = MakeRequest<Cylindrical>();
        xCylinder.m_fHalfHeight = 3.5f;
        CylindricalMessage xCylinderOut;
        xCylinderOut.SetDamage(xCylinder);
        EXPECT_EQ(xCylinderOut.GetMessageID(), bPacked ? 0x80B5 : 0x80B4);
        Cylindrical xCylinderIn;
        ASSERT_TRUE(CylindricalMessage::Receive(xCylinderIn, xCylinderOut.GetData(), xCylinderOut.GetDataSize()));
        ExpectCommon(xCylinder, xCylinderIn);
        EXPECT_EQ(xCylinderIn.m_fHalfHeight, 3.5f);
        // Fields the packed cylinder does not carry arrive as no guid and no damage: victim 5000
        // becomes kuNoGuid and 300.0 becomes 0.0.
        EXPECT_EQ(xCylinderIn.m_uDirectHitVictim, bPacked ? ZT_EntityDamage::kuNoGuid : 5000u);
        EXPECT_EQ(xCylinderIn.m_fDirectHitDamage, bPacked ? 0.0f : 300.0f);
        EXPECT_EQ(xCylinderIn.m_uSecondIgnoredGuid, bPacked ? ZT_EntityDamage::kuNoGuid : 4002u);
    }
}

TEST_F(ZT_EntityDamageAreaMessagesTest, DamagedOrUnsoundRequestsAreRefused)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        UsePacked(bPacked);
        RadialMessage xOut;
        xOut.SetDamage(MakeRequest<Radial>());
        auto const* p = static_cast<unsigned char const*>(xOut.GetData());
        Bytes const xWhole(p, p + xOut.GetDataSize());
        Radial xRead;
        // A marker to show that a refused message leaves the output request as it was.
        xRead.m_uAttackID = 5;
        // One byte short of the whole message, in both forms, has to be enough for refusal.
        EXPECT_FALSE(RadialMessage::Receive(xRead, xWhole.data(), static_cast<unsigned int>(xWhole.size() - 1)));
        EXPECT_EQ(xRead.m_uAttackID, 5u);
    }
    // Unsound values never leave, and a peer's are refused on arrival.
    UsePacked(false);
    Radial xNegative = MakeRequest<Radial>();
    xNegative.m_fOuterRadius = -1.0f;
    EXPECT_FALSE(RadialMessage::Send(xNegative, 4000, 0.0f, 0));
    Cylindrical xTall = MakeRequest<Cylindrical>();
    // NaN compares false with everything, so a check for a negative height alone would not catch
    // it; the sender has to refuse it as well.
    xTall.m_fHalfHeight = std::nanf("");
    EXPECT_FALSE(CylindricalMessage::Send(xTall, 4000, 0.0f, 0));
    EXPECT_TRUE(g_xSent.empty());
    // SetDamage writes the values without the check that Send makes, which gives the bytes a peer
    // could send.
    RadialMessage xOut;
    xOut.SetDamage(xNegative);
    Radial xRead;
    EXPECT_FALSE(RadialMessage::Receive(xRead, xOut.GetData(), xOut.GetDataSize()));
}

TEST_F(ZT_EntityDamageAreaMessagesTest, SendGoesToTheServerThroughTheBufferWhichAppliesIt)
{
    for (bool bPacked : {false, true})
    {
        SCOPED_TRACE(bPacked ? "packed" : "plain");
        // The vectors outlive a pass of the loop, so they are emptied for the expected counts to
        // hold in both forms.
        g_xSent.clear();
        m_xBlasts.m_auAttacks.clear();
        m_xBlasts.m_auEnvironmentHits.clear();
        UsePacked(bPacked);
        ASSERT_TRUE(RadialMessage::Send(MakeRequest<Radial>(), 4000, 0.5f, 3));
        // Held for its delay until its shot's messages are released.
        EXPECT_TRUE(g_xSent.empty());
        // Released by the shot's attack ID, 77, which the buffer kept as the message's ticket; the
        // delay of 0.5 does not have to run out.
        ZT_MessageBuffer::TriggerMessagesForPath(-1, MakeRequest<Radial>().m_uAttackID);
        Cylindrical xCylinder = MakeRequest<Cylindrical>();
        // A second ID tells the two requests apart. With no delay the cylinder leaves at once, and
        // the last send then carries ticket 78.
        xCylinder.m_uAttackID = 78;
        ASSERT_TRUE(CylindricalMessage::Send(xCylinder, 4000, 0.0f, 0));
        ASSERT_EQ(g_xSent.size(), 2u);
        EXPECT_EQ(g_xSent[0].uTargetGuid, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));
        EXPECT_EQ(g_xSent[0].uEntityGuid, 4000u);
        EXPECT_EQ(ZT_MessageBuffer::GetLastSend().uTicket, 78u);
        // The server applies both (each records its attack) and takes nothing else.
        for (Sent const& rxSent : g_xSent)
        {
            // Rebuilds what the server would receive from the recorded bytes. The message's data
            // pointer is not const, hence the cast.
            Tolva_Message xMessage;
            xMessage.usMsgID = rxSent.usMsgID;
            xMessage.pData = const_cast<unsigned char*>(rxSent.xPayload.data());
            xMessage.uDataSize = static_cast<unsigned int>(rxSent.xPayload.size());
            EXPECT_TRUE(ZT_EntityDamage_AreaMessages::ReceiveAndApply(&xMessage));
        }
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        EXPECT_EQ(m_xBlasts.m_auAttacks, (std::vector<unsigned int>{77u, 78u}));
        EXPECT_EQ(m_xBlasts.m_auEnvironmentHits, (std::vector<unsigned int>{77u, 78u}));
        // An ID that belongs to neither area request is turned down, so a caller can offer it to
        // another handler.
        Tolva_Message xOther;
        xOther.usMsgID = 0x80AC;
        EXPECT_FALSE(ZT_EntityDamage_AreaMessages::ReceiveAndApply(&xOther));
    }
}
} // namespace zt_entitydamage_areamessages_test
