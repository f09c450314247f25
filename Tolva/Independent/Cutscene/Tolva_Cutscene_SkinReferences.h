#pragma once
// Tolva_Cutscene_SkinReferences: the skins (at most 6 kept) and the
// animation a hierarchy actor or hierarchy attachment shows, as name hashes.
//
// Stored forms: FORM_HASH: i32 k, then when k > 0 min(k, 6) u32 skin hashes
// kept and the rest of the k dropped, then u32 animation hash. FORM_INDEX: the
// same with i32 indices into the cutscene's legacy name lists. FORM_SINGLE:
// one i32 skin index and one i32 animation index. Written in FORM_HASH.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"

class Tolva_Cutscene;

struct Tolva_Cutscene_SkinReferences
{
    static constexpr unsigned int kuMaxSkins = 6;
    enum FORM
    {
        FORM_SINGLE,
        FORM_INDEX,
        FORM_HASH,
    };

    void Read(Tolva_RecordTransfer_Reader& a, FORM eForm, Tolva_Cutscene const& rxCutscene);
    void Write(Tolva_RecordTransfer_Writer& a);
    template <class A>
    void Transfer(A& a, FORM eForm, Tolva_Cutscene const& rxCutscene)
    {
        if constexpr (A::kbReading)
            Read(a, eForm, rxCutscene);
        else
            Write(a);
    }

    unsigned int m_auSkinHashes[kuMaxSkins] = {};
    unsigned int m_uNumSkins = 0;
    unsigned int m_uAnimationHash = 0;
};
