/*
 * Keeps the music automation presets by hash and drives the flow graph of the active one.
 * BeginAutomation only selects a preset; Update then starts its graph, advances it while it runs
 * and restarts it after it ends. The graph's nodes come from the node factory and act on the music
 * system: they fire triggers, branch on what plays and copy track data. The active preset is held
 * as a hash and looked up at each use, so a hash without a preset makes Update do nothing. Each
 * record is read in the field order in which it is written.
 */
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_DMS_FlowGraphNodes.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <cstring>

std::map<unsigned int, std::unique_ptr<Tolva_DMS_Automation_Preset>> Tolva_DMS_Automation::s_xPresets;
unsigned int Tolva_DMS_Automation::s_uActivePreset = 0;

Tolva_DMS_FlowGraphNodeFactory::Tolva_DMS_FlowGraphNodeFactory()
{
    RemoveSupportedType(kuSendMessageHash);
    AddSupportedType(Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_MusicBranchNode::kuTypeHash);
    AddSupportedType(Tolva_FlowGraph_CopyTrack::kuTypeHash);
}

// A node type added here also has to be announced with AddSupportedType, as the constructor does
// for the three music nodes. The result is null when memory runs out.
Tolva_FlowGraph_Node* Tolva_DMS_FlowGraphNodeFactory::CreateNode(unsigned int uTypeHash) const
{
    switch (uTypeHash)
    {
    case Tolva_FlowGraph_ActivateTriggerNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_ActivateTriggerNode();
    case Tolva_FlowGraph_MusicBranchNode::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_MusicBranchNode();
    case Tolva_FlowGraph_CopyTrack::kuTypeHash:
        return new (std::nothrow) Tolva_FlowGraph_CopyTrack();
    case kuNestedGraphHash:
        return new (std::nothrow) Tolva_FlowGraph_FlowGraphNode();
    default:
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
}

void Tolva_FlowGraph_ActivateTriggerNode::OnEnterNode()
{
    Tolva_FlowGraph const* pxGraph = GetGraph();
    // A node without a graph takes the message path too. Neither path finishes the node;
    // OnUpdateNode does that.
    if (pxGraph && pxGraph->GetNetworkingModel() == Tolva_FlowGraph::NETWORKING_MODEL_LOCAL)
    {
        Tolva_Dynamic_Music_System::ActivateTrigger(m_uTriggerHash, nullptr);
        return;
    }
    // Payload: the trigger hash, the stop-automation flag (false), padding.
    unsigned char aucPayload[8] = {};
    std::memcpy(aucPayload, &m_uTriggerHash, 4);
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMessageID, sizeof aucPayload, 0, nullptr);
    if (!pxMessage)
        return;
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->uEntityGuid = GetOwnerGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_FlowGraph_ActivateTriggerNode::OnUpdateNode()
{
    if (m_bWaitWhileActive && Tolva_Dynamic_Music_System::IsTriggerActive(m_uTriggerHash))
        return;
    Finish(-1);
}

void Tolva_FlowGraph_MusicBranchNode::PostClone()
{
    NodeType::PostClone();
    // The copied entries still hold the output handles of the graph they were cloned from. Each is
    // translated to the new graph's handle, or Finish would be given a handle that belongs to the
    // source graph.
    if (Tolva_FlowGraph const* pxGraph = GetGraph())
        for (Entry& rx : m_xEntries)
            rx.m_iOutputHandle = pxGraph->GetNewHandle(rx.m_iOutputHandle);
}

namespace Tolva_DMS_Automation_Local
{
namespace
{
bool EntryMatches(Tolva_FlowGraph_MusicBranchNode::Entry const& rx)
{
    return rx.m_uTrackHash == Tolva_FlowGraph_MusicBranchNode::kuNoTrackHash ? !Tolva_Dynamic_Music_System::IsAnyTrackPlaying()
                                                                              : Tolva_Dynamic_Music_System::TrackIsPlaying(rx.m_uTrackHash);
}
} // namespace
} // namespace Tolva_DMS_Automation_Local

void Tolva_FlowGraph_MusicBranchNode::OnEnterNode()
{
    // With a default, the last entry is left out of the test because it is taken anyway: of three
    // entries, 0 and 1 are tested and 2 is the fallback. The empty check keeps size() - 1 from
    // wrapping round to a huge count.
    size_t const uTested = m_bHasDefault && !m_xEntries.empty() ? m_xEntries.size() - 1 : m_xEntries.size();
    for (size_t u = 0; u < uTested; ++u)
        if (Tolva_DMS_Automation_Local::EntryMatches(m_xEntries[u]))
        {
            Finish(m_xEntries[u].m_iOutputHandle);
            return;
        }
    if (m_bHasDefault && !m_xEntries.empty())
        Finish(m_xEntries.back().m_iOutputHandle);
}

// Reached with work to do when entering found no match and no default: the entries are tested
// again at each update until one matches, so the node waits for the music to change.
void Tolva_FlowGraph_MusicBranchNode::OnUpdateNode()
{
    for (Entry const& rx : m_xEntries)
        if (Tolva_DMS_Automation_Local::EntryMatches(rx))
        {
            Finish(rx.m_iOutputHandle);
            return;
        }
}

void Tolva_FlowGraph_CopyTrack::OnEnterNode()
{
    if (Tolva_Dynamic_Music_System::TrackIsPlaying(m_uDestinationHash))
        return;
    Tolva_Dynamic_Music_TrackData const* pxSource = Tolva_Dynamic_Music_System::GetTrackByHash(m_uSourceHash);
    Tolva_Dynamic_Music_TrackData* pxDestination = Tolva_Dynamic_Music_System::GetTrackByHash(m_uDestinationHash);
    if (pxSource && pxDestination)
    {
        // The assignment below overwrites the whole track, name included, so the name is saved
        // first. If either track is not found, nothing is copied and the node still finishes.
        Tolva_String const xName = pxDestination->m_xName;
        *pxDestination = *pxSource;
        pxDestination->m_xName = xName;
    }
    Finish(-1);
}

bool Tolva_FlowGraph_ActivateTriggerNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion))
        return false;
    // Version 0 records have no flag; the member then keeps its value, which is true in a new
    // node.
    if (iVersion >= 1)
        rxReader.ReadBool(m_bWaitWhileActive);
    return rxReader.Read(m_uTriggerHash);
}

void Tolva_FlowGraph_ActivateTriggerNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_bWaitWhileActive << m_uTriggerHash;
}

bool Tolva_FlowGraph_MusicBranchNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    unsigned int uCount = 0;
    // Each entry takes 8 bytes, a 4-byte hash and a 4-byte handle, so a count of 3 needs 24.
    // Checking before the assign keeps a damaged count from causing a huge allocation.
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.Read(uCount) || !rxReader.HasRoomFor(uCount, 8))
        return false;
    m_xEntries.assign(uCount, Entry());
    for (Entry& rx : m_xEntries)
    {
        rxReader.Read(rx.m_uTrackHash);
        rxReader.Read(rx.m_iOutputHandle);
    }
    return rxReader.ReadBool(m_bHasDefault);
}

void Tolva_FlowGraph_MusicBranchNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << static_cast<unsigned int>(m_xEntries.size());
    for (Entry const& rx : m_xEntries)
        rxStream << rx.m_uTrackHash << rx.m_iOutputHandle;
    rxStream << m_bHasDefault;
}

bool Tolva_FlowGraph_CopyTrack::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    return ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) && rxReader.Read(m_uSourceHash) && rxReader.Read(m_uDestinationHash);
}

void Tolva_FlowGraph_CopyTrack::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_uSourceHash << m_uDestinationHash;
}

Tolva_DMS_Automation_Preset::Tolva_DMS_Automation_Preset() : Tolva_FlowGraph(&Tolva_DMS_Automation::GetNodeFactory()) {}

Tolva_DMS_Automation_Preset::~Tolva_DMS_Automation_Preset()
{
    if (IsExecuting())
        Stop();
}

bool Tolva_DMS_Automation_Preset::ReadPresetRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion != 0 || !ReadFromRecord(rxIn))
        return false;
    // The name is stepped over, not stored, so that the reader ends at the end of the record.
    // WritePresetRecord has to write a string for this, even an empty one.
    return rxIn.SkipString();
}

void Tolva_DMS_Automation_Preset::WritePresetRecord(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u;
    WriteToChunkStream(rxOut);
    rxOut.WriteString(Tolva_String(""));
}

Tolva_DMS_Automation_Preset* Tolva_DMS_Automation::FindAutomationPresetByHash(unsigned int uHash)
{
    auto xIt = s_xPresets.find(uHash);
    return xIt == s_xPresets.end() ? nullptr : xIt->second.get();
}

bool Tolva_DMS_Automation::AddPreset(unsigned int uHash, std::unique_ptr<Tolva_DMS_Automation_Preset> pxPreset)
{
    // A null preset is refused. When the hash is taken, emplace changes nothing and the refused
    // preset is destroyed, so the caller must not keep a raw pointer to it.
    return pxPreset && s_xPresets.emplace(uHash, std::move(pxPreset)).second;
}

void Tolva_DMS_Automation::ClearPresetList()
{
    s_uActivePreset = 0;
    // Destroying a preset stops its graph if it still runs. Pointers got from
    // FindAutomationPresetByHash are invalid afterwards.
    s_xPresets.clear();
}

void Tolva_DMS_Automation::BeginAutomation(unsigned int uHash)
{
    // Hash 0 is let through so that it stops the running preset even though 0 also means none is
    // active. An unknown hash stops it as well.
    if (uHash == s_uActivePreset && uHash != 0)
        return;
    StopAutomation();
    if (Tolva_DMS_Automation_Preset* pxPreset = FindAutomationPresetByHash(uHash))
    {
        // Clears the wait left from an earlier run. A preset started at 100.0 s and selected again
        // at 100.1 s would otherwise have to wait until after 100.25 s; measured from 0 it can
        // start at the next Update.
        pxPreset->m_fLastRestartTime = 0.0f;
        s_uActivePreset = uHash;
    }
}

void Tolva_DMS_Automation::Update()
{
    Tolva_DMS_Automation_Preset* pxPreset = FindAutomationPresetByHash(s_uActivePreset);
    if (!pxPreset)
        return;
    if (pxPreset->IsExecuting())
    {
        pxPreset->Update();
        return;
    }
    // Measured from the last start, not from the end: a graph that ran for 10 s restarts at the
    // next Update, while one that ends at once is held to about four starts a second.
    if (Tolva_Timers::GetLocalUnscaledTime() - pxPreset->m_fLastRestartTime > 0.25f)
    {
        pxPreset->Restart();
        pxPreset->m_fLastRestartTime = Tolva_Timers::GetLocalUnscaledTime();
    }
}

void Tolva_DMS_Automation::StopAutomation()
{
    if (Tolva_DMS_Automation_Preset* pxPreset = FindAutomationPresetByHash(s_uActivePreset))
        if (pxPreset->IsExecuting())
            pxPreset->Stop();
    s_uActivePreset = 0;
}

Tolva_DMS_FlowGraphNodeFactory& Tolva_DMS_Automation::GetNodeFactory()
{
    // Built on the first call, so it exists by the time a preset's constructor takes its address,
    // even during static initialisation.
    static Tolva_DMS_FlowGraphNodeFactory ls_xFactory;
    return ls_xFactory;
}

void Tolva_DMS_Automation::WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut)
{
    rxOut << 0u << s_uActivePreset;
    if (Tolva_DMS_Automation_Preset const* pxPreset = FindAutomationPresetByHash(s_uActivePreset))
        pxPreset->WritePresetRecord(rxOut);
}

bool Tolva_DMS_Automation::ReadStateFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uHash = 0;
    if (!rxIn.Read(uVersion) || uVersion != 0 || !rxIn.Read(uHash))
        return false;
    s_uActivePreset = uHash;
    // The stream does not mark whether a preset record follows; both sides decide by looking up
    // the hash. The presets must therefore be loaded before the state is read, with the same
    // hashes as when it was written.
    if (Tolva_DMS_Automation_Preset* pxPreset = FindAutomationPresetByHash(uHash))
        return pxPreset->ReadPresetRecord(rxIn);
    return true;
}
