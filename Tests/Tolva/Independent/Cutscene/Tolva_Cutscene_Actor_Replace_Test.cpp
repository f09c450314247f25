// A cutscene actor hides the entity it stands in for while it plays: at
// once when the entity exists, on a later update when it comes into being
// (client cutscenes only), and shows it again at its finish.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_cutscene_actor_replace_test
{
// Keeps the whole sequence of hide and show calls rather than the last state, so a test can tell
// one hide from two: {true, false} means exactly one hide followed by one show.
class Server final : public Tolva_ServerEntity_PhysicalObject
{
public:
    using Tolva_ServerEntity_PhysicalObject::Tolva_ServerEntity_PhysicalObject;
    void OnHideForCutscene(bool bHide) override { m_abHeard.push_back(bHide); }
    std::vector<bool> m_abHeard;
};

class Tolva_CutsceneActorReplace : public Tolva_EntityTestFixture::LocalServer
{
protected:
    static constexpr unsigned int kuGuid = 6201;
    Tolva_Cutscene m_xCutscene{Tolva_String("replace")};
    Tolva_Cutscene_Actor m_xActor{Tolva_Cutscene_Actor::KIND_CAMERA_TARGET};
    // Has to run before Initialise. The actor is never added to the cutscene's own list, so the
    // tests drive its Initialise, Update and Finish by hand and the cutscene only supplies
    // m_bServerRun.
    void Stand(bool bServerRun, unsigned int uGuid)
    {
        m_xCutscene.m_bServerRun = bServerRun;
        m_xActor.m_pxCutscene = &m_xCutscene;
        m_xActor.m_uEntityToReplaceGuid = uGuid;
    }
};

TEST_F(Tolva_CutsceneActorReplace, AClientCutsceneWaitsForTheEntityAndShowsItAtTheEnd)
{
    Stand(false, kuGuid);
    m_xActor.Initialise();
    EXPECT_TRUE(m_xActor.m_bHidePending);
    // Created after Initialise on purpose: the actor's first search must fail, so that the hide
    // seen below can only come from the pending flag and the next Update.
    Server xServer(2, kuGuid);
    auto pxClient = std::make_unique<Tolva_ClientEntity_PhysicalObject>(2, kuGuid);
    m_xActor.Update(0.1f);
    EXPECT_FALSE(m_xActor.m_bHidePending);
    EXPECT_EQ(Tolva_Entity_Renderable::kInvisibleCutscene, pxClient->GetInvisibilityReasons());
    EXPECT_EQ(std::vector<bool>{true}, xServer.m_abHeard);   // told through its message
    m_xActor.Update(0.1f);
    EXPECT_EQ(std::vector<bool>{true}, xServer.m_abHeard);   // hidden once
    m_xActor.Finish();
    EXPECT_FALSE(pxClient->IsInvisible());
    EXPECT_EQ((std::vector<bool>{true, false}), xServer.m_abHeard);

    // Gone before the finish: nothing to show, nothing waits.
    m_xActor.Initialise();
    // Only the client half is destroyed, after Initialise has already found it. Finish then has to
    // cope with a guid that no longer leads to a client entity.
    pxClient.reset();
    m_xActor.Finish();
    EXPECT_FALSE(m_xActor.m_bHidePending);
}

TEST_F(Tolva_CutsceneActorReplace, AServerCutsceneHidesTheServerHalfAndNeverWaits)
{
    Stand(true, kuGuid);
    m_xActor.Initialise();
    EXPECT_FALSE(m_xActor.m_bHidePending);
    Server xServer(2, kuGuid);
    // The entity exists only from this second Initialise on. The list ends as {true, false}, so
    // the earlier failed search left no extra hide behind.
    m_xActor.Initialise();
    m_xActor.Finish();
    EXPECT_EQ((std::vector<bool>{true, false}), xServer.m_abHeard);
}

TEST_F(Tolva_CutsceneActorReplace, AnActorStandingInForNothingTouchesNothing)
{
    Server xServer(2, kuGuid);
    // A real entity with another guid is alive in both rounds, so an empty list shows that neither
    // kind of cutscene touched it.
    for (bool bServerRun : {false, true})
    {
        Stand(bServerRun, Tolva_Cutscene_Actor::kuNoEntityToReplace);
        m_xActor.Initialise();
        m_xActor.Update(0.1f);
        m_xActor.Finish();
        EXPECT_FALSE(m_xActor.m_bHidePending);
    }
    EXPECT_TRUE(xServer.m_abHeard.empty());
}
} // namespace tolva_cutscene_actor_replace_test
