#pragma once
// Kovo_Behaviour_BT_Base (type 99): the base of every node of an authored
// tree. It ties the runtime node to its parameter record by tree hash and
// per-tree unique id, so a node found again after a load (when record
// pointers are not saved) looks its record up in the tree asset; a node
// whose tree or record is gone answers the shared empty record.
//
// Record, version 2: u32 version, the node base record, u32 params unique
// id, u32 tree hash. Version 1 held two more words (read and dropped);
// version 0 holds the node base record only; newer versions read nothing.
//
// Threads: those of its brain.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

class Kovo_Behaviour_BT_Base : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 99;
    static constexpr unsigned int kuRecordVersion = 2;

    Kovo_Behaviour_BT_Base(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour(uTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override { return uTypeID == kuTypeID; }
    // Caches the record, takes its unique id and its update-on-finish switch.
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    void SetBTHashID(unsigned int uHash) override { m_uTreeHash = uHash; }
    unsigned int GetBTHashID() const override { return m_uTreeHash; }
    unsigned int GetParamsUniqueID() const override { return m_uParamsUniqueID; }
    Kovo_BehaviourParams const* GetParams() const override;
    // The record as kind TRecord (or a kind derived from it); null otherwise.
    template <typename TRecord>
    TRecord const* GetParamsAs() const
    {
        Kovo_BehaviourParams const* pxParams = GetParams();
        return pxParams && pxParams->IsBaseOrDerivativeOf(TRecord::kuTypeID) ? static_cast<TRecord const*>(pxParams)
                                                                             : nullptr;
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

private:
    unsigned int m_uParamsUniqueID = 0;
    unsigned int m_uTreeHash = 0;
    mutable Kovo_BehaviourParams const* m_pxParams = nullptr;
};
