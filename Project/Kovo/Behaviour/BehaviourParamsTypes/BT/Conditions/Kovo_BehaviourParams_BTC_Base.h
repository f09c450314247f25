#pragma once
// Kovo_BehaviourParams_BTC_Base (record type 900): the condition record:
// keep running (the condition stays running while its check holds) and the
// check period (a meta value, seconds between re-evaluations; -1 always,
// 0 once per frame). Also the records without fields of their own: true
// (916), false (917), has-threat (901), and the combining AND (908), OR
// (909) and NOT (915), whose period is "always".
//
// Condition record, version 2: u32 version, the tree-node record base,
// bool keep running, the period's meta value record. Version 0 held a f32
// period (used only with keep running on, and 0.0 meaning the default);
// version 1 the meta value (with keep running off the default is used, and
// a literal 0.0 with it on becomes the default). Records without fields:
// u32 version (0; the combining ones 1, where version 0 also resets the
// period to "always") and the condition record. Newer versions read nothing.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Kovo_BehaviourParams_BT_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class Kovo_BehaviourParams_BTC_Base : public Kovo_BehaviourParams_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 900;
    static constexpr unsigned int kuVersion = 2;
    static constexpr float kfPeriodAlways = -1.0f;
    static constexpr float kfPeriodOncePerFrame = 0.0f;
    static constexpr float kfDefaultPeriod = -1.0f;

    Kovo_BehaviourParams_BTC_Base(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BT_Base(uTypeID, uBehaviourTypeID),
          m_xCheckPeriod(Kovo_MetaValue::MakeLiteral(kfDefaultPeriod))
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_BehaviourParams_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    // A record without fields of its own (see the top of this file).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool GetKeepRunning() const { return m_bKeepRunning; }
    void SetKeepRunning(bool bKeep) { m_bKeepRunning = bKeep; }
    Kovo_MetaValue const& GetCheckPeriod() const { return m_xCheckPeriod; }
    void SetCheckPeriod(float fPeriod) { m_xCheckPeriod = Kovo_MetaValue::MakeLiteral(fPeriod); }
    void SetCheckPeriod(Kovo_MetaValue const& xPeriod) { m_xCheckPeriod = xPeriod; }

    // The creators of 901, 908, 909, 915, 916 and 917.
    static void RegisterCreators();

protected:
    bool ReadConditionRecord(Tolva_Chunk_Stream& rxStream);
    void WriteConditionRecord(Tolva_Chunk_Stream& rxStream) const;
    // Whether the record kind combines its children's checks (AND, OR, NOT).
    bool IsCombining() const { return GetTypeID() == 908 || GetTypeID() == 909 || GetTypeID() == 915; }

private:
    bool m_bKeepRunning = false;
    Kovo_MetaValue m_xCheckPeriod;
};
