/*
 * Turns the sound triggers of an animation's clips into playing sounds. The trigger calls look up
 * a record by sound id, then either start a one-shot event at once or link an instance into the
 * animation's list. A pass runs per animation in a fixed order: begin clears the touched marks and
 * the table of played events, the triggers mark or add instances, and end starts, moves, stops or
 * removes what is linked. Sound events go to the sound event system, while dialogue and parametric
 * sounds go through a replaceable services object.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Sounds.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_SoundInstance.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace Tolva_Animation_Sounds_Local
{
namespace
{
// Default target of s_pxServices, so calls through that pointer need no null check. Its answers
// read as failed starts.
Tolva_Animation_Sounds::Services g_xNoServices;

using Instance = Tolva_Animation_SoundInstance;

// Trigger bits 0 and 3 as the instance keeps them.
unsigned char KeptTriggerBits(unsigned int uTriggerFlags)
{
    // The bits move because the lowest two instance flags are touched and looped: trigger flags 9
    // (bits 0 and 3) become 4 | 8 = 12, and trigger flags 2 become 0.
    return static_cast<unsigned char>(((uTriggerFlags & 1u) ? static_cast<unsigned int>(Instance::FLAG_TRIGGER_BIT_0) : 0u) |
                                      ((uTriggerFlags & 8u) ? static_cast<unsigned int>(Instance::FLAG_TRIGGER_BIT_3) : 0u));
}

// State handed through the traversal's void pointer, as the callback is a lambda without captures.
struct ClipSearch
{
    unsigned int uClipHash;
    bool bFound;
};

bool IsClipPlaying(Tolva_Animation& rxAnimation, unsigned int uClipHash)
{
    Tolva_AnimationController_Group const* pxRoot = rxAnimation.GetControllerData().GetRootGroup();
    // An inactive root group counts as playing nothing, whatever the controllers under it say.
    if (!pxRoot || !pxRoot->IsActive())
        return false;
    ClipSearch xSearch{uClipHash, false};
    rxAnimation.GetControllerData().TraverseControllerAnimations(
        [](unsigned int, Tolva_AnimationController_Animation* pxController, void* pv) {
            auto* pxSearch = static_cast<ClipSearch*>(pv);
            if (pxController->IsActive() && pxController->GetState() == Tolva_AnimationController_Animation::STATE_PLAYING &&
                pxController->GetClipHash() == pxSearch->uClipHash)
                pxSearch->bFound = true;
            // False as soon as a match is found, so the traversal can end there.
            return !pxSearch->bFound;
        },
        &xSearch);
    return xSearch.bFound;
}
} // namespace
} // namespace Tolva_Animation_Sounds_Local

// Dereferenced unchecked in EndSoundPass, so a replacement must not be null and must outlive its
// use here.
Tolva_Animation_Sounds::Services* Tolva_Animation_Sounds::s_pxServices = &Tolva_Animation_Sounds_Local::g_xNoServices;
bool (*Tolva_Animation_Sounds::s_pfnAltSoundCallback)(unsigned int) = nullptr;
// Shared by all animations but cleared at the start of each one's pass, so it stops repeats within
// one animation's pass, not between animations. 0 marks a free entry, which works because an event
// hash of 0 is not entered.
unsigned int Tolva_Animation_Sounds::s_auSoundEventsPlayedThisFrame[kuPlayedTableSize] = {};

// -1 means the line was not started; EndSoundPass then removes the instance instead of asking
// again.
int Tolva_Animation_Sounds::Services::PlayDialogue(unsigned int, Tolva_Vector_3 const&, unsigned int) { return -1; }
bool Tolva_Animation_Sounds::Services::IsDialoguePlaying(int) { return false; }
void Tolva_Animation_Sounds::Services::SetDialoguePosition(int, Tolva_Vector_3 const&) {}
// Null makes EndSoundPass set the start-failed flag, so the request is not repeated each pass.
Tolva_ParametricSoundInstance* Tolva_Animation_Sounds::Services::CreateParametric(unsigned int) { return nullptr; }
void Tolva_Animation_Sounds::Services::UpdateParametric(Tolva_ParametricSoundInstance*, Tolva_Vector_3 const&, float) {}

Tolva_Hierarchy_Sound const* Tolva_Animation_Sounds::GetSoundProperties(Tolva_Animation const& rxAnimation, int iAnimSoundID,
                                                                        Tolva_Hierarchy_Anim const* pxClip)
{
    // Skin slots are asked in order and the first record wins, so a skin can replace the sound
    // that the clip itself defines for the same id.
    for (unsigned int uSlot = 0; uSlot < Tolva_Animation::kuMaxSkinSlots; ++uSlot)
        if (Tolva_Hierarchy_Skin const* pxSkin = rxAnimation.GetSkinSlot(uSlot))
            if (Tolva_Hierarchy_Sound const* pxRecord = pxSkin->GetSoundPropertiesFromAnimSoundID(iAnimSoundID))
                return pxRecord;
    return pxClip ? pxClip->GetSoundPropertiesFromAnimSoundID(iAnimSoundID) : nullptr;
}

unsigned int Tolva_Animation_Sounds::GetSoundEventToUse(Tolva_Hierarchy_Sound const* pxRecord, unsigned int uOwnerGuid)
{
    if (!pxRecord)
        return 0;
    // The callback is asked for the owner only when the record has an alternative hash; without a
    // callback the first hash is used.
    if (pxRecord->m_uHash2 && s_pfnAltSoundCallback && s_pfnAltSoundCallback(uOwnerGuid))
        return pxRecord->m_uHash2;
    return pxRecord->m_uHash1;
}

void Tolva_Animation_Sounds::Link(Tolva_Animation& rxAnimation, Tolva_Animation_SoundInstance* pxInstance)
{
    // Inserting at the head makes FindByID meet the newest instance of an id first. The list owns
    // the instance from here until Remove returns it to the pool.
    pxInstance->m_pxNext = rxAnimation.GetSoundInstances();
    rxAnimation.SetSoundInstances(pxInstance);
}

Tolva_Animation_SoundInstance* Tolva_Animation_Sounds::FindByID(Tolva_Animation const& rxAnimation, int iAnimSoundID)
{
    // Matches on the id alone, whatever the kind, so callers check the kind themselves.
    for (Tolva_Animation_SoundInstance* px = rxAnimation.GetSoundInstances(); px; px = px->m_pxNext)
        if (px->m_iAnimSoundID == iAnimSoundID)
            return px;
    return nullptr;
}

// Handles a one-shot trigger. The event is started here rather than in EndSoundPass, and at most
// once per pass; a dialogue line in the same record is queued as well, even when the record has no
// event.
void Tolva_Animation_Sounds::PlaySound(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                       Tolva_Vector_3 const& rxPosition, unsigned int uTriggerFlags)
{
    using namespace Tolva_Animation_Sounds_Local;
    Tolva_Hierarchy_Sound const* pxRecord = GetSoundProperties(rxAnimation, iAnimSoundID, &rxClip);
    if (!pxRecord)
        return;
    unsigned int const uEvent = GetSoundEventToUse(pxRecord, rxAnimation.GetOwnerGuid());
    if (uEvent)
    {
        unsigned int* puFree = nullptr;
        for (unsigned int& ruPlayed : s_auSoundEventsPlayedThisFrame)
        {
            if (ruPlayed == uEvent)
                return; // played this pass already (its dialogue too)
            if (!ruPlayed && !puFree)
                puFree = &ruPlayed;
        }
        // A full table still plays: it only stops repeats.
        if (puFree)
            *puFree = uEvent;
        Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent);
        // Endless events are left out, since this path is for sounds that end by themselves.
        if (pxEvent && !pxEvent->IsEndlessPlayback())
        {
            // These two trigger bits need an instance that keeps the handle. Bit 3 also ties the
            // sound to its clip: EndSoundPass stops it once the clip no longer plays. Other
            // triggers are started without a handle.
            if (uTriggerFlags & (1u | 8u))
            {
                // With the pool empty the sound is not played at all, as there would be nowhere to
                // keep its handle.
                if (Tolva_Animation_SoundInstance* pxInstance = Tolva_Animation_System::AllocateSoundInstance())
                {
                    pxInstance->m_uKind = Instance::KIND_SOUND_EVENT;
                    pxInstance->m_iAnimSoundID = iAnimSoundID;
                    pxInstance->m_uEventHash = uEvent;
                    pxInstance->m_uClipHash = rxClip.GetNameHash();
                    pxInstance->m_ucFlags = KeptTriggerBits(uTriggerFlags);
                    Link(rxAnimation, pxInstance);
                    // The handle is written into the linked instance. If it is -1 afterwards,
                    // EndSoundPass removes the instance.
                    Tolva_Sound_Event_System::PlayEvent(pxEvent, &pxInstance->m_iHandle, &rxPosition, 1.0f, rxAnimation.GetOwnerGuid(), 1.0f);
                }
            }
            else
                Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &rxPosition, 1.0f, rxAnimation.GetOwnerGuid(), 1.0f);
        }
    }
    if (pxRecord->m_uWord4)
        PlayDialogue(rxAnimation, iAnimSoundID, rxClip, pxRecord->m_uWord4, uTriggerFlags);
}

// Queues a line without starting it: an instance with handle -1 tells EndSoundPass to request it,
// at the position known then. An id already running as dialogue keeps its current line, so
// repeated triggers do not restart it.
void Tolva_Animation_Sounds::PlayDialogue(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                          unsigned int uDialogueHash, unsigned int uTriggerFlags)
{
    using namespace Tolva_Animation_Sounds_Local;
    if (Tolva_Animation_SoundInstance* pxInstance = FindByID(rxAnimation, iAnimSoundID))
    {
        if (pxInstance->m_uKind != Instance::KIND_DIALOGUE)
        {
            // StopSound acts by the current kind, so it must run before the kind is overwritten;
            // otherwise a playing sound event would be treated as dialogue and go on.
            pxInstance->StopSound();
            pxInstance->m_uKind = Instance::KIND_DIALOGUE;
            pxInstance->m_iHandle = -1;
            pxInstance->m_uEventHash = uDialogueHash;
            pxInstance->m_uClipHash = rxClip.GetNameHash();
        }
        pxInstance->m_ucFlags = static_cast<unsigned char>(pxInstance->m_ucFlags | Instance::FLAG_TOUCHED);
        return;
    }
    Tolva_Animation_SoundInstance* pxInstance = Tolva_Animation_System::AllocateSoundInstance();
    if (!pxInstance)
        return;
    pxInstance->m_uKind = Instance::KIND_DIALOGUE;
    pxInstance->m_iAnimSoundID = iAnimSoundID;
    pxInstance->m_uEventHash = uDialogueHash;
    pxInstance->m_uClipHash = rxClip.GetNameHash();
    // Looped is not set, so StopLoopedSounds leaves a new line alone and it lasts until the
    // services report its end. Bit 3 is kept and still ties it to its clip.
    pxInstance->m_ucFlags = static_cast<unsigned char>(Instance::FLAG_TOUCHED | (KeptTriggerBits(uTriggerFlags) & Instance::FLAG_TRIGGER_BIT_3));
    Link(rxAnimation, pxInstance);
}

// Called for each report of a looped trigger. A known id is refreshed and a new one gets an
// instance; starting is left to EndSoundPass. In a record, dialogue comes before a parametric
// sound, and that before a plain event.
void Tolva_Animation_Sounds::PlayLoopedSound(Tolva_Animation& rxAnimation, int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                             Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fClipTime)
{
    using namespace Tolva_Animation_Sounds_Local;
    if (Tolva_Animation_SoundInstance* pxInstance = FindByID(rxAnimation, iAnimSoundID))
    {
        // The first clip to report an id in a pass decides its sound. The touched flag keeps a
        // second clip, for example one being blended in, from switching it back within the same
        // pass.
        if ((pxInstance->m_ucFlags & Instance::FLAG_LOOPED) && !(pxInstance->m_ucFlags & Instance::FLAG_TOUCHED) &&
            pxInstance->m_uClipHash != rxClip.GetNameHash())
        {
            // Another clip reports the id now: its record may differ.
            Tolva_Hierarchy_Sound const* pxRecord = GetSoundProperties(rxAnimation, iAnimSoundID, &rxClip);
            if (!pxRecord)
            {
                // The instance stays linked with nothing to play. EndSoundPass leaves it be while
                // it is touched and removes it once no clip reports the id.
                pxInstance->StopSound();
                pxInstance->m_uEventHash = 0;
                pxInstance->m_uKind = Instance::KIND_NONE;
            }
            else if (pxRecord->m_uWord4)
            {
                // Finds this same instance by its id and converts it, so no second one is made.
                PlayDialogue(rxAnimation, iAnimSoundID, rxClip, pxRecord->m_uWord4, rxTrigger.m_uFlags);
                return;
            }
            else
            {
                unsigned int const uKind = pxRecord->m_uWord3 ? Instance::KIND_PARAMETRIC : Instance::KIND_SOUND_EVENT;
                unsigned int const uEvent = pxRecord->m_uWord3 ? pxRecord->m_uWord3 : GetSoundEventToUse(pxRecord, rxAnimation.GetOwnerGuid());
                // When the new clip uses the same event and kind, the sound runs on across the
                // change of clip without a restart.
                if (uEvent != pxInstance->m_uEventHash || uKind != pxInstance->m_uKind)
                    pxInstance->StopSound();
                pxInstance->m_uKind = uKind;
                pxInstance->m_uEventHash = uEvent;
            }
            pxInstance->m_uClipHash = rxClip.GetNameHash();
        }
        pxInstance->m_ucFlags = static_cast<unsigned char>(pxInstance->m_ucFlags | Instance::FLAG_TOUCHED);
        // Recomputed at each report, since the parameter follows the clip time; EndSoundPass
        // passes it on.
        if (pxInstance->m_uKind == Instance::KIND_PARAMETRIC)
            pxInstance->m_fParameter = Tolva_Animation_SoundInstance::CalculatePSAParameter(rxTrigger, fClipTime);
        return;
    }
    Tolva_Hierarchy_Sound const* pxRecord = GetSoundProperties(rxAnimation, iAnimSoundID, &rxClip);
    if (!pxRecord)
        return;
    if (pxRecord->m_uWord4)
    {
        PlayDialogue(rxAnimation, iAnimSoundID, rxClip, pxRecord->m_uWord4, rxTrigger.m_uFlags);
        return;
    }
    Tolva_Animation_SoundInstance* pxInstance = Tolva_Animation_System::AllocateSoundInstance();
    if (!pxInstance)
        return;
    pxInstance->m_iAnimSoundID = iAnimSoundID;
    if (pxRecord->m_uWord3)
    {
        pxInstance->m_uKind = Instance::KIND_PARAMETRIC;
        pxInstance->m_uEventHash = pxRecord->m_uWord3;
        pxInstance->m_fParameter = Tolva_Animation_SoundInstance::CalculatePSAParameter(rxTrigger, fClipTime);
    }
    else
    {
        pxInstance->m_uKind = Instance::KIND_SOUND_EVENT;
        // May be 0 for a record without an event. The instance is then kept, but EndSoundPass does
        // not start it.
        pxInstance->m_uEventHash = GetSoundEventToUse(pxRecord, rxAnimation.GetOwnerGuid());
    }
    pxInstance->m_uClipHash = rxClip.GetNameHash();
    // Touched from the start, or the EndSoundPass of this same pass would remove it. With trigger
    // flags 9 the result is 1 | 2 | 8 = 11.
    pxInstance->m_ucFlags = static_cast<unsigned char>(Instance::FLAG_TOUCHED | Instance::FLAG_LOOPED |
                                                       (KeptTriggerBits(rxTrigger.m_uFlags) & Instance::FLAG_TRIGGER_BIT_3));
    Link(rxAnimation, pxInstance);
}

// Must run before the pass's triggers. Run after them, it would wipe their touched marks and
// EndSoundPass would stop every looped sound.
void Tolva_Animation_Sounds::BeginSoundPass(Tolva_Animation& rxAnimation)
{
    for (unsigned int& ruPlayed : s_auSoundEventsPlayedThisFrame)
        ruPlayed = 0;
    for (Tolva_Animation_SoundInstance* px = rxAnimation.GetSoundInstances(); px; px = px->m_pxNext)
        px->m_ucFlags = static_cast<unsigned char>(px->m_ucFlags & ~Tolva_Animation_SoundInstance::FLAG_TOUCHED);
}

// Unlinks an instance, ends its use of the sound and frees it, returning the next one so that a
// caller's loop can go on. pxPrevious must be the direct predecessor, or null for the head.
Tolva_Animation_SoundInstance* Tolva_Animation_Sounds::Remove(Tolva_Animation& rxAnimation, Tolva_Animation_SoundInstance* pxPrevious,
                                                              Tolva_Animation_SoundInstance* pxInstance, bool bStop)
{
    // Read before the instance goes back to the pool, after which it must not be touched.
    Tolva_Animation_SoundInstance* pxNext = pxInstance->m_pxNext;
    if (pxPrevious)
        pxPrevious->m_pxNext = pxNext;
    else
        rxAnimation.SetSoundInstances(pxNext);
    if (bStop)
        pxInstance->StopSound();
    else
        pxInstance->FinishedWithHandle();
    Tolva_Animation_System::DeallocateSoundInstance(pxInstance);
    return pxNext;
}

// Services the list once the triggers have run. Dialogue lives until the services say it ended,
// one-shots until their handle is gone, and looped sounds as long as a trigger touches them in
// each pass.
void Tolva_Animation_Sounds::EndSoundPass(Tolva_Animation& rxAnimation)
{
    using namespace Tolva_Animation_Sounds_Local;
    Tolva_Animation_SoundInstance* pxPrevious = nullptr;
    for (Tolva_Animation_SoundInstance* px = rxAnimation.GetSoundInstances(); px;)
    {
        unsigned char const ucFlags = px->m_ucFlags;
        bool bRemove = false;
        // Comes before the checks by kind, so a clip-bound sound ends with its clip even if it is
        // still touched or playing.
        if ((ucFlags & Instance::FLAG_TRIGGER_BIT_3) && !IsClipPlaying(rxAnimation, px->m_uClipHash))
            bRemove = true;
        Tolva_Vector_3 const xPosition = rxAnimation.GetSoundPosition(px->m_uMarkerHash);
        if (bRemove)
        {
            // Bound to a clip that no longer plays.
        }
        else if (px->m_uKind == Instance::KIND_DIALOGUE)
        {
            if (px->m_iHandle == -1)
            {
                px->m_iHandle = s_pxServices->PlayDialogue(px->m_uEventHash, xPosition, rxAnimation.GetOwnerGuid());
                // A refused line is dropped at once, not tried again in the next pass.
                bRemove = px->m_iHandle == -1;
            }
            else if (s_pxServices->IsDialoguePlaying(px->m_iHandle))
                s_pxServices->SetDialoguePosition(px->m_iHandle, xPosition);
            else
                bRemove = true;
        }
        else if (!(ucFlags & Instance::FLAG_LOOPED))
        {
            // A one-shot that ended hands its handle back. (One that follows
            // the instance keeps its start position: the sound events take
            // no new position while they play.)
            if (!Tolva_Sound_Event_System::IsPlaying(px->m_iHandle))
                px->StopSound();
            // StopSound has set the handle to -1 for a sound that ended, so this covers both a
            // finished one-shot and one that did not start.
            bRemove = px->m_iHandle == -1;
        }
        else if (!(ucFlags & Instance::FLAG_TOUCHED))
            bRemove = true;
        else if (px->m_uKind == Instance::KIND_PARAMETRIC)
        {
            // The flag stops a failing request from being repeated on each pass; StopSound clears
            // it for a new attempt.
            if (!px->m_pxParametric && !(ucFlags & Instance::FLAG_START_FAILED))
            {
                px->m_pxParametric = s_pxServices->CreateParametric(px->m_uEventHash);
                if (!px->m_pxParametric)
                    px->m_ucFlags = static_cast<unsigned char>(px->m_ucFlags | Instance::FLAG_START_FAILED);
            }
            if (px->m_pxParametric)
                s_pxServices->UpdateParametric(px->m_pxParametric, xPosition, px->m_fParameter);
        }
        else if (px->m_uKind == Instance::KIND_SOUND_EVENT)
        {
            // A looped trigger whose event ended gets its handle released here and is started
            // again in the next pass, as the start sits in the other branch.
            if (px->m_iHandle != -1)
            {
                if (!Tolva_Sound_Event_System::IsPlaying(px->m_iHandle))
                    px->StopSound();
            }
            else if (!(px->m_ucFlags & Instance::FLAG_START_FAILED) && px->m_uEventHash)
            {
                Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(px->m_uEventHash), &px->m_iHandle, &xPosition, 1.0f,
                                                    rxAnimation.GetOwnerGuid(), 1.0f);
                if (px->m_iHandle == -1)
                    px->m_ucFlags = static_cast<unsigned char>(px->m_ucFlags | Instance::FLAG_START_FAILED);
            }
        }
        if (bRemove)
            px = Remove(rxAnimation, pxPrevious, px, true);
        else
        {
            // Moves forward only when the instance stays; after a removal the old predecessor is
            // still the right one.
            pxPrevious = px;
            px = px->m_pxNext;
        }
    }
}

// Stops looped instances at once, touched or not; one-shots stay linked for EndSoundPass.
void Tolva_Animation_Sounds::StopLoopedSounds(Tolva_Animation& rxAnimation)
{
    Tolva_Animation_SoundInstance* pxPrevious = nullptr;
    for (Tolva_Animation_SoundInstance* px = rxAnimation.GetSoundInstances(); px;)
    {
        if (px->m_ucFlags & Tolva_Animation_SoundInstance::FLAG_LOOPED)
            px = Remove(rxAnimation, pxPrevious, px, true);
        else
        {
            pxPrevious = px;
            px = px->m_pxNext;
        }
    }
}

void Tolva_Animation_Sounds::ReleaseAllSounds(Tolva_Animation& rxAnimation)
{
    // Takes the head until the list is empty, so null is right as predecessor. Looped and
    // clip-bound sounds are stopped; the others just give their handle back, without the fade of
    // StopSound.
    while (Tolva_Animation_SoundInstance* px = rxAnimation.GetSoundInstances())
        Remove(rxAnimation, nullptr, px,
               (px->m_ucFlags & (Tolva_Animation_SoundInstance::FLAG_LOOPED | Tolva_Animation_SoundInstance::FLAG_TRIGGER_BIT_3)) != 0);
}
