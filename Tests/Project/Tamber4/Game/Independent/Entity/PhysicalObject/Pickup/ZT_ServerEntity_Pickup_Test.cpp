#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace zt_serverentity_pickup_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Pickup = ZT_ServerEntity_Pickup;
using Bytes = std::vector<unsigned char>;

constexpr unsigned int kuAmmoBox = 0x91C0001u, kuFlag = 0x91C0002u, kuRifle = 0x91C0003u, kuMarker = 0x91C0004u;

// Players stand where a test puts them; the game mode is the test's.
class Players : public ZT_Pickup_Neighbours
{
public:
    float NearestPlayerDistance(Tolva_Vector_3 const& xAt, float fCap) const override
    {
        float fNearest = fCap;
        for (Tolva_Vector_3 const& rxPlayer : axPlayers)
        {
            Tolva_Vector_3 const xOffset = rxPlayer - xAt;
            fNearest = std::fmin(fNearest, std::sqrt(xOffset.Dot(xOffset)));
        }
        return fNearest;
    }
    unsigned int PlayerCount() const override { return static_cast<unsigned int>(axPlayers.size()); }
    bool PlayerActorPosition(unsigned int uIndex, Tolva_Vector_3& rxOut) const override
    {
        if (uIndex >= axPlayers.size())
            return false;
        rxOut = axPlayers[uIndex];
        return true;
    }
    unsigned int GameMode() const override { return uMode; }
    bool FlagStartPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xFlagHome;
        return true;
    }
    float TeamFlagValue(unsigned int) const override { return 0.0f; }
    bool IsMultiDamageVolume(unsigned int uGuid) const override { return uGuid == uVolume; }

    std::vector<Tolva_Vector_3> axPlayers;
    unsigned int uMode = 0;
    Tolva_Vector_3 xFlagHome{100.0f, 0.0f, 100.0f};
    unsigned int uVolume = 0;
};

class ZT_ServerEntityPickupTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Pickup::SetNeighbours(&m_xPlayers);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_Blueprint& rxAmmo = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuAmmoBox);
        Set(rxAmmo, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_AMMO));
        Set(rxAmmo, Pickup::kuParamQuantity, 30);
        Tolva_Blueprint& rxFlag = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
        Set(rxFlag, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_FLAG));
        Tolva_Blueprint& rxMarker = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuMarker);
        Set(rxMarker, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_EFFECT_MARKER));
    }
    void TearDown() override
    {
        for (Pickup* pxPickup : m_axMade)
            delete pxPickup;
        Pickup::SetNeighbours(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    Pickup* Make(unsigned int uBlueprint, Tolva_Vector_3 const& xAt, int iQuantity = 5, bool bTransient = false,
                 unsigned int uDropper = Pickup::kuNoGuid)
    {
        Pickup* const pxPickup = Pickup::Create(m_uNextGuid++, xAt, Tolva_Matrix_3x3(), {}, {}, uBlueprint, iQuantity, Pickup::kuTeamNone,
                                                bTransient, true, uDropper, 0, 0);
        if (pxPickup)
            m_axMade.push_back(pxPickup);
        return pxPickup;
    }
    unsigned int LiveDropped() const
    {
        unsigned int uCount = 0;
        Pickup::GetDroppedList().ForEach([&](Pickup const* pxPickup) { uCount += pxPickup->IsDestroyed() ? 0u : 1u; });
        return uCount;
    }

    Players m_xPlayers;
    std::vector<Pickup*> m_axMade;
    unsigned int m_uNextGuid = 9100;
};

TEST_F(ZT_ServerEntityPickupTest, CreateNeedsAPickupBlueprintAndCountsOnlyDroppedKinds)
{
    EXPECT_EQ(Make(0x91C0FFFu, {}), nullptr);
    EXPECT_EQ(Pickup::GetList().GetCount(), 0u) << "nothing made without a blueprint";
    Pickup* const pxAmmo = Make(kuAmmoBox, {});
    ASSERT_NE(pxAmmo, nullptr);
    EXPECT_EQ(pxAmmo->GetKind(), Pickup::KIND_AMMO);
    EXPECT_EQ(pxAmmo->GetPickupQuantity(), 5) << "the quantity given wins over the blueprint's";
    EXPECT_EQ(pxAmmo->GetStateBits() & Pickup::kucCreated, Pickup::kucCreated);
    EXPECT_EQ(pxAmmo->GetTeam(), Pickup::kuTeamNone);
    Pickup* const pxFlag = Make(kuFlag, {}, 1, false, 5501u);
    ASSERT_NE(pxFlag, nullptr);
    EXPECT_FALSE(pxFlag->IsFlagAtHome()) << "a dropped flag is away";
    EXPECT_EQ(Make(kuFlag, {})->IsFlagAtHome(), true) << "a flag nobody dropped is home";
    Make(kuMarker, {});
    Make(kuAmmoBox, {}, 5, true);
    EXPECT_EQ(LiveDropped(), 1u) << "flags, effect markers and transient pickups never count";
    EXPECT_EQ(Pickup::GetFlagList().GetCount(), 2u);
    EXPECT_FALSE(Make(kuAmmoBox, {}, 5, true)->CanBeSavedToChunk());
}

// The 33rd dropped pickup first evicts the one whose age x nearest-player
// distance (capped at 200) is largest; flags are never evicted.
TEST_F(ZT_ServerEntityPickupTest, TheThirtyThirdDroppedPickupEvictsTheTopScore)
{
    m_xPlayers.axPlayers = {Tolva_Vector_3(0.0f, 0.0f, 0.0f)};
    Make(kuFlag, Tolva_Vector_3(5000.0f, 0.0f, 0.0f), 1, false, 5501u);
    std::vector<Pickup*> axDropped;
    for (unsigned int u = 0; u < Pickup::kuMaxDropped; ++u)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(static_cast<float>(u));
        axDropped.push_back(Make(kuAmmoBox, Tolva_Vector_3(10.0f + static_cast<float>(u), 0.0f, 0.0f)));
    }
    // Far beyond the cap it scores as at 200: the oldest (age 40) far one
    // scores 8000, more than the 1000 (age 37, at 270 -> 200) of the next.
    axDropped[0]->SetPosition(Tolva_Vector_3(900.0f, 0.0f, 0.0f));
    axDropped[3]->SetPosition(Tolva_Vector_3(270.0f, 0.0f, 0.0f));
    axDropped[3]->SetSpawnTime(35.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(40.0f);
    ASSERT_EQ(LiveDropped(), Pickup::kuMaxDropped);
    ASSERT_NE(Make(kuAmmoBox, {}), nullptr);
    EXPECT_TRUE(axDropped[0]->IsDestroyed());
    EXPECT_FALSE(axDropped[3]->IsDestroyed());
    EXPECT_EQ(LiveDropped(), Pickup::kuMaxDropped);
    for (Pickup const* pxPickup : m_axMade)
        if (pxPickup->GetKind() == Pickup::KIND_FLAG)
            EXPECT_FALSE(pxPickup->IsDestroyed());
}

TEST_F(ZT_ServerEntityPickupTest, NothingScoringAboveZeroIsEvicted)
{
    for (unsigned int u = 0; u < Pickup::kuMaxDropped; ++u)
        Make(kuAmmoBox, {});
    Make(kuAmmoBox, {}) ; // every age is 0
    EXPECT_EQ(LiveDropped(), Pickup::kuMaxDropped + 1);
}

TEST_F(ZT_ServerEntityPickupTest, RolledQuantitiesStayWithinTheBounds)
{
    struct Case
    {
        unsigned int uLower, uUpper;
        int iMin, iMax;
    };
    for (Case const& rxCase : {Case{3, 1, 3, 3}, Case{1, 1, 1, 1}, Case{2, 4, 2, 4}, Case{0, 0, 0, 0}})
        for (unsigned int uSeed = 1; uSeed < 60; ++uSeed)
        {
            Tolva_Random::s_xSharedGenerator.Seed(uSeed * 2654435761u, uSeed);
            int const iRolled = Pickup::RollQuantity(rxCase.uLower, rxCase.uUpper);
            ASSERT_GE(iRolled, rxCase.iMin) << rxCase.uLower << ", " << rxCase.uUpper;
            ASSERT_LE(iRolled, rxCase.iMax) << rxCase.uLower << ", " << rxCase.uUpper;
        }
    // A negative quantity is rolled from the blueprint's bounds.
    Tolva_Blueprint* const pxAmmo = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuAmmoBox);
    Set(*pxAmmo, Pickup::kuParamRollLower, 3);
    Set(*pxAmmo, Pickup::kuParamRollUpper, 1);
    EXPECT_EQ(Make(kuAmmoBox, {}, -1)->GetPickupQuantity(), 3);
}

TEST_F(ZT_ServerEntityPickupTest, AWeaponsItemIsItsBaseHashXorEachUpgrade)
{
    Tolva_Blueprint& rxRifle = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuRifle);
    Set(rxRifle, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_WEAPON));
    Set(rxRifle, Pickup::kuParamWeaponBase, 0x00FF0F0Fu);
    Set(rxRifle, Tolva_ConcatenateHashID(Pickup::kuParamWeaponUpgrades, 0, 2), 0x0F000001u);
    Set(rxRifle, Tolva_ConcatenateHashID(Pickup::kuParamWeaponUpgrades, 1, 2), 0x00000100u);
    EXPECT_EQ(Pickup::WeaponVariantHash(rxRifle), 0x00FF0F0Fu ^ 0x0F000001u ^ 0x00000100u);
    Pickup* const pxRifle = Make(kuRifle, {});
    ASSERT_NE(pxRifle, nullptr);
    EXPECT_EQ(pxRifle->GetItemTypeHash(), 0x00FF0F0Fu ^ 0x0F000001u ^ 0x00000100u);
}

// A dropped flag lies its return time (60 by default), then goes home,
// except in touch-the-flag; falling out of the world or a multi-damage
// volume's hit sends it home at once.
TEST_F(ZT_ServerEntityPickupTest, DroppedFlagsGoHomeAfterTheirReturnTime)
{
    for (unsigned int uMode : {0u, Pickup::kuTouchTheFlagMode})
    {
        m_xPlayers.uMode = uMode;
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Pickup* const pxFlag = Make(kuFlag, Tolva_Vector_3(1.0f, 0.0f, 1.0f), 1, false, 5501u);
        ASSERT_NE(pxFlag, nullptr);
        pxFlag->SetFlagHolderGuid(5501u);
        EXPECT_EQ(pxFlag->GetFlagReturnTime(), 60.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(59.9f);
        pxFlag->Update();
        EXPECT_FALSE(pxFlag->IsFlagAtHome());
        Tolva_TimersTestAccess::SetLocalScaledTime(60.1f);
        pxFlag->Update();
        EXPECT_EQ(pxFlag->IsFlagAtHome(), uMode != Pickup::kuTouchTheFlagMode) << "mode " << uMode;
        if (uMode != Pickup::kuTouchTheFlagMode)
        {
            EXPECT_EQ(pxFlag->GetFlagHolderGuid(), Pickup::kuNoGuid);
            EXPECT_FLOAT_EQ(pxFlag->GetPosition().x, 100.0f);
        }
    }
    Pickup* const pxFallen = Make(kuFlag, {}, 1, false, 5501u);
    pxFallen->OnOutOfWorld();
    EXPECT_TRUE(pxFallen->IsFlagAtHome());
}

TEST_F(ZT_ServerEntityPickupTest, AShotHuskIsThrownWithStrengthBetween9_6And14_4)
{
    float fLeast = 100.0f, fMost = 0.0f;
    for (unsigned int uSeed = 1; uSeed < 400; ++uSeed)
    {
        Tolva_Random::s_xSharedGenerator.Seed(uSeed * 40503u, uSeed * 7u);
        Tolva_Vector_3 const xImpulse = Pickup::HuskImpulse(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        float const fStrength = std::sqrt(xImpulse.Dot(xImpulse));
        fLeast = std::fmin(fLeast, fStrength);
        fMost = std::fmax(fMost, fStrength);
        ASSERT_GT(xImpulse.y, 0.0f) << "lifted away from the blast";
    }
    EXPECT_GE(fLeast, 9.6f - 1e-4f);
    EXPECT_LE(fMost, 14.4f + 1e-4f);
    EXPECT_LT(fLeast, 10.0f) << "the draws cover the range";
    EXPECT_GT(fMost, 14.0f);
    Tolva_Vector_3 const xAtCentre = Pickup::HuskImpulse(Tolva_Vector_3(0.0f, -0.6f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(xAtCentre.x) && xAtCentre.y > 0.0f) << "a blast at the lifted point still throws upwards";
}

// Each pickup refreshes one player slot per 30 frames, on its own frame of
// the cycle; it is active while a slot is.
TEST_F(ZT_ServerEntityPickupTest, ActivityRefreshesOnePlayerSlotPerCycle)
{
    m_xPlayers.axPlayers = {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(500.0f, 0.0f, 0.0f)};
    Pickup* const pxBox = Make(kuAmmoBox, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    int const iOffset = pxBox->GetFrameCycleOffset();
    Tolva_TimersTestAccess::SetFrameNumber(0);
    pxBox->IsEntityActive();
    // Slot 1's player is 490 away: cleared on frame 30 + offset.
    Tolva_TimersTestAccess::SetFrameNumber(30 + static_cast<unsigned int>(iOffset));
    pxBox->IsEntityActive();
    EXPECT_FALSE(pxBox->IsPlayerSlotActive(1));
    EXPECT_FALSE(pxBox->IsPlayerSlotActive(2)) << "slots past the player count are cleared";
    EXPECT_TRUE(pxBox->IsPlayerSlotActive(0)) << "slot 0 waits for its own frame";
    m_xPlayers.axPlayers[0] = Tolva_Vector_3(60.0f, 0.0f, 0.0f);
    Tolva_TimersTestAccess::SetFrameNumber(31 + static_cast<unsigned int>(iOffset));
    pxBox->IsEntityActive();
    EXPECT_TRUE(pxBox->IsPlayerSlotActive(0)) << "not this pickup's frame";
    Tolva_TimersTestAccess::SetFrameNumber(120 + static_cast<unsigned int>(iOffset));
    EXPECT_FALSE(pxBox->IsEntityActive()) << "both players beyond 40";
    m_xPlayers.axPlayers[0] = Tolva_Vector_3(20.0f, 0.0f, 0.0f);
    Tolva_TimersTestAccess::SetFrameNumber(240 + static_cast<unsigned int>(iOffset));
    EXPECT_TRUE(pxBox->IsEntityActive());
    Pickup* const pxNext = Make(kuAmmoBox, {});
    EXPECT_EQ(pxNext->GetFrameCycleOffset(), (iOffset + 1) % Pickup::kiFrameCycle);
}

// ---- Messages and records ----------------------------------------------------------

Tolva_Message Message(unsigned short usID, Bytes const& axPayload, unsigned int uGuid)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    xMessage.pData = axPayload.empty() ? nullptr : const_cast<unsigned char*>(axPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
    return xMessage;
}

TEST_F(ZT_ServerEntityPickupTest, PouchContentsAndZeroQuantityMessages)
{
    Pickup* const pxPouch = Make(kuAmmoBox, {});
    ZT_Pickup_PouchContents xContents;
    xContents.axEntries = {{0xA1u, -1.0f, 2}, {0xA2u, 0.5f, 7}};
    Bytes axPayload;
    xContents.Write(axPayload);
    Tolva_Message const xPouch = Message(Pickup::kusMsgPouchContents, axPayload, pxPouch->GetGuid());
    EXPECT_TRUE(pxPouch->HandleMessage(&xPouch));
    ASSERT_EQ(pxPouch->GetPouchContents().size(), 2u);
    EXPECT_EQ(pxPouch->GetPouchContents()[0].uItemHash, 0xA2u) << "each entry is pushed to the front";
    EXPECT_EQ(pxPouch->GetPouchContents()[1].uQuantity, 2u);

    struct Bad
    {
        unsigned short usID;
        Bytes axPayload;
    };
    Bytes axShortPouch = axPayload;
    axShortPouch.pop_back();
    Bytes axTooMany(4u + 21u * 12u, 0);
    axTooMany[0] = 21;
    for (Bad const& rxBad : {Bad{Pickup::kusMsgPouchContents, axShortPouch}, Bad{Pickup::kusMsgPouchContents, axTooMany},
                             Bad{Pickup::kusMsgZeroQuantity, Bytes(7, 0)}})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message const xBad = Message(rxBad.usID, rxBad.axPayload, pxPouch->GetGuid());
        pxPouch->HandleMessage(&xBad);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused")) << rxBad.usID;
    }
    EXPECT_EQ(pxPouch->GetPouchContents().size(), 2u) << "a refused message changes nothing";
    EXPECT_EQ(pxPouch->GetPickupQuantity(), 5);

    ZT_Pickup_ZeroQuantity{0, 0}.Write(axPayload);
    Tolva_Message const xZero = Message(Pickup::kusMsgZeroQuantity, axPayload, pxPouch->GetGuid());
    EXPECT_TRUE(pxPouch->HandleMessage(&xZero));
    EXPECT_EQ(pxPouch->GetPickupQuantity(), 0);
}

TEST_F(ZT_ServerEntityPickupTest, CreateDataReadsBackAndRefusesAShortStream)
{
    ZT_Pickup_CreateData xData;
    xData.uKind = Pickup::KIND_FLAG;
    xData.uQuantity = 3;
    xData.auPresentationHashes[1] = 0x5A5Au;
    xData.bFlagAtHome = true;
    xData.iCollectibleIndex = 4;
    xData.fAdversarialHighlightDistance = 12.5f;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xData.Write(xOut);
    EXPECT_EQ(xOut.GetPosition(), 4u * 6u + 16u + 2u + 8u + 1u + 8u + 1u + 8u);
    ZT_Pickup_CreateData xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.Read(xIn));
    EXPECT_EQ(xBack.uKind, Pickup::KIND_FLAG);
    EXPECT_EQ(xBack.auPresentationHashes[1], 0x5A5Au);
    EXPECT_TRUE(xBack.bFlagAtHome);
    EXPECT_EQ(xBack.iCollectibleIndex, 4);
    EXPECT_EQ(xBack.fAdversarialHighlightDistance, 12.5f);
    ZT_Pickup_CreateData xShort;
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xShort.Read(xCut));
    EXPECT_EQ(xShort.uKind, 0u) << "a cut stream leaves the data as it was";
}

TEST_F(ZT_ServerEntityPickupTest, SaveRecordRoundTripsAndANewerVersionReadsOnlyItsVersion)
{
    Pickup* const pxBox = Make(kuAmmoBox, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 17, false, 5501u);
    Tolva_TimersTestAccess::SetLocalScaledTime(8.0f);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    pxBox->WriteToChunkStream(xOut);
    Pickup xCopy(9190u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xCopy.GetKind(), Pickup::KIND_AMMO);
    EXPECT_EQ(xCopy.GetPickupQuantity(), 17);
    EXPECT_EQ(xCopy.GetDropperGuid(), 5501u);
    Tolva_Chunk_Memory_Stream xAgain(4096u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()), 0);

    Bytes axNewer(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    axNewer[0] = 15;
    Pickup xNewer(9191u);
    Tolva_Chunk_Memory_Stream xNewerIn(axNewer.data(), static_cast<unsigned int>(axNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(xNewerIn.GetPosition(), 4u);
    EXPECT_EQ(xNewer.GetKind(), Pickup::KIND_NONE);

    Pickup xCut(9192u);
    Tolva_Chunk_Memory_Stream xCutIn(xOut.GetBuffer(), xOut.GetPosition() - 1);
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut short"));
    EXPECT_EQ(xCut.GetKind(), Pickup::KIND_NONE);
}

TEST_F(ZT_ServerEntityPickupTest, ClientUpdateCarriesTheFlagFieldsAtTheirOffsets)
{
    Pickup* const pxFlag = Make(kuFlag, {});
    pxFlag->SetFlagHolderGuid(5502u);
    ZT_Message_Pickup_ClientUpdate xUpdate;
    xUpdate.FillPickup(pxFlag);
    unsigned char aucBytes[ZT_Message_Pickup_ClientUpdate::kuBytes];
    std::memcpy(aucBytes, &xUpdate, sizeof aucBytes);
    unsigned int uHolder = 0;
    std::memcpy(&uHolder, aucBytes + 68, 4);
    EXPECT_EQ(aucBytes[64], 1u);
    EXPECT_EQ(uHolder, 5502u);
}
} // namespace zt_serverentity_pickup_test
