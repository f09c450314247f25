#pragma once
// Tolva_Animation_System: skeletal animation. So far it owns what the
// animation archives load: skins (Tolva_Hierarchy_Skin) and clips
// (Tolva_Hierarchy_Anim) in 1024-bucket resource sets keyed by the name hash,
// the animation meta-tag library ("META"), the clips' meta-tagged resource
// library and the clips' query cache ("QCHA"). It registers the chunk
// handlers of these when it initialises. Each frame, owners put the
// animations to draw on the frame's render list (up to 1536), which the
// "Animation Render" step walks.
//
//   Tolva_Hierarchy_Anim* pxRun = Tolva_Animation_System::GetAnim("run_fwd");
//
// Each frame, owners queue the animations to update (up to 1536, the rest
// update at once); the "Animation Update" step updates them in batches of 4
// on the workers, and UpdateAnimSounds then services the sounds of those
// that have any. Sound instances come from the system's pool.
//
// Threads: the thread that loads archives (the loader's) fills the resource
// sets during a load and the main thread reads them once it has completed.
// Queuing, the frame steps and the sound pool: main thread. The bone lookup
// tables are made while workers update animations: they are locked.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

class Tolva_Animation;
struct Tolva_Animation_SoundInstance;

class Tolva_Animation_System
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame step: every animation of the render list in the order added to
    // Tolva_Hierarchy_System::Render, then the instanced skin renderer's end
    // of list and the custom renderers' drawing; the list is then empty.
    static void Render();
    // Frame step: updates every queued animation on the workers (and this
    // thread), then empties the update and render lists.
    static void Update();
    // Frame step after Update: the queued animations with sounds to service
    // update them, in list order.
    static void UpdateAnimSounds();

    static constexpr unsigned int kuMaxUpdateListEntries = 1536;
    static constexpr unsigned int kuUpdateBatchSize = 4;
    // Queues an animation for this frame's update (once: a second call the
    // same frame is ignored). An animation attached to another is updated by
    // its owner and never queued; with the list full it is updated at once.
    // From one thread at a time, never during Update.
    static void AddToUpdateList(Tolva_Animation* pxAnimation);
    // Takes it off the update list (and the sound list) of this frame.
    static void RemoveFromUpdateList(Tolva_Animation* pxAnimation);
    static void RemoveFromSoundList(Tolva_Animation const* pxAnimation);
    static unsigned int GetNumUpdateListEntries();
    static unsigned int GetNumSoundListEntries();
    // Empties the update, render and sound lists (all entities are going).
    static void ClearLists();
    // The query cache and the bone lookup tables go.
    static void ReleaseAll();

    // A cleared sound instance from the pool; null when the pool cannot grow.
    static Tolva_Animation_SoundInstance* AllocateSoundInstance();
    static void DeallocateSoundInstance(Tolva_Animation_SoundInstance* pxInstance);
    static unsigned int GetNumSoundInstances();

    // Authored data names frame flags 1 to 64; clips keep them as bits.
    // 0 for an index of 0 or less (or past 64).
    static unsigned long long ConvertIndexToAnimFlag(int iIndex);
    // 1 + the bit for a flag of exactly one bit, else 0.
    static int ConvertAnimFlagToIndex(unsigned long long uFlag);

    static constexpr unsigned int kuMaxRenderListEntries = 1536;
    // Appends to the frame's render list (dropped when it is full); while
    // the list is being walked or the sky box is drawn, renders at once.
    static void AddToRenderList(Tolva_Animation* pxAnimation, unsigned int uRenderFlags);
    // Takes every entry of the animation out of this frame's render list.
    static void RemoveFromRenderList(Tolva_Animation const* pxAnimation);
    // Entries still to be walked (a removed one reads as a null animation).
    static unsigned int GetNumRenderListEntries();
    static Tolva_Animation* GetRenderListAnimation(unsigned int uIndex);
    static unsigned int GetRenderListFlags(unsigned int uIndex);
    // Empties the lists.
    static void Test_Reset();

    // When a skin (clip) of the name's hash exists, out is set to it and the
    // answer is false; otherwise a new one is made (a skin through the game),
    // filed under the current resource bank, and the answer is true.
    static bool NewSkin(char const* szName, Tolva_Hierarchy_Skin*& rpxOut);
    static bool NewAnimation(char const* szName, Tolva_Hierarchy_Anim*& rpxOut);
    // Files a skin (clip) the caller made under its name hash in the current
    // bank; false (and the object deleted) when the hash is taken.
    static bool AddSkin(Tolva_Hierarchy_Skin* pxSkin);
    static bool AddAnimation(Tolva_Hierarchy_Anim* pxAnim);

    static Tolva_Hierarchy_Skin* GetSkin(char const* szName);
    static Tolva_Hierarchy_Skin* GetSkin(unsigned int uHash) { return s_xSkinResourceSet.GetResource(uHash); }
    static Tolva_Hierarchy_Anim* GetAnim(char const* szName);
    static Tolva_Hierarchy_Anim* GetAnim(unsigned int uHash) { return s_xAnimResourceSet.GetResource(uHash); }

    // For a skin and a clip of different skeletons (both identifiers non-zero
    // and unequal): per skin bone, the clip track with the same bone
    // identifier, or -1. Built on first use and kept until the skin or the
    // clip goes. Null when either is null or no table applies (or no memory).
    static int const* GetBoneLookupTable(Tolva_Hierarchy_Skin const* pxSkin, Tolva_Hierarchy_Anim const* pxAnim);
    static unsigned int GetNumBoneLookupTables();

    // Called by a clip (skin) as it goes: it leaves the resource library, the
    // query cache and the bone lookup tables.
    static void OnAnimDestroyed(Tolva_Hierarchy_Anim const& rxAnim);
    static void OnSkinDestroyed(Tolva_Hierarchy_Skin const& rxSkin);

    static Tolva_ResourceSet<Tolva_Hierarchy_Skin, unsigned int, 10u> s_xSkinResourceSet;
    static Tolva_ResourceSet<Tolva_Hierarchy_Anim, unsigned int, 10u> s_xAnimResourceSet;
    static Tolva_MetaTag_Library s_xMetaTagLibrary;
    static Tolva_MetaTaggedResource_Library<Tolva_Hierarchy_Anim> s_xMetaTaggedResourceLibrary;
    static Tolva_MetaTaggedResource_QueryCache<Tolva_Hierarchy_Anim> s_xQueryCache;
};
