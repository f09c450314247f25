#pragma once
// ZT_Cutscene_Event_DetachFromXRay (kind 1003): u32 record version; version 0
// carries the game's base event record.
//
// Threads: main thread, or the thread that loads archives.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"

class ZT_Cutscene_Event_DetachFromXRay : public ZT_Cutscene_Event
{
public:
    ZT_Cutscene_Event_DetachFromXRay();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene) override;
    // Takes the actor out of the x-ray it is attached to (nothing when none).
    void Trigger(Tolva_Cutscene* pxCutscene) override;
    void Finish() override {}
};
