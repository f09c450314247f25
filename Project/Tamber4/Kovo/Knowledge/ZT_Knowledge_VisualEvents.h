#pragma once
// The vision knowledge's visual event tests (ZT_Knowledge_Vision::
// RegisterVisualEventTest) and what they ask of the world.
//
// At registration a test collects, as a stack, every server actor that
// could see the event: active, alive, not the event's entity, of another
// allegiance than the instigator, not excluded by its blueprint (switch
// 0x8A848F30), within its settings' distance for the kind (times the
// victim's light factor clamp(1.5 x light, 0.25, 1) for enemy hits) and
// facing it within the kind's half angle. Each frame one candidate, the
// last found first, gets a ray from its eyes to the event (0.25 m short of
// it); a clear view makes the event a sound it hears (kinds 0, 2: a scream
// 0x10006 and a seen bullet 0x10007 with a detection; 4: 0x1000D; 5:
// 0x10005; 6: 0x10018; 1, 3: 4).
//
//   ZT_Knowledge_Vision::RegisterVisualEventTest(uVictim, uShooter, xEyes, 0);
//   ... each frame: ZT_Knowledge_Vision::UpdateVisualEventTests();
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

struct ZT_Knowledge_Vision::VisualEventTest
{
    static constexpr unsigned int kuExcludeSwitch = 0x8A848F30u;
    static constexpr float kfShortOfEvent = 0.25f;

    unsigned int uEventGuid = kuNoGuid;
    unsigned int uInstigatorGuid = kuNoGuid;
    Tolva_Vector_3 xEventPosition{};
    Tolva_Vector_3 xInstigatorPosition{};
    unsigned int uKind = 0;
    float fLightFactor = 1.0f;
    std::vector<unsigned int> auCandidates;

    // One step: true when the test is finished.
    bool Update();
    float GetDistanceForTest(unsigned int uKind, unsigned int uCandidate) const;
    float GetAngleForTest(unsigned int uKind, unsigned int uCandidate) const;
};

// What the visual event tests ask of the world, behind one installable
// object. By default the server actors, their client halves' light values
// and the engine's environment ray; the witness's squad plays the casualty
// dialogue (ZT_ServerEntity_Squad::PlayCasualtyDialogue).
class ZT_VisualEventNeighbours
{
public:
    struct Actor
    {
        unsigned int uGuid = 999;
        unsigned int uAllegiance = 0;
        Tolva_Vector_3 xPosition{};
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};
        Tolva_Vector_3 xEyes{};
        float fHealth = 0.0f;
        bool bActive = false;
        bool bBrain = false;
        bool bExcluded = false;
    };
    virtual ~ZT_VisualEventNeighbours() = default;
    // The server actors in table order.
    virtual void GetActors(std::vector<Actor>& raxActors);
    virtual bool FindActor(unsigned int uGuid, Actor& rxActor);
    // The client actor's light value, refreshed; false without one.
    virtual bool RefreshLightValue(unsigned int uGuid, float& rfLight);
    // Whether nothing of the environment lies along the ray.
    virtual bool IsViewClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int uIgnore);
    virtual void PlayCasualtyDialogue(unsigned int uVictim, unsigned int uWitness);

    static void Install(ZT_VisualEventNeighbours* pxNeighbours);
    static ZT_VisualEventNeighbours& Get();
};
