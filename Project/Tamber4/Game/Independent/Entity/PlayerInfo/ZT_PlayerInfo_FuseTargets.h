#pragma once
// ZT_PlayerInfo_FuseTargets: what a placed explosive's target is doing, for
// the fuses of the server player info. By default a game server container
// answers by its state: "Ghost" is a ghost; "DESTROYED", 0x4D48E03D once a
// hit has broken a part, or a machine whose outputs at the container's
// health name "DESTROYED" is destroyed; anything else stands. A server
// vehicle answers by its satchel weak spot's state: "Ghost" is a ghost, a
// destroyed state destroyed. Any other or missing target counts as
// destroyed. Tests install s_pfnClassify.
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
