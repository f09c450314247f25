#pragma once
// Tolva_ServerEntity_Node: the placed AI location node (class 53), base of
// every node kind: a position, a bit-field word and the guids of the nodes it
// links to. Live nodes are listed by guid in s_xNodeList; s_xNodeKDTree holds
// their positions for radius queries once BuildKDTree has run after a load.
//
// Bit-field word: bit 0 enabled, bit 1 occupied, bits 4-11 the link count.
// 8-bit counters in that word saturate at 255 and never spill into the bits
// above them.
//
// Record (engine record, version below 1000; version 1 written): u32
// version; the server half's record; position (3 f32); u32 bit-field word;
// from version 1 a u32 guid per link (count from bits 4-11). Version 0 has no
// link guids (its count reads as 0). A record that is cut short, has an
// unknown version or a position that is not finite is refused with a console
// line; the node then keeps what it had.
//
// Threads: main thread; the k-d tree is read by AI workers between builds.
#include "Tolva/Independent/AI/Tolva_KDTree.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <utility>
#include <vector>

class Tolva_ServerNode_OrientedNode;
class Tolva_ServerNode_SpawnPoint;

class Tolva_ServerEntity_Node : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 53;
    static constexpr char const* kszClassName = "TolvaEntityClass_Node";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuBitEnabled = 0x1u;
    static constexpr unsigned int kuBitOccupied = 0x2u;
    static constexpr unsigned int kuLinkCountShift = 4;

    // Enabled, not occupied, at the origin; joins s_xNodeList.
    Tolva_ServerEntity_Node(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_Node() override;
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition);
    unsigned int GetBitField() const { return m_uBitField; }
    bool IsEnabled() const { return (m_uBitField & kuBitEnabled) != 0; }
    void SetEnabled(bool bEnabled);
    bool IsOccupied() const { return (m_uBitField & kuBitOccupied) != 0; }
    void SetIsOccupied(bool bOccupied);
    // Enabled, active and not occupied.
    virtual bool IsAvailable() const;
    // Node kinds with an area answer whether it holds the position.
    virtual bool Contains(Tolva_Vector_3 const&) const { return false; }

    unsigned int GetNumLinks() const { return GetCounter8(m_uBitField, kuLinkCountShift); }
    // The guid of a link, 0 for an index past the links.
    unsigned int GetLinkGuid(unsigned int uIndex) const { return uIndex < m_xLinks.size() ? m_xLinks[uIndex] : 0u; }
    // At most 255 links are kept.
    void SetLinks(unsigned int const* puGuids, unsigned int uCount);

    // The 8-bit counter at the shift of a word, and the word with it set to a
    // value limited to 255.
    static unsigned int GetCounter8(unsigned int uWord, unsigned int uShift) { return (uWord >> uShift) & 0xFFu; }
    static unsigned int SetCounter8(unsigned int uWord, unsigned int uShift, unsigned int uValue)
    {
        return (uWord & ~(0xFFu << uShift)) | ((uValue > 0xFFu ? 0xFFu : uValue) << uShift);
    }

    // The live node of a guid (null for none or a destroyed one), and the
    // k-d tree over every live node's position (guid order), its build and
    // its reset.
    static Tolva_ServerEntity_Node* FindNode(unsigned int uGuid) { return s_xNodeList.FindEntity(uGuid, true); }
    static Tolva_KDTree const& GetNodeKDTree() { return s_xNodeKDTree; }
    // Moves whenever any node's enabled or occupied bit, links or (for a
    // spline) end node may have changed: a walk's cache of which links lead
    // where is current while it and the lists' write sequences stand still.
    // Main thread.
    static unsigned int GetStateChanges() { return s_uStateChanges; }
    static unsigned int GetNumNodes() { return s_xNodeList.GetCount(); }
    static void BuildKDTree();
    static void ResetKDTree() { s_xNodeKDTree.Reset(); }

    // The node as an oriented node or a spawn point when it is one (null
    // otherwise): kinds are told by the class, not by run-time type tests.
    virtual Tolva_ServerNode_OrientedNode* AsOrientedNode() { return nullptr; }
    virtual Tolva_ServerNode_SpawnPoint* AsSpawnPoint() { return nullptr; }
    // A k-d tree over the live nodes of a list. ForEach walks in guid order,
    // so the tree is the same on every run.
    template <class T>
    static void BuildKDTreeOf(Tolva_EntityHashTable<T>& rxList, Tolva_KDTree& rxTree)
    {
        std::vector<Tolva_KDTree::Entry> xEntries;
        xEntries.reserve(rxList.GetCount());
        rxList.ForEach([&xEntries](T* pxNode) {
            if (pxNode && !pxNode->IsDestroyed())
                xEntries.push_back({pxNode->GetPosition(), pxNode->GetGuid(), pxNode->GetClassID()});
        });
        rxTree.Build(std::move(xEntries));
    }

protected:
    static void NoteStateChange() { ++s_uStateChanges; }

    unsigned int m_uBitField = kuBitEnabled;

private:
    static Tolva_EntityHashTable<Tolva_ServerEntity_Node> s_xNodeList;
    static Tolva_KDTree s_xNodeKDTree;
    static unsigned int s_uStateChanges;

    Tolva_Vector_3 m_xPosition;
    std::vector<unsigned int> m_xLinks;
};
