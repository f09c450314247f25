#pragma once
// Tolva_CompoundAnimation_System: the compound animations that "CPAN" chunks
// load, by name hash for the current resource bank, registered with their
// meta-tagged resource library, and the answers to tag queries over them
// ("QCCA").
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked. Life cycle: main thread.
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation.h"
#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

class Tolva_CompoundAnimation_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown();

    // Reads a factory record and files the animation under uHash; null when
    // it is damaged or cannot be filed (it is destroyed then).
    static Tolva_CompoundAnimation* CreateCompoundAnimation(Tolva_Chunk_Stream& rxStream, unsigned int uHash);
    static Tolva_CompoundAnimation* GetCompoundAnimation(unsigned int uHash) { return s_xCompoundAnimations.GetResource(uHash); }
    static void OnCompoundAnimationDestroyed(Tolva_CompoundAnimation const& rxAnimation);

    static Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation> s_xMetaTaggedResourceLibrary;
    static Tolva_MetaTaggedResource_QueryCache<Tolva_CompoundAnimation> s_xQueryCache;
    static Tolva_ResourceSet<Tolva_CompoundAnimation, unsigned int, 8u> s_xCompoundAnimations;
};
