#pragma once
// ZT_ClientActor_ReconNeighbours: what the actor's analytics record asks of
// the systems around it: the HUD's empty-lung flag (the HUD gauges' by
// default), the tag list and the focus-information handler's revealed lines
// (not built yet: neutral, 0 and false); tests install a fake (Set) for its
// lifetime.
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

    virtual bool IsEmptyLungActive();
    virtual bool IsTagged(unsigned int /*uGuid*/) { return false; }
    // False without a player record that owns focus information.
    virtual bool GetNumOfRevealedInfo(unsigned int /*uGuid*/, unsigned int& /*ruLines*/) { return false; }
};
