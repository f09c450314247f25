// The level's action triggers as the heart-rate handler, the radial item
// menu and the HUD handler fire them through their neighbours' defaults.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

#include <gtest/gtest.h>

#include <functional>

namespace zt_hud_action_trigger_answers_test
{
using Action = Tolva_ServerEntity_ActionTrigger;
// The second trigger of a case gets kuKey + 1, so a match on anything looser than the exact key
// shows up.
constexpr unsigned int kuKey = 0xA11CEu;

using ActionTriggerAnswers = Tolva_TriggerTestSupport::Fixture;

TEST_F(ActionTriggerAnswers, TheNeighboursFireTheLevelsActionTriggersOfTheirKey)
{
    ZT_Actor_HeartRateHandler_Neighbours xHeartRate;
    struct Case
    {
        char const* szFrom;
        // The first lambda holds xHeartRate by reference, so that object has to be declared before
        // the table and outlive it.
        std::function<void(unsigned int)> fnFire;
    } const axCases[] = {
        {"the heart-rate handler", [&](unsigned int uKey) { xHeartRate.FireActionTrigger(uKey); }},
        {"the radial item menu", [](unsigned int uKey) { ZT_Actor_RadialMenu_Neighbours::Get().FireActionTrigger(uKey); }},
        {"the HUD handler", [](unsigned int uKey) { ZT_Actor_HUDHandler_Neighbours::Get().FireActionTrigger(uKey); }},
    };
    // Guids keep rising over the cases, 5800 to 5805, so no two triggers share one.
    unsigned int uGuid = 5800;
    for (Case const& rxCase : axCases)
    {
        // Both triggers are built afresh inside the loop: one left pending by an earlier case
        // would pass the check without being fired.
        Action xTrigger(Action::kusClassID, uGuid++);
        Action xOther(Action::kusClassID, uGuid++);
        xTrigger.SetActionKey(kuKey);
        xOther.SetActionKey(kuKey + 1);
        xTrigger.SetEntityActive(true);
        // With both active, an idle xOther can only be explained by its key.
        xOther.SetEntityActive(true);
        rxCase.fnFire(kuKey);
        EXPECT_TRUE(xTrigger.IsPending()) << rxCase.szFrom;
        EXPECT_FALSE(xOther.IsPending()) << rxCase.szFrom;
    }
}
} // namespace zt_hud_action_trigger_answers_test
