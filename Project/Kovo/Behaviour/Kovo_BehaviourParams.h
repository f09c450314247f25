#pragma once
// Kovo_BehaviourParams: the static parameter record of one node of an
// authored behaviour tree, and the base of every record kind. It names its
// own record type and the runtime behaviour type the brain creates for it,
// carries a per-tree unique identifier, the enabled and update-on-finish
// switches, and the tree links (parent, first child, next sibling; a record
// owns its children).
//
// Records come from the factory (Create), which asks the game's hook
// Project_Create first and then the framework's table; each record family
// fills the table with its creators (RegisterCreator) when it starts.
//
// Record tree, current layout (WriteTreeToChunkStream / ReadTreeFromChunkStream):
//   u32 0, u32 type, u32 behaviour type, u32 child count, the child trees,
//   then the record's own fields. A null tree is the three words 0, 0, 0.
// Older layout (read only): u32 type, u32 behaviour type, the own fields,
//   u32 child count, the child trees; children that read as null are skipped.
// A stored tree nests at most kuMaxTreeDepth levels; a deeper one fails.
//
// Base record, version 8: u32 version, u32 unique id, bool enabled, bool
// update on finish, two strings (written null), a bool (false) and a word
// (0) that carry nothing. Versions 3 to 8 are read; derived records write
// their own version, then their base's record, then their fields.
//
// Threads: records are read on the loading thread and then only read.
#include <map>

class Tolva_Chunk_Stream;
class Tolva_Message;

class Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuRecordVersion = 8;
    static constexpr unsigned int kuMaxTreeDepth = 64;
    static constexpr unsigned int kuPlainTypeID = 1;

    typedef Kovo_BehaviourParams* (*CreatorFn)(unsigned int uTypeID, unsigned int uBehaviourTypeID);

    Kovo_BehaviourParams(unsigned int uTypeID, unsigned int uBehaviourTypeID);
    explicit Kovo_BehaviourParams(unsigned int uBehaviourTypeID) : Kovo_BehaviourParams(kuPlainTypeID, uBehaviourTypeID) {}
    Kovo_BehaviourParams(Kovo_BehaviourParams const&) = delete;
    Kovo_BehaviourParams& operator=(Kovo_BehaviourParams const&) = delete;

    // Virtual slots, in their fixed order.
    virtual ~Kovo_BehaviourParams();
    virtual bool IsBaseOrDerivativeOf(unsigned int uTypeID) const { return uTypeID == kuPlainTypeID; }
    virtual bool IsDebugOnlyNode() const { return false; }
    // False when the record was cut short (what arrived is kept).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool HandleMessage(Tolva_Message const*) { return false; }

    // Fields.
    unsigned int GetUniqueID() const { return m_uUniqueID; }
    void SetUniqueID(unsigned int uID) { m_uUniqueID = uID; }
    unsigned int GetTypeID() const { return m_uTypeID; }
    unsigned int GetBehaviourTypeID() const { return m_uBehaviourTypeID; }
    Kovo_BehaviourParams* GetParent() const { return m_pxParent; }
    Kovo_BehaviourParams* GetFirstChild() const { return m_pxFirstChild; }
    Kovo_BehaviourParams* GetNextSibling() const { return m_pxNextSibling; }
    bool GetEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool GetUpdateOnFinish() const { return m_bUpdateOnFinish; }
    void SetUpdateOnFinish(bool bUpdate) { m_bUpdateOnFinish = bUpdate; }

    // The shared record of nodes that have none of their own.
    static Kovo_BehaviourParams const s_xEmptyParams;

    // ---------------------------------------------------------------------
    // Factory and streams.
    static Kovo_BehaviourParams* Create(unsigned int uTypeID, unsigned int uBehaviourTypeID);
    // The framework's creator of a record type (null removes it); families
    // register theirs when they start. Type 1 (the plain record) is built in.
    static void RegisterCreator(unsigned int uTypeID, CreatorFn pfnCreate);
    static void Test_ResetCreators();
    // The game's record kinds (and its own records for framework types);
    // null for types it does not know.
    static Kovo_BehaviourParams* Project_Create(unsigned int uTypeID, unsigned int uBehaviourTypeID);

    static Kovo_BehaviourParams* ReadTreeFromChunkStream(Tolva_Chunk_Stream& rxStream, bool& rbOk);
    static void WriteTreeToChunkStream(Kovo_BehaviourParams const* pxRoot, Tolva_Chunk_Stream& rxStream);
    // One record without children: marker, type, behaviour type, own fields.
    static void CreateTreeFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_BehaviourParams*& rpxOut);
    // The older layout (each record before its children).
    static Kovo_BehaviourParams* ReadTreeFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // ---------------------------------------------------------------------
    // Links and searches.
    void LinkChild(Kovo_BehaviourParams* pxChild);
    void LinkChildBefore(Kovo_BehaviourParams* pxChild, Kovo_BehaviourParams* pxExisting);
    void LinkChildAfter(Kovo_BehaviourParams* pxChild, Kovo_BehaviourParams* pxExisting);
    void LinkSibling(Kovo_BehaviourParams* pxRecord);
    // Clears the child's parent link, then removes it from the direct
    // children; false when it was not one.
    bool UnlinkChild(Kovo_BehaviourParams* pxChild);
    bool UnlinkSibling(Kovo_BehaviourParams* pxRecord);
    static Kovo_BehaviourParams* GetChildWithType(Kovo_BehaviourParams const* pxRecord, unsigned int uTypeID, bool bRecursive);
    Kovo_BehaviourParams* GetSiblingWithType(unsigned int uTypeID) const;
    Kovo_BehaviourParams* GetParentWithType(unsigned int uTypeID) const;
    unsigned int GetNumChildren(bool bDirectOnly) const;
    Kovo_BehaviourParams* DoFindByUniqueID(unsigned int uUniqueID);
    Kovo_BehaviourParams const* DoFindByUniqueID(unsigned int uUniqueID) const;
    bool DoHandleMessage(Tolva_Message const* pxMessage);

    // ---------------------------------------------------------------------
    // Per-tree unique identifiers, from the tree's node counter.
    void AllocatePerTreeUniqueID(unsigned int& ruTreeCounter);
    // Numbers this record and its subtree in pre-order; records that had an
    // identifier note (old, new) in the map.
    void DoAllocatePerTreeUniqueID(unsigned int& ruTreeCounter, std::map<unsigned int, unsigned int>& rxOldToNew);

protected:
    // The base record's fields after its version word.
    static constexpr unsigned int kuOldestVersion = 3;

private:
    static Kovo_BehaviourParams* ReadTree(Tolva_Chunk_Stream& rxStream, bool& rbOk, unsigned int uDepth);
    static Kovo_BehaviourParams* ReadOldTree(Tolva_Chunk_Stream& rxStream, unsigned int uDepth, bool& rbTooDeep);

    unsigned int m_uUniqueID = 0;
    unsigned int m_uTypeID;
    unsigned int m_uBehaviourTypeID;
    Kovo_BehaviourParams* m_pxParent = nullptr;
    Kovo_BehaviourParams* m_pxFirstChild = nullptr;
    Kovo_BehaviourParams* m_pxNextSibling = nullptr;
    bool m_bEnabled = true;
    bool m_bUpdateOnFinish = false;
};
