#pragma once
// Tolva_Animation_Sounds: how an animated instance turns the sound triggers
// its playing clips cross into sounds. One-shot triggers start sound events
// (each event at most once per sound pass and instance; the four-entry
// played table remembers them), range triggers keep looped sound events and
// parametric sounds alive while they are reported, and records with a
// dialogue hash queue dialogue lines. What must live on is kept in the
// instance's list of Tolva_Animation_SoundInstance records from the
// animation system's pool; the sound pass, once a frame on the main thread,
// starts, moves and stops them.
//
//   Tolva_Animation_Sounds::BeginSoundPass(xAnimation);
//   ... the playing controllers report: PlaySound / PlayLoopedSound ...
//   Tolva_Animation_Sounds::EndSoundPass(xAnimation);
//
// Dialogue lines and parametric sounds go through Tolva_Animation_Sounds::
// Services, whose default plays nothing (the dialogue and parametric-sound
// players are not part of the engine yet); tests install recording ones.
//
// Threads: main thread only (after the worker update).
class Tolva_Animation;
class Tolva_Hierarchy_Anim;
class Tolva_ParametricSoundInstance;
class Tolva_Vector_3;
struct Tolva_Animation_SoundInstance;
struct Tolva_Hierarchy_Anim_Sound;
struct Tolva_Hierarchy_Sound;

class Tolva_Animation_Sounds
{
public:
    static constexpr unsigned int kuPlayedTableSize = 4;

    class Services
    {
    public:
        virtual ~Services() = default;
        // A dialogue event at the position for the speaker; -1 when it is
        // unknown or does not start.
        virtual int PlayDialogue(unsigned int uDialogueHash, Tolva_Vector_3 const& rxPosition, unsigned int uSpeakerGuid);
        virtual bool IsDialoguePlaying(int iHandle);
        virtual void SetDialoguePosition(int iHandle, Tolva_Vector_3 const& rxPosition);
        // Null when the event cannot be made.
        virtual Tolva_ParametricSoundInstance* CreateParametric(unsigned int uEventHash);
        virtual void UpdateParametric(Tolva_ParametricSoundInstance* pxInstance, Tolva_Vector_3 const& rxPosition, float fParameter);
    };
    static Services* s_pxServices;
    // Whether an owner plays the alternative events of its records (null:
    // never).
    static bool (*s_pfnAltSoundCallback)(unsigned int uOwnerGuid);
    static unsigned int s_auSoundEventsPlayedThisFrame[kuPlayedTableSize];

    // The record of a sound id from skin slots 0 to 5 (the first that has
    // it), then from the clip's own table.
    static Tolva_Hierarchy_Sound const* GetSoundProperties(Tolva_Animation const& rxAnimation, int iAnimSoundID,
                                                           Tolva_Hierarchy_Anim const* pxClip);
    // The record's event, or its alternative one when it has one and the
    // callback asks for it for the owner; 0 for none.
    static unsigned int GetSoundEventToUse(Tolva_Hierarchy_Sound const* pxRecord, unsigned int uOwnerGuid);

    static void PlaySound(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                          Tolva_Vector_3 const& rxPosition, unsigned int uTriggerFlags);
    static void PlayLoopedSound(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fClipTime);
    static void PlayDialogue(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                             unsigned int uDialogueHash, unsigned int uTriggerFlags);

    // Clears the played table and every instance's touched mark.
    static void BeginSoundPass(Tolva_Animation& rxAnimation);
    // Starts, moves, keeps or removes each kept sound.
    static void EndSoundPass(Tolva_Animation& rxAnimation);
    // Removes every looped sound.
    static void StopLoopedSounds(Tolva_Animation& rxAnimation);
    // Empties the list: looped and clip-bound sounds stop, plain one-shots
    // only hand their handles back and play to their end.
    static void ReleaseAllSounds(Tolva_Animation& rxAnimation);

private:
    // Unlinks, stops and returns the instance to the pool; answers the next.
    static Tolva_Animation_SoundInstance* Remove(Tolva_Animation& rxAnimation, Tolva_Animation_SoundInstance* pxPrevious,
                                                 Tolva_Animation_SoundInstance* pxInstance, bool bStop);
    static void Link(Tolva_Animation& rxAnimation, Tolva_Animation_SoundInstance* pxInstance);
    static Tolva_Animation_SoundInstance* FindByID(Tolva_Animation const& rxAnimation, int iAnimSoundID);
};
