#pragma once
// ZT_Cutscene_Event_AttachToXRay (kind 1002): u32 record version; version 0
// carries the game's base event record and the target actor's name, found
// among the cutscene's actors read so far.
//
// Threads: main thread, or the thread that loads archives.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"

class ZT_Cutscene_Event_AttachToXRay : public ZT_Cutscene_Event
{
public:
    ZT_Cutscene_Event_AttachToXRay();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene) override;
    // Appends the actor's animation to the target's x-ray list and links the
    // actor to the target; Finish takes it out again.
    void Trigger(Tolva_Cutscene* pxCutscene) override;
    void Finish() override;

    Tolva_String m_xTargetName;
    Tolva_Cutscene_Actor* m_pxTarget = nullptr;
};
