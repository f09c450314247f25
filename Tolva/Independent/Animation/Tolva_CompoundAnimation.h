#pragma once
// Tolva_CompoundAnimation: a named, meta-tagged recipe that the layer graphs
// play in place of a single clip (a blend list, a blend pair, a directional
// template, a flinch template, a random choice, a single clip). The kinds
// derive from this base and are made through its class factory by class hash;
// the game may register kinds of its own and replace engine kinds through the
// factory's remapping table. Compounds hold data and answer queries; the
// layer handler plays them.
//
// Base record: u32 version (1 or 2, written as 2); version 1 only: two chunk
// strings, read and discarded; then the meta tags as a vector record.
// A vector record: u32 vector version (1), u32 count, count elements.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_AnimationController_Group;
class Tolva_RecordReader;

class Tolva_CompoundAnimation
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuVectorVersion = 1;

    Tolva_CompoundAnimation() = default;
    // Copies the tags and the name hash; the copy is not filed anywhere.
    Tolva_CompoundAnimation(Tolva_CompoundAnimation const& rxOther);
    Tolva_CompoundAnimation& operator=(Tolva_CompoundAnimation const&) = delete;
    // Leaves the compound library (and any cached query answer).
    virtual ~Tolva_CompoundAnimation();
    static Tolva_AbstractClassFactory<Tolva_CompoundAnimation>& GetClassFactory();
    // A new compound from an object record (class replacements applied);
    // null, with nothing left over, when the record is refused.
    static Tolva_CompoundAnimation* CreateFromChunkStream(Tolva_Chunk_Stream& rxStream);

    virtual unsigned int GetClassHash() const = 0;
    // A copy through the class factory; null when the factory fails.
    virtual Tolva_CompoundAnimation* Duplicate() const;
    virtual bool MatchClassHash(unsigned int) const { return false; }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual unsigned int FindDefaultAnimationHash() const = 0;
    // Compounds make no controllers themselves: the layer handler plays them.
    virtual void* PlayAnimation(Tolva_AnimationController_Group& rxGroup) const = 0;
    virtual unsigned int GetSeedPropertyHash() const { return 0; }
    virtual unsigned int GetAngularPropertyHash() const { return 0; }
    virtual bool CanShuffleAnim() const { return false; }

    unsigned int GetNameHash() const { return m_uNameHash; }
    void SetNameHash(unsigned int uHash) { m_uNameHash = uHash; }
    Tolva_Collection_Vector<unsigned int> const& GetMetaTagList() const { return m_xMetaTags; }
    Tolva_Collection_Vector<unsigned int>& GetMetaTagList() { return m_xMetaTags; }

    // Vector records of 32-bit values; false on a vector version other than
    // 1, a count the remaining bytes cannot hold or a cut-short element.
    static bool ReadHashVector(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<unsigned int>& rxOut);
    static void WriteHashVector(Tolva_Chunk_Stream& rxStream, Tolva_Collection_Vector<unsigned int> const& rxValues);
    // The vector version and a count of elements of at least uMinBytes each.
    static bool ReadVectorHeader(Tolva_RecordReader& rxIn, unsigned int uMinBytes, unsigned int& ruCount);

private:
    Tolva_Collection_Vector<unsigned int> m_xMetaTags;
    unsigned int m_uNameHash = 0;
};

// The class-hash answers of one kind (a kind does not match its base's hash).
#define TOLVA_COMPOUND_ANIMATION_KIND(HASH)                                              \
    static constexpr unsigned int kuClassHash = HASH;                                  \
    unsigned int GetClassHash() const override { return kuClassHash; }                 \
    bool MatchClassHash(unsigned int uHash) const override { return uHash == kuClassHash; }
