#pragma once
// Tolva_Cutscene_Presentation: what playing cutscenes asks of the systems
// that show and sound them: the bar quads and the display flush, the
// subtitle line, the full-screen effect a cutscene event set and the sound
// track's streaming voice.
// Installable (Install; null puts the default back).
//
// The default draws the bars through the render front end's overlay quad and
// the subtitle through the font system (the "Cutscene" text page's line);
// the full-screen effect's template is drawn inside its own viewport (the
// device takes no viewport: every pass covers the screen); the sound track
// is a streaming voice of the audio system on the cutscene mixer channel
// (else the default channel), and the triangle count is the renderer's.
//
// Threads: main thread only; install only while nothing plays.

class Tolva_FSFX_Template;

class Tolva_Cutscene_Presentation
{
public:
    virtual ~Tolva_Cutscene_Presentation() = default;

    // Rectangles in pixels: x, y, width, height.
    virtual void DrawBar(unsigned int uColour, float fX, float fY, float fWidth, float fHeight);
    virtual void FlushDisplay();
    // The subtitle box in screen fractions (left, top, right, bottom), its
    // colour (alpha in the top byte) and the text.
    virtual void PrintSubtitle(float fLeft, float fTop, float fRight, float fBottom, unsigned int uColour, int iFont,
                               wchar_t const* wszText);
    // The localised text of a subtitle (the "Cutscene" text page), or null.
    virtual wchar_t const* GetSubtitleText(unsigned int uTextId) const;
    // The cutscene's full-screen effect: the template drawn at the
    // intensity inside its own viewport (the full-screen effect system's
    // per-kind counters passed through), then the whole screen again.
    virtual void RenderFSFX(Tolva_FSFX_Template const& rxTemplate, float fIntensity, int* piCounts, int const* piFirst,
                            int const* piLimits);

    // Triangles the renderer drew this frame, for profiling
    // (Tolva_Render's per-frame count).
    virtual unsigned int GetTrianglesRendered() const;

    // Sound-track voices: the handle's 32-bit value, -1 for none. Creating
    // stops the lowest-priority sound event when no voice is free; the voice
    // is not started, its pitch follows the game's time scale unless the
    // channel ignores game speed, and its master-effect mix is the
    // channel's. A handle whose voice is gone answers false and is ignored.
    virtual int CreateSoundTrackVoice(unsigned int uNameHash, float fStartOffset);
    virtual bool IsVoiceValid(int iVoice) const;
    virtual bool IsVoicePlaying(int iVoice) const;
    virtual bool IsVoicePreparing(int iVoice) const;
    virtual void StartVoice(int iVoice);
    virtual void SetVoicePaused(int iVoice, bool bPaused);
    virtual void SetVoiceVolume(int iVoice, float fVolume);
    virtual void DestroyVoice(int iVoice);
    // Blocks while the voice prepares, for at most fSeconds of real time,
    // updating the audio streams and yielding the thread meanwhile.
    virtual void WaitWhileVoicePreparing(int iVoice, float fSeconds);

    static Tolva_Cutscene_Presentation& Get();
    static void Install(Tolva_Cutscene_Presentation* pxPresentation);
};
