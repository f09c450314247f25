#pragma once
// Texture animations: scrolling and flip-book offsets of a material's
// texture coordinates over time, with material flags that each frame sets
// and clears (to hide a surface or put out its self-illumination).
//
//   Tolva_TextureAnimation         one animation: its sequences and a global
//                                  controller (objects without their own
//                                  controller follow it).
//   Tolva_TextureAnimationSequence frames in increasing start order (a start
//                                  is a fraction of the duration); flags: bit
//                                  0 loop, bit 1 interpolate between frames,
//                                  bit 2 random offset within the frame's, bit
//                                  3 ping-pong (forward then back: one cycle is
//                                  twice the duration).
//   Tolva_TextureAnimation_Handler the animations by name hash (1024
//                                  buckets, filed under resource banks), the
//                                  state queries and the once-a-frame clock of
//                                  the global controllers.
//   Tolva_TextureAnimation_System  the static front: holds the handler, its
//                                  life cycle and network message 193, which
//                                  sets a global controller's sequence and
//                                  speed.
//
// A state query evaluates where a controller stands: the frame is the highest
// one whose start is at or below time / duration. Results are cached per
// thread for one frame, animation and controller, so a material asking for
// offset, flags and self-illumination evaluates once; random offsets come
// from a draw made from the frame number, the animation and the controller's
// state, so every thread sees the same offset in a frame.
//
// Threads: filled by the thread that loads archives and read by the main
// thread between loads; queries may run on render threads once loading is
// done (the cache is per thread); Update and the message on the main thread.
#include "Tolva/Independent/Animation/Tolva_TextureAnimationController.h"

#include <vector>

class Tolva_Message;

struct Tolva_TextureAnimationFrame
{
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fStart = 0.0f; // fraction of the sequence's duration
    unsigned int m_uSetFlags = 0;
    unsigned int m_uClearFlags = 0;
};

struct Tolva_TextureAnimationSequence
{
    enum Flags : unsigned int
    {
        FLAG_LOOP = 1,
        FLAG_INTERPOLATE = 2,
        FLAG_RANDOM_OFFSET = 4,
        FLAG_PING_PONG = 8,
    };
    float m_fDuration = 0.0f;
    unsigned int m_uFlags = FLAG_LOOP;
    std::vector<Tolva_TextureAnimationFrame> m_xFrames;
};

struct Tolva_TextureAnimationOutput
{
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};

struct Tolva_TextureAnimationCompleteOutput : Tolva_TextureAnimationOutput
{
    unsigned int m_uSetFlags = 0;
    unsigned int m_uClearFlags = 0;
};

struct Tolva_TextureAnimation
{
    unsigned int m_uHash = 0;
    std::vector<Tolva_TextureAnimationSequence> m_xSequences;
    Tolva_TextureAnimationController m_xGlobalController;

    // Where the controller (the global one when null) stands. False for a
    // sequence index out of range or a sequence without frames. Changes
    // nothing (render threads evaluate at the same time).
    bool GetAnimationState(Tolva_TextureAnimationController const* pxController,
                           Tolva_TextureAnimationCompleteOutput& rxOut) const;
    // Advances the global controller and keeps its time within the cycle.
    void UpdateGlobalControllerTimer(float fGameTimeStep);
};

// The owner of every texture animation and the state queries.
class Tolva_TextureAnimation_Handler
{
public:
    // For a name already loaded: false, with the animation that has it.
    // Otherwise a new animation in the current resource bank (null when
    // memory runs out), and true.
    static bool NewAnimation(char const* szName, Tolva_TextureAnimation*& rpxAnimation);
    // The same by name hash; null when one exists already.
    static Tolva_TextureAnimation* NewAnimation(unsigned int uHash);
    static Tolva_TextureAnimation* GetAnimationByHash(unsigned int uHash);
    static unsigned int GetNumberOfAnimations();
    static void RemoveAllAnimations();

    // Once a frame: every global controller's time += its speed x the frame's game time.
    static void Update();
    // Applies a message-193 payload (8 bytes); nothing for an unknown animation.
    static void Update(void const* pPayload, unsigned int uSize);

    // The queries; the controller may be null (the global one). False for
    // hash 0, an unknown animation or a sequence that does not exist.
    static bool GetAnimationState(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                  Tolva_TextureAnimationOutput& rxOut);
    // (flags | set) & ~clear while the state exists, else the flags as given.
    static unsigned int GetMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                         unsigned int uFlags);
    static bool GetChangedMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                        unsigned int* puSet, unsigned int* puClear);
    // The evaluation behind the three queries, through this thread's cache.
    static bool UpdateCachedAnimationState(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                           Tolva_TextureAnimationCompleteOutput& rxOut);
    static void ResetAnimationControllers();
};

class Tolva_TextureAnimation_System
{
public:
    // The names the older callers use.
    using Frame = Tolva_TextureAnimationFrame;
    using Sequence = Tolva_TextureAnimationSequence;
    using Animation = Tolva_TextureAnimation;

    static constexpr unsigned short kuMessageID = 193;
    static constexpr unsigned int kuMessageSize = 8;

    static Tolva_TextureAnimation_Handler s_xHandler;

    static void Initialise();
    // Empties the store.
    static void Reset();
    static void Shutdown() { Reset(); }
    // Message 193 goes to the handler; others are ignored.
    static void HandleMessage(Tolva_Message const* pxMessage);
    // The payload of message 193. Speeds outside +-327.67 and sequences past
    // 255 do not fit: they are clamped, with a console line.
    static void MakeMessagePayload(unsigned int uHash, unsigned int uSequence, float fSpeed, unsigned char aucOut[8]);

    // The handler's operations, for the callers that use the front.
    static Animation* NewAnimation(unsigned int uHash) { return s_xHandler.NewAnimation(uHash); }
    static Animation* FindAnimation(unsigned int uHash) { return s_xHandler.GetAnimationByHash(uHash); }
    static Animation* GetAnimationByHash(unsigned int uHash) { return s_xHandler.GetAnimationByHash(uHash); }
    static unsigned int GetNumberOfAnimations() { return s_xHandler.GetNumberOfAnimations(); }
    static void Update() { s_xHandler.Update(); }
    static void Update(void const* pPayload, unsigned int uSize) { s_xHandler.Update(pPayload, uSize); }
    static bool GetAnimationState(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                  Tolva_TextureAnimationOutput& rxOut)
    {
        return s_xHandler.GetAnimationState(uHash, pxController, rxOut);
    }
    static unsigned int GetMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                         unsigned int uFlags)
    {
        return s_xHandler.GetMaterialFlags(uHash, pxController, uFlags);
    }
    static bool GetChangedMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                        unsigned int* puSet, unsigned int* puClear)
    {
        return s_xHandler.GetChangedMaterialFlags(uHash, pxController, puSet, puClear);
    }
    static void ResetAnimationControllers() { s_xHandler.ResetAnimationControllers(); }
};
