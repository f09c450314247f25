#pragma once
// ZT_Cutscene: the game's cutscene, made for every cutscene the archives
// carry (Tolva_Cutscene::Project_AllocateCutscene). Its record is the
// engine's, then from cutscene chunk version 22 a u32 game version word and,
// when that word is 23, the final campaign cutscene flag (a bool).
//
// The game's allocation hooks (ZT_Cutscene_Hooks.cpp) make every cutscene a
// ZT_Cutscene, and event kinds 1000 to 1003 the game's (ZT_Cutscene_Event_...).
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

class ZT_Cutscene : public Tolva_Cutscene
{
public:
    static constexpr int kiGameRecordVersion = 22;
    static constexpr unsigned int kuFinalFlagVersion = 23;

    using Tolva_Cutscene::Tolva_Cutscene;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion) override;
    // The engine's record, then game version 23 and the flag.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) override;

    bool m_bFinalCampaignCutscene = false;

    // Set by the level-play states while a level's first texture streaming
    // runs (a cutscene starting then waits for it).
    static inline bool s_bDoingInitialTextureStreamingLoad = false;
};
