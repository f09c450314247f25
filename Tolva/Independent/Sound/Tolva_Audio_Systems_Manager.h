#pragma once
// Tolva_Audio_Systems_Manager: owns the sound systems' life cycle. It brings
// them up, resets and takes them down in a fixed order, and runs the frame's
// audio update as one task on the worker pool:
//
//   frame step (early)   Update()          submits the task (default flags)
//   ... the rest of the frame on the main thread ...
//   frame step (late)    WaitForUpdate()   waits for it
//
// An update-flag word picks the optional sub-updates (kuUpdate* bits); the
// listeners, the audio system and HDR always run. A reset-flag word with its
// own bits (kuReset*) picks the sub-resets. At most one update is in flight:
// every Update first waits for the previous one.
//
// Every sub-step goes through the installable Neighbours object (SetNeighbours)
// by its qualified name; by default the built systems are called and the
// unbuilt ones (the dialogue and music updates, the chat's pre-reset) do
// nothing.
//
// Initialise seeds the sound systems' own generator (Tolva_Sound_Random)
// from the shared one; no sound draw touches the shared generator after.
//
// Threads: the life cycle, Update, WaitForUpdate and the setters on the main
// thread; UpdateInternal on the worker that runs the task (or the caller of a
// synchronous update); IsUpdating from anywhere.
#include <atomic>

class Tolva_Audio_Systems_Manager
{
public:
    // Update-flag bits.
    static constexpr unsigned kuUpdateSoundEvents = 0x1;
    static constexpr unsigned kuUpdateDialogue = 0x2;
    static constexpr unsigned kuUpdatePhonons = 0x4;
    static constexpr unsigned kuUpdateDynamicMusic = 0x8;
    static constexpr unsigned kuUpdateOcclusion = 0x40;
    static constexpr unsigned kuUpdateMixer = 0x80;
    static constexpr unsigned kuUpdateArchitecture = 0x100;
    static constexpr unsigned kuUpdateReverb = 0x200;
    static constexpr unsigned kuUpdateAutomation = 0x400;
    // Reset-flag bits.
    static constexpr unsigned kuResetAudio = 0x1; // HDR, then the audio system
    static constexpr unsigned kuResetSoundEvents = 0x2;
    static constexpr unsigned kuResetDialogue = 0x4;
    static constexpr unsigned kuResetPhonons = 0x8;
    static constexpr unsigned kuResetDynamicMusic = 0x10;
    static constexpr unsigned kuResetMixer = 0x20;
    static constexpr unsigned kuResetArchitecture = 0x40;
    static constexpr unsigned kuResetReverb = 0x80;
    static constexpr unsigned kuResetAutomation = 0x100;

    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        // One sub-step, by its qualified name; pfnBuilt is the built system's
        // entry point (null for an unbuilt one). By default calls it.
        virtual void Run(char const* szStep, void (*pfnBuilt)())
        {
            (void)szStep;
            if (pfnBuilt)
                pfnBuilt();
        }
        // The occlusion switch of this update (flag 0x40); by default the
        // audio system's switch is still to be built: nothing.
        virtual void SetOcclusionUpdates(bool bOn);
    };
    // Null puts the default back. Main thread, outside an update.
    static void SetNeighbours(Neighbours* pxNeighbours);

    static void Initialise();
    static bool IsInitialised() { return s_bIsInitialised; }
    static void Reset() { Reset(s_uResetFlags); }
    static void Reset(unsigned uFlags);
    static void Shutdown();

    // Waits for the previous update, then submits the task with the default
    // flags; returns at once.
    static void Update();
    // Waits for the previous update; then submits the task (bAsTask) or runs
    // the update on the calling thread before returning.
    static void Update(unsigned uFlags, bool bAsTask);
    // Waits (helping with task work) for the submitted update.
    static void WaitForUpdate();
    // The update's body (the task's function).
    static void UpdateInternal();

    static bool IsUpdating() { return s_bIsUpdating.load(std::memory_order_acquire); }
    static unsigned GetCurrentUpdateFlags() { return s_uCurrentUpdateFlags; }
    static void SetCurrentUpdateFlags(unsigned uFlags) { s_uCurrentUpdateFlags = uFlags; }
    static void SetDefaultUpdateFlags(unsigned uFlags) { s_uUpdateFlags = uFlags; }
    static void SetDefaultResetFlags(unsigned uFlags) { s_uResetFlags = uFlags; }

private:
    static inline bool s_bIsInitialised = false;
    // Written by the thread running the update, read by others (the
    // sound events refuse to start while it is set).
    static inline std::atomic<bool> s_bIsUpdating{false};
    static inline unsigned s_uUpdateFlags = 0xFFFF;
    static inline unsigned s_uResetFlags = 0xFFFF;
    static inline unsigned s_uCurrentUpdateFlags = 0xFFFF;
};
