#pragma once
// ZT_PlayerInfo_FuseTargets: what a placed explosive's target is doing, for
// the fuses of the server player info. Placeholder until the game's server
// containers and vehicles answer their container state: by default a
// missing target, or one that is not a container, counts as destroyed and a
// container as standing; tests and the built systems install s_pfnClassify.
//
// Threads: main thread.
class ZT_PlayerInfo_FuseTargets
{
public:
    enum State
    {
        STATE_STANDING,
        STATE_DESTROYED,
        STATE_GHOST,   // the timer goes without any message
    };
    using Classifier = State (*)(unsigned int uTargetGuid);
    static inline Classifier s_pfnClassify = nullptr;

    static State Classify(unsigned int uTargetGuid);
};
