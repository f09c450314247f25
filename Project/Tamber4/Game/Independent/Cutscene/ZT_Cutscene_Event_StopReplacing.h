#pragma once
// ZT_Cutscene_Event_StopReplacing (kind 1000): i32 record version; version 0
// carries the engine's common event record and the show flag (bool); other
// versions carry nothing more.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

class ZT_Cutscene_Event_StopReplacing : public Tolva_Cutscene_Event
{
public:
    ZT_Cutscene_Event_StopReplacing();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene) override;
    // The engine's trigger, then the actor's replaced entity is hidden while
    // the show flag is clear, else shown.
    void Trigger(Tolva_Cutscene* pxCutscene) override;

    bool m_bShow = true;
};
