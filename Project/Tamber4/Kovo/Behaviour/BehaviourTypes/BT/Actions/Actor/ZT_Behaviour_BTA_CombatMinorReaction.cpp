/*
 * Keeps a reaction alive while alerts or sounds are recent. Activation stops the movement and
 * starts the quiet clock m_fLastAlertTime; the threaded update restarts that clock while the actor
 * is alerting and steers the look; the main update ends the node once both the clock and the last
 * sound are too old.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CombatMinorReaction.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <algorithm>

using MinorWorld = ZT_CombatReaction_Neighbours;

Kovo_Project_Brain* ZT_Behaviour_BTA_CombatMinorReaction::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

bool ZT_Behaviour_BTA_CombatMinorReaction::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return true;
    MinorWorld& rxWorld = MinorWorld::Get();
    if (rxWorld.HasMovement(*pxBrain))
        rxWorld.StopTraversal(*pxBrain);
    // Starts at now, so the node lasts the quiet time even without an alert or sound: activated at
    // 10 s, it ends in the first update after 12 s.
    m_fLastAlertTime = rxWorld.GetTime();
    rxWorld.RegisterMinorReaction(*pxBrain, true);
    return true;
}

void ZT_Behaviour_BTA_CombatMinorReaction::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        MinorWorld::Get().RegisterMinorReaction(*pxBrain, false);
}

void ZT_Behaviour_BTA_CombatMinorReaction::ThreadedUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    MinorWorld& rxWorld = MinorWorld::Get();
    Tolva_Vector_3 xAt;
    // An alert outranks a sound: the return below skips the sound even when no threat position is
    // known.
    if (rxWorld.IsAlerting(*pxBrain))
    {
        m_fLastAlertTime = rxWorld.GetTime();
        if (rxWorld.GetKnownThreatPosition(*pxBrain, xAt))
            rxWorld.LookAt(*pxBrain, xAt, false);
        return;
    }
    float fHeard = 0.0f;
    if (rxWorld.GetRecentSound(*pxBrain, xAt, fHeard))
        rxWorld.LookAt(*pxBrain, xAt, false);
}

void ZT_Behaviour_BTA_CombatMinorReaction::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    MinorWorld& rxWorld = MinorWorld::Get();
    float const fNow = rxWorld.GetTime();
    Tolva_Vector_3 xAt;
    float fHeard = 0.0f;
    // No sound counts as endlessly old, so the alert alone decides. A sound 0.5 s old with an
    // alert 3 s old gives 0.5, and the node goes on.
    float const fSinceSound = rxWorld.GetRecentSound(*pxBrain, xAt, fHeard) ? fNow - fHeard : 1e30f;
    if (std::min(fSinceSound, fNow - m_fLastAlertTime) > kfQuietTime)
        Finish(false);
}
