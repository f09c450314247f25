#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_cliententity_actor_setters_test
{
typedef ZT_ClientEntity_Actor Actor;

class ZTClientActorSetters : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

// A half turn about y: forward (third column) is -z.
Tolva_Matrix_3x3 HalfTurn()
{
    Tolva_Matrix_3x3 x;
    x.SetRow(0, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    x.SetRow(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    x.SetRow(2, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    return x;
}

// A teleport of more than 10 units restarts the smoothed velocity; 10 does
// not. An AI aims, and every actor looks, along the new forward axis; a
// corpse search in progress ends.
TEST_F(ZTClientActorSetters, TeleportResetsSmoothingBeyondTenAndTheDirections)
{
    struct Case
    {
        float fDistance;
        bool bReset;
    };
    unsigned int uGuid = 8100;
    for (Case const& c : {Case{10.0f, false}, Case{10.01f, true}, Case{0.0f, false}})
    {
        Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid++);
        xActor.SetRoleFlag(Actor::kuRoleAI, true);
        xActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        xActor.UpdateSmoothedVelocity();   // sampling started
        xActor.SetCorpseSearchTarget(8200, 0.5f);
        ASSERT_FALSE(xActor.IsVelocitySamplingReset());
        xActor.TeleportTo(Tolva_Vector_3(c.fDistance, 0.0f, 0.0f), HalfTurn());
        SCOPED_TRACE(c.fDistance);
        EXPECT_EQ(c.bReset, xActor.IsVelocitySamplingReset());
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), xActor.GetAimDirection());
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), xActor.GetCameraDirection());
        EXPECT_EQ(999u, xActor.GetCorpseSearchTarget());
    }
    // A NaN camera direction is ignored.
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid);
    xActor.ResetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), true);
    xActor.ResetCameraDirection(Tolva_Vector_3(NAN, 0.0f, 0.0f), true);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xActor.GetCameraDirection());
}
} // namespace zt_cliententity_actor_setters_test
