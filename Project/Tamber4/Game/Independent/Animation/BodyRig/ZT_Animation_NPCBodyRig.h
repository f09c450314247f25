#pragma once
// ZT_Animation_NPCBodyRig: the body rig of an actor no player controls (AI
// soldiers and other machines' non-players). It eases the aim towards its
// target at 15 per second (snapping within 0.001), keeps the aim on target
// while the body turns, follows the head within the head limits and chooses
// the turns an AI may play.
//
//   ZT_Animation_NPCBodyRig xRig(rxActor);
//   xRig.SetAimDirection(xAim, 0.0f);
//   xRig.Update(fGameTimeStep);
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"

class ZT_Animation_NPCBodyRig final : public ZT_Animation_BodyRig
{
public:
    static constexpr unsigned int kuFreeTurnSequenceHash = 0xF9CB93D7u;
    static constexpr float kfSnapAngle = 0.001f;

    explicit ZT_Animation_NPCBodyRig(ZT_ClientEntity_Actor& rxActor);

    void Update(float fTimeStep) override;
    // The facing of the last update, as the state's, too.
    void RestoreState(ZT_BodyRig_State const& rxState) override;
    int GetPossibleTurnTypeForTest() const { return GetPossibleTurnType(); }
    bool ShouldInterruptTurnsForTest() const { return ShouldInterruptTurns(); }

protected:
    void UpdateAimAnims(float fTimeStep) override;
    void UpdateHead() override;
    int GetPossibleTurnType() const override;
    bool ShouldInterruptTurns() const override;

private:
    // The direction in the body's frame (turned by minus the body's yaw), normalised.
    Tolva_Vector_3 ToBodyFrame(Tolva_Vector_3 const& rxDirection) const;

    Tolva_Matrix_3x3 m_xLastOrientation;
};
