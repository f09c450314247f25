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

// For a tag combination no compound carries: a single-clip compound for each
// clip of that combination in the clip library, stored under the clip's name.
class Tolva_CompoundAnimation_HierarchyAnimFallBackFunctor
    : public Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::NotFoundFunctor_Base
{
public:
    typedef Tolva_MetaTaggedResource_LibraryBase::TagList TagList;
    typedef Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::Group Group;
    static constexpr unsigned int kuClassHash = 0x82C01C9Eu;
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
    // False, with rxOut empty, when the clip library has no such combination;
    // false when a compound cannot be made (the ones made so far stay in rxOut).
    bool OnResourceNotFound(unsigned int uListHash, TagList const& rxTags, Group& rxOut) const override;
};

class Tolva_CompoundAnimation_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown();

    // Reads a factory record (class replacements applied) and files the
    // animation under uHash in the current resource bank; null when it is
    // damaged or cannot be filed (it is destroyed then). A key stored already
    // gains the current bank and the stored animation is answered: the first
    // definition loaded wins.
    static Tolva_CompoundAnimation* CreateCompoundAnimation(Tolva_Chunk_Stream& rxStream, unsigned int uHash);
    // The same for a copy of a prototype (its class, replacements applied).
    static Tolva_CompoundAnimation* CreateCompoundAnimation(Tolva_CompoundAnimation const& rxPrototype, unsigned int uHash);
    // The same for a default animation of a class; null for hash 0 or a class not registered.
    static Tolva_CompoundAnimation* CreateCompoundAnimation(unsigned int uClassHash, unsigned int uHash);
    static Tolva_CompoundAnimation* GetCompoundAnimation(unsigned int uHash) { return s_xCompoundAnimations.GetResource(uHash); }
    static void OnCompoundAnimationDestroyed(Tolva_CompoundAnimation const& rxAnimation);

private:
    // Files a new animation (false: discarded); a stored key answers the stored one.
    static Tolva_CompoundAnimation* Store(Tolva_CompoundAnimation* pxAnimation, unsigned int uHash);

public:

    static Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation> s_xMetaTaggedResourceLibrary;
    static Tolva_MetaTaggedResource_QueryCache<Tolva_CompoundAnimation> s_xQueryCache;
    static Tolva_ResourceSet<Tolva_CompoundAnimation, unsigned int, 9u> s_xCompoundAnimations;
};
