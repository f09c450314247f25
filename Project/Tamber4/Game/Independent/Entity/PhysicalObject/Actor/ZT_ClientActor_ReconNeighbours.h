#pragma once
// ZT_ClientActor_ReconNeighbours: what the actor's analytics record asks of
// the systems around it: the HUD's empty-lung flag (the HUD gauges' by
// default), the tag list and the focus-information handler's revealed lines
// (the tags' list and the live tagging system's handler,
// ZT_Tagging_ActorAnswers.cpp); tests install a fake (Set) for its lifetime.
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
    // Whether a tag for the guid is in the tags' list.
    virtual bool IsTagged(unsigned int uGuid);
    // False without a player record that owns focus information.
    virtual bool GetNumOfRevealedInfo(unsigned int uGuid, unsigned int& ruLines);
};
