#pragma once
// Tolva_TextureAnimation_System: texture animations (scrolling and flip-book
// offsets of a material's texture), kept by name hash. Plain data; the
// material system reads the frames.
//
// A sequence repeats with flag bit 0 or bit 3 (bit 3 plays it forward and back
// over twice its duration), blends offsets between frames with bit 1 and picks
// random offsets within a frame's with bit 2. While a frame shows, a material
// flags query answers (flags | set) & ~clear.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include <vector>

class Tolva_Message;

class Tolva_TextureAnimation_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    struct Frame
    {
        float m_fU = 0.0f;
        float m_fV = 0.0f;
        float m_fStart = 0.0f; // fraction of the sequence's duration
        unsigned int m_uSetFlags = 0;
        unsigned int m_uClearFlags = 0;
    };
    struct Sequence
    {
        float m_fDuration = 0.0f;
        unsigned int m_uFlags = 0;
        std::vector<Frame> m_xFrames;
    };
    struct Animation
    {
        unsigned int m_uHash = 0;
        std::vector<Sequence> m_xSequences;
    };

    static void Initialise();
    static void Reset();
    static void Shutdown() { Reset(); }

    // A new, empty animation under the hash; null when one exists already.
    static Animation* NewAnimation(unsigned int uHash);
    // Removes an animation (a reader that failed half-way drops its own).
    static void DeleteAnimation(unsigned int uHash);
    static Animation const* FindAnimation(unsigned int uHash);
    // The flags a material using the animation answers at sequence uSequence, frame uFrame.
    static unsigned int GetMaterialFlags(unsigned int uHash, unsigned int uSequence, unsigned int uFrame, unsigned int uFlags);

private:
    static std::vector<Animation> s_xAnimations;
};
