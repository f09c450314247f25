#pragma once
// ZT_DLC_System: downloadable content, archives in "DLCData\" loaded in two
// passes (the headers, then the assets). Placeholder until it is built: the
// start-up loads the headers, blocking, before the front end, and there are
// none yet.
//
// Threads: main thread only.
class ZT_DLC_System
{
public:
    static void LoadDLCHeadersBlocking() {}
};
