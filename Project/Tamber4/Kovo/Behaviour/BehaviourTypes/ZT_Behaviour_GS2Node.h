#pragma once
// ZT_Behaviour_GS2Node (type 7): the game's node behaviour. Over the
// framework's it:
//
// - terminates at once on activation when the brain no longer meets the
//   node's conditions;
// - terminates by going to its done state, and can be terminated only there
//   once the node's sequence has stopped playing;
// - writes the actor's exit angle every frame: the signed turn on the ground
//   from its facing toward its investigation, else the first actor among
//   the vision targets while it can see a player, else its best threat's
//   position while it knows that threat's last known position, else 0;
// - lets a timed node go only once the timer ran out and the client actor's
//   animation no longer holds it (animation flag bit 14);
// - picks the next free link among the links whose spline and end node
//   accept the owner (a missing spline or end node: no answer).
//
// Threads: main thread (activation, per-frame update, messages).
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"

class Kovo_Project_Brain;

class ZT_Behaviour_GS2Node : public Kovo_Behaviour_GS2Node
{
public:
    static constexpr unsigned long long kuuAnimFlagHoldsNode = 1ull << 14;

    explicit ZT_Behaviour_GS2Node(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_GS2Node() override;

    bool Activate() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool CanTerminate() const override;
    void RequestTerminate() override;
    bool ShouldExitGamescene() const override { return m_bExitGamescene; }
    bool UpdateExitConditions(float fTimeStep) override;
    bool GetLinkToNextFreeNode(unsigned int& ruLinkGuid) const override;

    // The exit angle toward what the brain attends to (0 with nothing).
    float ComputeExitAngle() const;

private:
    Kovo_Project_Brain* m_pxProjectBrain;
    bool m_bExitGamescene = false;
};
