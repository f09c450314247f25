#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

namespace zt_message_projectileclientupdate_test
{
// Only message 168 registers; its description holds the engine's 20 fields
// and the projectile's 9, over 156 bytes, each of the projectile's sent on
// any change.
TEST(ZT_Message_ProjectileClientUpdateTest, RegistersForTheClientUpdateOnly)
{
    Tolva_NetMsg::UnregisterAll();
    constexpr unsigned short kusClass = 0x800B;
    EXPECT_FALSE(ZT_Message_GenericProjectileClientUpdate::RegisterFields(167, kusClass));
    EXPECT_EQ(Tolva_NetMsg::GetNumTypes(), 0u);
    ASSERT_TRUE(ZT_Message_GenericProjectileClientUpdate::RegisterFields(168, kusClass));
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(168, kusClass);
    ASSERT_NE(pxType, nullptr);
    EXPECT_EQ(pxType->GetNumFields(), 29u);
    EXPECT_EQ(pxType->GetRecordSize(), 156u);
    for (unsigned int uOffset : {92u, 96u, 100u, 104u, 116u, 132u, 144u, 148u, 152u})
    {
        SCOPED_TRACE(uOffset);
        EXPECT_EQ(pxType->GetFieldThresholdType(uOffset), TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    }
    Tolva_NetMsg::UnregisterAll();
}
} // namespace zt_message_projectileclientupdate_test
