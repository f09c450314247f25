#pragma once
// Tolva_Animation_SoundInstance: one sound an animation plays for its clips'
// triggers (a sound event, a dialogue line or a looped parametric event),
// linked into its animation's list. Taken from and returned to the animation
// system's pool (Tolva_Animation_System::AllocateSoundInstance).
//
// Threads: serviced on the main thread after the animation update.
class Tolva_ParametricSoundInstance;
struct Tolva_Hierarchy_Anim_Sound;

struct Tolva_Animation_SoundInstance
{
    enum Kind : unsigned int
    {
        KIND_NONE = 0,
        KIND_SOUND_EVENT = 1,
        KIND_DIALOGUE = 2,
        KIND_PARAMETRIC = 3,
    };
    enum Flags : unsigned char
    {
        FLAG_TOUCHED = 1u << 0,      // serviced this frame
        FLAG_LOOPED = 1u << 1,
        FLAG_TRIGGER_BIT_0 = 1u << 2, // the trigger's bit 0
        FLAG_TRIGGER_BIT_3 = 1u << 3, // the trigger's bit 3
        FLAG_START_FAILED = 1u << 4,  // no new start until the sound is stopped
        FLAGS_CLEARED_ON_ALLOCATION = 0x1F,
    };

    // Stops what plays: a sound event fades out by the default fade and is
    // released at once. Dialogue lines and parametric events have no
    // per-instance stop in the audio code yet; their handles are kept. The
    // start-failed flag is cleared either way, so the next trigger tries again.
    void StopSound();
    // Hands a sound event's handle back (the handle is then -1).
    void FinishedWithHandle();

    // The parameter of a parametric sound for a clip time: where the time
    // sits in the trigger's range, in [0, 1]; 0 for a range without length.
    static float CalculatePSAParameter(Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fClipTime);

    unsigned int m_uKind;
    int m_iHandle;
    Tolva_ParametricSoundInstance* m_pxParametric;
    float m_fParameter;
    int m_iAnimSoundID;
    unsigned int m_uEventHash;
    unsigned int m_uClipHash;
    unsigned int m_uMarkerHash;
    unsigned char m_ucFlags;
    Tolva_Animation_SoundInstance* m_pxNext;
};
