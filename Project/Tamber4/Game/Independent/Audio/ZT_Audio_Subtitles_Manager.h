#pragma once
// ZT_Audio_Subtitles_Manager: chooses, once a frame, the one subtitle the
// HUD shows among the dialogue system's active subtitle instances, by line
// type, the profile's subtitle switches, the speaker's distance and whether
// the speaker is on screen, and publishes it through "ZT.HUD.ShowSubtitles"
// and "ZT.HUD.SubtitlesPopFn", which the HUD menu binds to.
//
// Types (from the line's template hash): 1, 2 never shown; 3 barks (with
// dialogue subtitles and the difficulty's subtitled barks, outside
// cutscenes); 4-6 dialogue (with dialogue subtitles, outside cutscenes); 7
// cutscene lines (with subtitles, or in a language other than 0 and 6).
// Range: 200 for type 5, else 200 in binoculars and 75 outside. A type-7
// line wins at once; a higher type wins; between others the score decides
// (100 for less than half the other's distance, 10 on screen, 1 nearer). A
// bark shown stays at least 0.2 s while it plays.
//
// Threads: main thread only.
class ZT_Audio_Subtitles_Manager
{
public:
    static constexpr unsigned int kuTextCapacity = 256;
    static constexpr float kfHoldTime = 0.2f;  // seconds

    enum SUBTITLE_TYPE : unsigned int
    {
        SUBTITLE_TYPE_NONE = 0,
        SUBTITLE_TYPE_1 = 1,
        SUBTITLE_TYPE_2 = 2,
        SUBTITLE_TYPE_BARK = 3,
        SUBTITLE_TYPE_4 = 4,
        SUBTITLE_TYPE_STORY = 5,
        SUBTITLE_TYPE_6 = 6,
        SUBTITLE_TYPE_CUTSCENE = 7,
    };

    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static void Update();
    // No choice, no text, nothing shown (the game core's shut-down).
    static void Reset();

    static SUBTITLE_TYPE FindSubtitleTypeFromTemplate(unsigned int uTemplateHash);
    static bool DetermineVisibility(SUBTITLE_TYPE eType);
    // Remaining time above 0.2 s or above 80 % of the duration.
    static bool HasEnoughTimeRemaining(float fRemaining, float fDuration);
    static bool HasSwitchedRecently();

    static int GetPreviousBestSubtitleHandle() { return s_iPreviousBestSubtitleHandle; }
    static bool IsShowingSubtitles() { return s_bShowSubtitles; }
    static wchar_t const* GetSubtitleText() { return g_aswzSubtitles; }
    // Tests only: the state of a fresh process (Reset keeps the bark hold's clock).
    static void Test_Reset()
    {
        Reset();
        s_fTimeLastSubtitleActivated = 0.0f;
    }

private:
    struct SubtitleData;
    static bool ConsoleCmd_SubtitlesPopFn(unsigned int uValue, bool bNoArgument, bool bHelp);
    static bool TakeCandidate(SubtitleData const& rxCandidate, SubtitleData& rxBest, bool& rbHaveBest);
    static int HoldBark(int iBestHandle);
    static void Publish(int iBestHandle, bool bHaveBest);

    static inline int s_iPreviousBestSubtitleHandle = -1;
    static inline float s_fTimeLastSubtitleActivated = 0.0f;
    static inline bool s_bShowSubtitles = false;
    static inline wchar_t g_aswzSubtitles[kuTextCapacity] = {};
};
