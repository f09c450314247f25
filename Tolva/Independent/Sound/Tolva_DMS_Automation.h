#pragma once
// Tolva_DMS_Automation: the music automation presets (flow graphs that fire
// music triggers by themselves), by hash, and the one that is active. The
// music update calls Update first.
//
// Preset record: u32 version 0 (others refused), the flow graph's record
// (made with the music node factory), a name (written empty, dropped).
// Automation state (inside the music state): u32 version 0, u32 active
// preset hash and, when that preset exists, its record.
//
// Threads: loading and saving on the main thread; Update in the music update.
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <map>
#include <memory>

class Tolva_DMS_FlowGraphNodeFactory : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    static constexpr unsigned int kuSendMessageHash = 0xC5FE277Fu;
    static constexpr unsigned int kuNestedGraphHash = 0xCACAD316u;
    Tolva_DMS_FlowGraphNodeFactory();
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override;
};

class Tolva_DMS_Automation_Preset : public Tolva_FlowGraph
{
public:
    Tolva_DMS_Automation_Preset();
    // A graph still running is stopped first.
    ~Tolva_DMS_Automation_Preset() override;
    // The preset record; false for another version or a damaged graph.
    bool ReadPresetRecord(Tolva_RecordReader& rxIn);
    void WritePresetRecord(Tolva_Chunk_Stream& rxOut) const;

    Tolva_String m_xName;
    float m_fLastRestartTime = 0.0f;
};

class Tolva_DMS_Automation
{
public:
    // No preset active; Shutdown also destroys the presets.
    static void Initialise() { s_uActivePreset = 0; }
    static void Shutdown()
    {
        s_uActivePreset = 0;
        ClearPresetList();
    }
    static Tolva_DMS_Automation_Preset* FindAutomationPresetByHash(unsigned int uHash);
    // Takes the preset; a hash already present keeps its preset (false).
    static bool AddPreset(unsigned int uHash, std::unique_ptr<Tolva_DMS_Automation_Preset> pxPreset);
    static void ClearPresetList();
    // Nothing when that preset is active already; otherwise the active one
    // stops and the preset of the hash (if any) becomes active.
    static void BeginAutomation(unsigned int uHash);
    static void StopAutomation();
    // Runs the active preset's graph; a finished one starts over once more
    // than 0.25 s of unscaled time has passed since its last start.
    static void Update();
    static Tolva_DMS_FlowGraphNodeFactory& GetNodeFactory();

    static void WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut);
    static bool ReadStateFromChunkStream(Tolva_RecordReader& rxIn);

    static std::map<unsigned int, std::unique_ptr<Tolva_DMS_Automation_Preset>> s_xPresets;
    static unsigned int s_uActivePreset;
};
