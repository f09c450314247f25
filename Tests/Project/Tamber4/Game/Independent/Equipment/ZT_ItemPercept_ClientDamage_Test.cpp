// A thin-surface impact the percept does not send is presented at once by
// the client's own environment damage (its collision effect).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_itempercept_client_damage_test
{
// Keeps a copy of each effect in call order, so the test can still read them after the client is
// uninstalled.
class RecordingClient final : public ZT_Client_Neighbours
{
public:
    bool IsLocalBulletCameraActive() const override { return false; }
    void RegisterCollisionEffect(CollisionEffect const& rxEffect) override { m_axEffects.push_back(rxEffect); }
    std::vector<CollisionEffect> m_axEffects;
};

TEST(ZT_ItemPerceptClientDamageTest, AnImpactAppliedHereIsTheClientsEnvironmentDamage)
{
    RecordingClient xClient;
    // Install is given the address of a local object, so null goes back in before that object
    // leaves scope. This happens ahead of the ASSERT because a failed ASSERT returns from the test
    // at once.
    ZT_Client_Neighbours::Install(&xClient);
    ZT_EntityDamage_ApplyToEnvironment xRecord;
    xRecord.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // A length of 4 gives the check its force: 4 / 4 is the expected z of 1, which an unnormalised
    // direction would miss.
    xRecord.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 4.0f);
    xRecord.m_xNormal = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xRecord.m_uEffectHash = 0xE1u;
    xRecord.m_uMaterialHash = 0x5Au;
    xRecord.m_uSourceGuid = 77;
    ZT_ItemPercept_Neighbours xDefault;
    // The base class's own implementation runs here, with no percept or item built.
    xDefault.ApplyEnvironmentDamage(xRecord);
    ZT_Client_Neighbours::Install(nullptr);
    ASSERT_EQ(1u, xClient.m_axEffects.size());
    ZT_Client_Neighbours::CollisionEffect const& rxEffect = xClient.m_axEffects[0];
    EXPECT_EQ(3.0f, rxEffect.afPosition[2]);
    EXPECT_EQ(1.0f, rxEffect.afDirection[2]) << "the shot's direction, normalised";
    EXPECT_EQ(0xE1u, rxEffect.uEffectHash);
    EXPECT_EQ(0x5Au, rxEffect.uSurfaceHash);
    EXPECT_EQ(77u, rxEffect.uAttackerGuid) << "no attacker: the source";
}
} // namespace zt_itempercept_client_damage_test
