#pragma once
// ZT_ClientActor_ReconNeighbours: what the actor's analytics record asks of
// systems not built yet: the HUD's empty-lung flag, the tag list and the
// focus-information handler's revealed lines. The default answers are
// neutral (0, false); tests install a fake (Set) for its lifetime.
//
// Threads: main thread (report callbacks).
class ZT_ClientEntity_Actor;

class ZT_ClientActor_ReconNeighbours
{
public:
    virtual ~ZT_ClientActor_ReconNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_ReconNeighbours* pxNeighbours);
    static ZT_ClientActor_ReconNeighbours& Get();

    virtual bool IsEmptyLungActive() { return false; }
    virtual bool IsTagged(unsigned int /*uGuid*/) { return false; }
    // False without a player record that owns focus information.
    virtual bool GetNumOfRevealedInfo(unsigned int /*uGuid*/, unsigned int& /*ruLines*/) { return false; }
};
