#pragma once
// Tolva_Animation_Layer_FullBodyData: what the layer handlers of one entity
// share because it belongs to the entity rather than to a layer. The primary
// handler creates it; its secondaries hold the same object.
//
//   the owner (and its guid, 999 for none) and the owner-set blueprint that
//     answers the reserved blueprint-property hash;
//   the handlers in chain order, parallel to the full-body graph's layer
//     hashes (a missing or destroyed layer keeps a null entry);
//   the property cache every layer's lookup table reads;
//   the sequence random generator, the running sequence's data and start
//   time, the pending start-sequence message and the last three sync
//   records (oldest first).
//
// Threads: the thread that updates the entity's handlers; save and restore
// on the main thread outside the parallel update.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_PropertyCache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Animation_Layer_Graph;
class Tolva_Animation_Layer_Handler;
class Tolva_Blueprint;
class Tolva_Animation_Layer_SequenceManager;
class Tolva_ClientEntity_PhysicalObject;
struct Tolva_AnimLayer_StartSequencePayload;

// The handlers of one entity in chain order, one entry per layer hash of the
// full-body graph (null for a layer that has no handler).
class Tolva_Animation_Layer_HandlerList
{
public:
    void Clear() { m_apxHandlers.clear(); }
    void Append(Tolva_Animation_Layer_Handler* pxHandler) { m_apxHandlers.push_back(pxHandler); }
    // Takes the handler out wherever it stands; the entry stays as null so
    // that the later entries keep their layer hashes.
    void Remove(Tolva_Animation_Layer_Handler const* pxHandler);
    unsigned int GetCount() const { return static_cast<unsigned int>(m_apxHandlers.size()); }
    Tolva_Animation_Layer_Handler* Get(unsigned int uIndex) const { return uIndex < m_apxHandlers.size() ? m_apxHandlers[uIndex] : nullptr; }
    // The handler at the position of the hash in the layer hash list; null
    // for hash 0 and positions past the list.
    Tolva_Animation_Layer_Handler* FindHandler(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uLayerHash) const;

private:
    std::vector<Tolva_Animation_Layer_Handler*> m_apxHandlers;
};

// One blueprint per entry of the full-body graph's blueprint property table:
// what kind-6 states resolve against.
class Tolva_Animation_Layer_BlueprintCache
{
public:
    void Reserve(unsigned int uCount) { m_apxBlueprints.assign(uCount, nullptr); }
    void Clear() { m_apxBlueprints.clear(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_apxBlueprints.size()); }
    Tolva_Blueprint const* GetBlueprintPointer(unsigned int uIndex) const { return uIndex < m_apxBlueprints.size() ? m_apxBlueprints[uIndex] : nullptr; }
    // Ignores an index outside the cache.
    void Set(unsigned int uIndex, Tolva_Blueprint const* pxBlueprint)
    {
        if (uIndex < m_apxBlueprints.size())
            m_apxBlueprints[uIndex] = pxBlueprint;
    }

private:
    std::vector<Tolva_Blueprint const*> m_apxBlueprints;
};

// A start-sequence message kept until the sequence can start.
class Tolva_Animation_Layer_SequenceInfo
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    // Keeps the message's sequence unless its hash is 0 or the pending one
    // is newer; whether it was stored.
    bool StoreSequence(Tolva_AnimLayer_StartSequencePayload const& rxPayload, float fMessageTime, float fServerTime);
    void StoreSequenceData(unsigned int uLength, uint8_t const* puData, uint8_t uFlag);
    void ClearSequenceData();
    void Clear();
    // Hands the data over and leaves the record without any.
    void MoveSequenceData(std::vector<uint8_t>& raucData, uint8_t& ruFlag);

    bool IsPending() const { return m_uSequenceHash != 0; }
    std::vector<uint8_t> const& GetData() const { return m_aucData; }
    uint8_t GetDataFlag() const { return m_uDataFlag; }
    unsigned int GetSequenceHash() const { return m_uSequenceHash; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    unsigned int GetRandomSeed() const { return m_uRandomSeed; }
    float GetMessageTime() const { return m_fMessageTime; }
    float GetServerTime() const { return m_fServerTime; }

private:
    std::vector<uint8_t> m_aucData;
    uint8_t m_uDataFlag = 0;
    unsigned int m_uSequenceHash = 0;
    unsigned int m_uTargetGuid = kuNoGuid;
    unsigned int m_uRandomSeed = 0;
    float m_fMessageTime = 0.0f;
    float m_fServerTime = 0.0f;
};

// Which state of which sequence ran from when to when.
struct Tolva_Animation_Layer_SeqSyncData
{
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    unsigned int m_uSequenceHash = 0;
    uint16_t m_uState = 0xFFFF;
};

class Tolva_Animation_Layer_FullBodyData
{
public:
    // The blueprint-property hash the owner's own blueprint answers.
    static constexpr unsigned int kuOwnBlueprintHash = 0x15BEA84Fu;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuSyncRecords = 3;

    enum FLAGS : uint8_t
    {
        FLAG_BLUEPRINTS_RESOLVED = 0x01,
        FLAG_ORIENTATION_PROPERTIES = 0x02,
        FLAG_RESTART_REQUESTED = 0x04,
        FLAG_CANCEL_REQUESTED = 0x08,
        FLAG_SEQUENCE_DATA = 0x10,
        FLAG_TWEENING_OUT = 0x20,
    };

    explicit Tolva_Animation_Layer_FullBodyData(Tolva_Animation_Layer_Handler* pxPrimary);
    ~Tolva_Animation_Layer_FullBodyData();
    Tolva_Animation_Layer_FullBodyData(Tolva_Animation_Layer_FullBodyData const&) = delete;
    Tolva_Animation_Layer_FullBodyData& operator=(Tolva_Animation_Layer_FullBodyData const&) = delete;

    // Also caches the owner's guid (999 without an owner).
    void SetOwner(Tolva_ClientEntity_PhysicalObject* pxOwner);
    // Owned from here on (a previous manager is destroyed); null for none.
    void SetSequenceManager(Tolva_Animation_Layer_SequenceManager* pxManager);
    Tolva_Animation_Layer_SequenceManager* GetSequenceManager() const { return m_pxSequenceManager.get(); }
    void SetOwnBlueprint(Tolva_Blueprint const* pxBlueprint) { m_pxOwnBlueprint = pxBlueprint; }
    void SetGraph(Tolva_Animation_Layer_Graph const* pxGraph) { m_pxGraph = pxGraph; }

    // Zeroed caches, no sequence data, blueprints to be resolved; the handler
    // list is left to the primary, which fills it as it builds its chain.
    void Initialise(unsigned int uPropertyCount, unsigned int uBlueprintCount, Tolva_Animation_Layer_Graph const* pxGraph, bool bSeparateRaw);
    void Shutdown();
    // Every entry of the graph's blueprint property table, in index order.
    void UpdateAllBlueprints();
    // The reserved hash takes the owner-set blueprint; other hashes have no
    // owner answer yet and store null. An index outside the cache is ignored.
    void UpdateBlueprint(unsigned int uHash, unsigned int uIndex);

    // Null for hash 0, without a graph, or for a hash the graph's layer list
    // does not hold.
    Tolva_Animation_Layer_Handler* FindHandler(unsigned int uLayerHash) const;
    void RemoveHandler(Tolva_Animation_Layer_Handler const* pxHandler) { m_xHandlers.Remove(pxHandler); }
    Tolva_Animation_Layer_HandlerList& GetHandlerList() { return m_xHandlers; }
    Tolva_Animation_Layer_HandlerList const& GetHandlerList() const { return m_xHandlers; }

    // Replaces the running sequence's data and sets the data flag bit. The
    // length travels in 16 bits: a longer block is refused (console line)
    // and leaves no data.
    void StoreSequenceData(unsigned int uLength, uint8_t const* puData, bool bFlag);
    void ClearSequenceData();
    void StoreSequenceDataFromPendingSequence();
    // Extends the newest record when it names the same sequence and state,
    // otherwise pushes the oldest out.
    void ProcessSequenceSyncData(Tolva_Animation_Layer_SeqSyncData const& rxSync);

    Tolva_ClientEntity_PhysicalObject* GetOwner() const { return m_pxOwner; }
    Tolva_Animation_Layer_Handler* GetPrimaryHandler() const { return m_pxPrimary; }
    Tolva_Blueprint const* GetOwnBlueprint() const { return m_pxOwnBlueprint; }
    Tolva_Animation_Layer_Graph const* GetGraph() const { return m_pxGraph; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    Tolva_Animation_Layer_PropertyCache& GetPropertyCache() { return m_xPropertyCache; }
    Tolva_Animation_Layer_PropertyCache const& GetPropertyCache() const { return m_xPropertyCache; }
    Tolva_Animation_Layer_BlueprintCache const& GetBlueprintCache() const { return m_xBlueprintCache; }
    std::vector<uint8_t> const& GetSequenceData() const { return m_aucSequenceData; }
    uint8_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint8_t uFlags) { m_uFlags = uFlags; }
    float GetSequenceStartTime() const { return m_fSequenceStartTime; }
    void SetSequenceStartTime(float fTime) { m_fSequenceStartTime = fTime; }
    unsigned int GetGeneratorA() const { return m_uGeneratorA; }
    unsigned int GetGeneratorB() const { return m_uGeneratorB; }
    unsigned int GetGeneratorOutput() const { return m_uGeneratorOutput; }
    void SetGenerator(unsigned int uA, unsigned int uB, unsigned int uOutput)
    {
        m_uGeneratorA = uA;
        m_uGeneratorB = uB;
        m_uGeneratorOutput = uOutput;
    }
    Tolva_Animation_Layer_SequenceInfo& GetPendingSequence() { return m_xPendingSequence; }
    Tolva_Animation_Layer_SequenceInfo const& GetPendingSequence() const { return m_xPendingSequence; }
    std::array<Tolva_Animation_Layer_SeqSyncData, kuSyncRecords> const& GetSyncHistory() const { return m_axSyncHistory; }

private:
    friend struct Tolva_Animation_Layer_FullBodyDataTestAccess;

    Tolva_ClientEntity_PhysicalObject* m_pxOwner = nullptr;
    Tolva_Animation_Layer_Handler* m_pxPrimary = nullptr;
    Tolva_Blueprint const* m_pxOwnBlueprint = nullptr;
    Tolva_Animation_Layer_Graph const* m_pxGraph = nullptr;
    std::unique_ptr<Tolva_Animation_Layer_SequenceManager> m_pxSequenceManager;
    Tolva_Animation_Layer_PropertyCache m_xPropertyCache;
    Tolva_Animation_Layer_BlueprintCache m_xBlueprintCache;
    Tolva_Animation_Layer_HandlerList m_xHandlers;
    unsigned int m_uOwnerGuid = kuNoGuid;
    unsigned int m_uGeneratorA = 0xFFFFFFFFu;
    unsigned int m_uGeneratorB = 0;
    unsigned int m_uGeneratorOutput = 0;
    float m_fSequenceStartTime = -1.0f;
    std::vector<uint8_t> m_aucSequenceData;
    uint8_t m_uFlags = 0;
    Tolva_Animation_Layer_SequenceInfo m_xPendingSequence;
    std::array<Tolva_Animation_Layer_SeqSyncData, kuSyncRecords> m_axSyncHistory{};
};
