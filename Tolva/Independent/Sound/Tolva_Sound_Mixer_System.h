#pragma once
// Tolva_Sound_Mixer_System: the sound mixer and its queue of presets. Until
// the mixer is built here, its entry points pass their calls to an installed
// placeholder (tests install a recording one); without one they do nothing.
//
// Threads: main thread only; install the placeholder before anything queues.
class Tolva_Sound_Mixer_System
{
public:
    class Placeholder
    {
    public:
        virtual ~Placeholder() = default;
        virtual void QueuePreset(unsigned int uPresetHash, float fFadeTime, float fDuration) = 0;
        virtual void UnqueuePreset(unsigned int uPresetHash, float fFadeTime) = 0;
    };

    // Queues the preset; a negative fade time means the preset's own, a
    // duration of 0 or less the preset's own.
    static void QueuePreset(unsigned int uPresetHash, float fFadeTime, float fDuration)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->QueuePreset(uPresetHash, fFadeTime, fDuration);
    }
    // Removes the preset from the queue with that fade time.
    static void UnqueuePreset(unsigned int uPresetHash, float fFadeTime)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->UnqueuePreset(uPresetHash, fFadeTime);
    }

    static Placeholder* s_pxPlaceholder;
};
