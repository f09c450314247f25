#pragma once
// Tolva_CompoundAnimation: a meta-tagged assembly of clips, made through its
// class factory (a polymorphic base; the game may register subclasses). Until
// the compound-animation player exists it keeps its tags and the name hashes
// of its clips.
//
// Own record: u32 version (1), u32 tag count, the tags, u32 clip count, the clip hashes.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_CompoundAnimation
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Tolva_CompoundAnimation");

    Tolva_CompoundAnimation() = default;
    // Copies the lists (the factory copies prototypes); the copy is not filed anywhere.
    Tolva_CompoundAnimation(Tolva_CompoundAnimation const& rxOther);
    Tolva_CompoundAnimation& operator=(Tolva_CompoundAnimation const&) = delete;
    virtual ~Tolva_CompoundAnimation();
    static Tolva_AbstractClassFactory<Tolva_CompoundAnimation>& GetClassFactory();
    virtual unsigned int GetClassHash() const { return kuClassHash; }

    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetNameHash() const { return m_uNameHash; }
    Tolva_Collection_Vector<unsigned int> const& GetMetaTagList() const { return m_xMetaTags; }

    unsigned int m_uNameHash = 0;
    Tolva_Collection_Vector<unsigned int> m_xMetaTags;
    Tolva_Collection_Vector<unsigned int> m_xClips;
};
