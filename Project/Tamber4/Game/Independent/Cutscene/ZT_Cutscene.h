#pragma once
// ZT_Cutscene: the game's cutscene, made for every cutscene the archives
// carry (Tolva_Cutscene::Project_AllocateCutscene). Its record is the
// engine's, then from cutscene chunk version 22 a u32 game version word and,
// when that word is 23, the final campaign cutscene flag (a bool).
//
// The game's allocation hooks (ZT_Cutscene_Hooks.cpp) make every cutscene a
// ZT_Cutscene, and event kinds 1000 to 1003 the game's (ZT_Cutscene_Event_...).
//
// Playing (the cutscene system calls Initialise, Update and Finish): the
// survival characters wear the players' skins and helmets, the sound track
// pauses with the game, the final campaign cutscene tells the co-op clients
// the host is in it, actors the cutscene deactivated come back, and one
// mission reports its target kills.
//
// Threads: loading on the main thread or the thread that loads archives;
// playing on the main thread.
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

    void Initialise(bool bArg) override;
    void Update(float fDeltaTime) override;
    void Finish() override;

    static constexpr unsigned int kuNumSurvivalCharacters = 4;
    // The survival actors' names in character order (the third ends in a blank).
    static char const* const s_aszSurvivalCharacterNames[kuNumSurvivalCharacters];

    bool m_bFinalCampaignCutscene = false;
    // By survival character: first skin, second skin, helmet skin (0: none).
    unsigned int m_auFirstSkins[kuNumSurvivalCharacters] = {};
    unsigned int m_auSecondSkins[kuNumSurvivalCharacters] = {};
    unsigned int m_auHelmetSkins[kuNumSurvivalCharacters] = {};
    bool m_bSoundTrackPaused = false;
    bool m_bStreaming = false;

    // Set by the level-play states while a level's first texture streaming
    // runs (a cutscene starting then waits for it).
    static inline bool s_bDoingInitialTextureStreamingLoad = false;

private:
    // Initialise's steps.
    void DressSurvivalCharacters(bool bControlsCamera);
    unsigned int DressFromLobby();
    void DressFromLobbySlot(unsigned int uSlot);
    unsigned int DressFromPlayer();
    void DressFromOwnActors(unsigned int uFilled);
    void StartFinalCampaignCutscene();
    // Finish's steps.
    void ReactivateServerActors();
    void ReportTargetKill() const;
};
