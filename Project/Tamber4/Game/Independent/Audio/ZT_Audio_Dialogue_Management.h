#pragma once
// ZT_Audio_Dialogue_Management: installs the game's kind of active dialogue
// line on the engine's dialogue system at late initialisation.
// ZT_Dialogue_ActiveLine: while the player looks through binoculars at a
// rendered speaker, the line's sound is drawn towards the listener, so that
// a distant conversation becomes audible; its enhancement factor rises and
// falls by 2 a second (half a second for a full fade).
// ZT_Sound: the game's sound life cycle, forwarded to its platform half
// (nothing on this platform).
//
//   ZT_Audio_Dialogue_Management::Initialise();   // the game core's late initialisation
//   Tolva_Dialogue_ActiveLine* pxLine = Tolva_Dialogue_System::AllocateNewActiveLine(true);
//   // ...a ZT_Dialogue_ActiveLine
//
// Speakers, the local player and the listener come through
// ZT_Audio_Neighbours.
//
// Threads: main thread only.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"

class ZT_Dialogue_ActiveLine : public Tolva_Dialogue_ActiveLine
{
public:
    static constexpr unsigned int kuRenderedFrames = 5;
    static constexpr float kfFadeRate = 2.0f;  // factor per second

    explicit ZT_Dialogue_ActiveLine(int iHandle);
    void Update() override;
    bool GetSoundPosition(Tolva_Vector_3& rxPosition) const override;

    // The player is in binoculars and the speaker a live actor rendered
    // within the last 5 frames.
    bool ShouldPlayEnhanced() const;
    // How far the sound moves to the listener: 1 with the speaker's chest
    // near the screen centre (d^2 < 0.01), 1 - d^2 out to 0.25, then 0.
    float CalculateLerpFactor() const;
    float GetEnhancementFactor() const { return m_fEnhancementFactor; }

private:
    float m_fEnhancementFactor = 0.0f;  // [Limits: 0 to 1]
};

class ZT_Audio_Dialogue_Management
{
public:
    static void Initialise();
    static Tolva_Dialogue_ActiveLine* CreateActiveDialogueLine(int iHandle);
};

class ZT_Sound
{
public:
    static void Initialise() { Platform_Initialise(); }
    static void Update() { Platform_Update(); }
    static void Shutdown() { Platform_Shutdown(); }

    static void Platform_Initialise() {}
    static void Platform_Update() {}
    static void Platform_Shutdown() {}
};
