#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_ReconNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_cliententity_actor_recon_test
{
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_Recon_Param P;

class ZTClientActorRecon : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    struct Record
    {
        std::vector<unsigned char> aucBytes;
        unsigned int uErrors = 0;
        // Whether the identifier's 32-bit value was written anywhere.
        bool Has(Tolva_Recon_Identifier const& rxId) const
        {
            for (size_t i = 0; i + 4 <= aucBytes.size(); ++i)
            {
                unsigned int u;
                std::memcpy(&u, aucBytes.data() + i, 4);
                if (u == rxId.uValue)
                    return true;
            }
            return false;
        }
        // The byte after the identifier's value and the value's marker.
        int ByteAfter(Tolva_Recon_Identifier const& rxId) const
        {
            for (size_t i = 0; i + 6 <= aucBytes.size(); ++i)
            {
                unsigned int u;
                std::memcpy(&u, aucBytes.data() + i, 4);
                if (u == rxId.uValue)
                    return static_cast<signed char>(aucBytes[i + 5]);
            }
            return -1000;
        }
    };
    static Record Write(Actor const& rxActor, bool bEnemy, unsigned int uMask)
    {
        Tolva_Data_Buffer xBuffer(1024, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        rxActor.RecordReconData(xReport, bEnemy, uMask);
        Record xRecord;
        auto const* p = reinterpret_cast<unsigned char const*>(xBuffer.GetStart());
        xRecord.aucBytes.assign(p, p + xBuffer.GetNumBytesWritten());
        xRecord.uErrors = xReport.GetErrorCount();
        return xRecord;
    }
};

// Identifiers are the hashes of their names without underscores, folded to
// lower case.
TEST_F(ZTClientActorRecon, IdentifiersHashTheLowerCaseNameWithoutUnderscores)
{
    EXPECT_EQ(0x61E56813u, P::xENEMY_IS_PLAYER.uValue);
    EXPECT_EQ(Tolva_GetHashID("timealive"), P::xTIME_ALIVE.uValue);
    EXPECT_EQ(&ZT_Recon_Value::xSTAND, ZT_Recon_Value::apxStanceIdentifiers[2]);
    EXPECT_EQ(&ZT_Recon_Value::xVAULT_TO_FALL_LONG, ZT_Recon_Value::apxActorMoveIdentifiers[48]);
    EXPECT_EQ(&ZT_Recon_Value::xALERT_STATE_CAUTIOUS, ZT_Recon_Value::apxAlertStateIdentifiers[4]);
}

// An enemy record carries the health in hundredths as xENEMY_HEALTH; with
// bit 4 set it carries xHEALTH instead. Bit 17 leaves the plain health out.
TEST_F(ZTClientActorRecon, EnemyHealthOrPlainHealth)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8400);
    xActor.SetRoleFlag(Actor::kuRoleAI, true);
    struct Case
    {
        bool bEnemy;
        unsigned int uMask;
        bool bEnemyHealth, bHealth;
    };
    for (Case const& c : {Case{true, 0x10000u, true, false}, Case{true, 0x10u, false, true}, Case{false, 0u, false, true},
                          Case{false, 1u << 17, false, false}, Case{true, 0x10u | (1u << 17), false, false}})
    {
        Record const x = Write(xActor, c.bEnemy, c.uMask);
        SCOPED_TRACE(testing::Message() << c.bEnemy << " " << std::hex << c.uMask);
        EXPECT_EQ(0u, x.uErrors);
        EXPECT_EQ(c.bEnemyHealth, x.Has(P::xENEMY_HEALTH));
        EXPECT_EQ(c.bHealth, x.Has(P::xHEALTH));
        EXPECT_EQ(c.bEnemy, x.Has(P::xENEMY_IS_PLAYER));
        EXPECT_EQ(!c.bEnemy, x.Has(P::xIS_PLAYER));
    }
    // Health 100: 10,000 hundredths keep their low 8 bits (0x10); 1.5 is 1.
    xActor.UpdateHealth(100.0f, 1.0f);
    EXPECT_EQ(0x10, Write(xActor, true, 0).ByteAfter(P::xENEMY_HEALTH));
    xActor.UpdateHealth(1.5f, 2.0f);
    EXPECT_EQ(1, Write(xActor, false, 0).ByteAfter(P::xHEALTH));
}

// A player's record names no AI type and no enemy position or speed; an
// AI's has no sight range, obstacle state or empty lung.
TEST_F(ZTClientActorRecon, PlayerAndAIRecordsDiffer)
{
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 8401);
    xPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    Record const xP = Write(xPlayer, true, 0);
    EXPECT_FALSE(xP.Has(P::xENEMY_AI_TYPE));
    EXPECT_FALSE(xP.Has(P::xENEMY_POS));
    EXPECT_FALSE(xP.Has(P::xENEMY_SPEED));
    EXPECT_TRUE(xP.Has(P::xENEMY_VISIBLE_AT));
    EXPECT_TRUE(xP.Has(P::xENEMY_OBSTACLE_STATE));
    EXPECT_TRUE(xP.Has(P::xENEMY_EMPTY_LUNG));
    EXPECT_TRUE(xP.Has(ZT_Recon_Value::xSTAND));

    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 8402);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    Record const xA = Write(xAI, true, 0);
    EXPECT_TRUE(xA.Has(P::xENEMY_AI_TYPE));
    EXPECT_TRUE(xA.Has(P::xENEMY_POS));
    EXPECT_TRUE(xA.Has(P::xENEMY_SPEED));
    EXPECT_FALSE(xA.Has(P::xENEMY_VISIBLE_AT));
    EXPECT_FALSE(xA.Has(P::xENEMY_OBSTACLE_STATE));
    EXPECT_FALSE(xA.Has(P::xENEMY_EMPTY_LUNG));
    EXPECT_FALSE(xA.Has(P::xENEMY_BINOS));
    // The mask's bits leave their fields out.
    Record const xMasked = Write(xAI, true, (1u << 0) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12));
    for (Tolva_Recon_Identifier const* pxId :
         {&P::xENEMY_AI_TYPE, &P::xENEMY_POS, &P::xENEMY_SPEED, &P::xENEMY_STANCE, &P::xENEMY_TAGGED, &P::xENEMY_TIME_ALIVE})
        EXPECT_FALSE(xMasked.Has(*pxId)) << pxId->szName;
}

// A report that takes nothing counts one failure per field and the record
// goes on to the end.
TEST_F(ZTClientActorRecon, AFullReportCountsEveryField)
{
    struct Tagged : ZT_ClientActor_ReconNeighbours
    {
        bool IsTagged(unsigned int) override { return true; }
    } xTagged;
    ZT_ClientActor_ReconNeighbours::Set(&xTagged);
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 8403);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    Tolva_Recon_Report xReport;
    xAI.RecordReconData(xReport, false, 0);
    // Is player, AI type, health, stance, tagged, time alive.
    EXPECT_EQ(6u, xReport.GetErrorCount());
    ZT_ClientActor_ReconNeighbours::Set(nullptr);
}
} // namespace zt_cliententity_actor_recon_test
