/*
 * Writes a line of linked tactical nodes into the sample level and can later confirm that the
 * built file holds them. Both halves depend on LinksOf: Write stores its lists in the records, and
 * Check rebuilds the same lists to compare with the last bytes of each record it reads back. The
 * comparison runs in a stream handler that reports through a file-wide counter, so the counter is
 * cleared before each load.
 */
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <vector>

namespace Tamber4_TacticalSamples
{
namespace
{
// Each node's links: its neighbours along the line.
std::vector<unsigned int> LinksOf(unsigned int uIndex)
{
    std::vector<unsigned int> xLinks;
    // The ends have one neighbour each: index 0 gives {8721}, 1 gives {8720, 8722} and 2 gives
    // {8721}. The test also keeps the unsigned index from wrapping below 0.
    if (uIndex > 0)
        xLinks.push_back(kauTacticalNodeGuids[uIndex - 1]);
    if (uIndex + 1 < kuTacticalNodes)
        xLinks.push_back(kauTacticalNodeGuids[uIndex + 1]);
    return xLinks;
}

// The game's tactical node record: i32 version 2, the engine's node
// record, u32 count and the linked guids, u32 count (0) of the second list.
class GameTacticalNode final : public Tolva_ServerEntity_Node
{
public:
    GameTacticalNode(unsigned int uGuid, std::vector<unsigned int> xLinks)
        : Tolva_ServerEntity_Node(kusTacticalNodeClass, uGuid), m_xLinks(std::move(xLinks))
    {
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        // These writes are the record's format, in order; EndsWithLinks needs the links and the
        // zero count to stay last.
        out << 2;
        Tolva_ServerEntity_Node::WriteToChunkStream(out);
        out << static_cast<unsigned int>(m_xLinks.size());
        for (unsigned int const uGuid : m_xLinks)
            out << uGuid;
        out << 0u;
    }

private:
    std::vector<unsigned int> m_xLinks;
};

unsigned int s_uGoodRecords = 0;

// Whether the record ends with the node's links and an empty second list.
bool EndsWithLinks(std::vector<char> const& acRecord, std::vector<unsigned int> const& rxLinks)
{
    std::vector<unsigned int> xTail;
    xTail.push_back(static_cast<unsigned int>(rxLinks.size()));
    xTail.insert(xTail.end(), rxLinks.begin(), rxLinks.end());
    xTail.push_back(0u);
    size_t const uTailBytes = xTail.size() * sizeof(unsigned int);
    // The middle node's tail is {2, 8720, 8722, 0}, 16 bytes, so its record must be longer than
    // 20. The size test also keeps the subtraction from reaching before the buffer.
    return acRecord.size() > uTailBytes + sizeof(int) &&
           std::memcmp(acRecord.data() + acRecord.size() - uTailBytes, xTail.data(), uTailBytes) == 0;
}

bool CountRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) != kusTacticalNodeClass)
        return true;
    // A node with the wrong links adds nothing, and one stored twice counts twice; either fault
    // alone moves the total off kuTacticalNodes.
    for (unsigned int u = 0; u < kuTacticalNodes; ++u)
        if (rxHeader.m_auExtraWords[0] == kauTacticalNodeGuids[u] && EndsWithLinks(acRecord, LinksOf(u)))
            ++s_uGoodRecords;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    for (unsigned int u = 0; u < kuTacticalNodes; ++u)
    {
        GameTacticalNode xNode(kauTacticalNodeGuids[u], LinksOf(u));
        xNode.SetPosition(Tolva_Vector_3(kafNodeX[u], 0.0f, kfNodeZ));
        Tamber4_WorldSamples::WriteServerHalf(out, xNode);
    }
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountRecord);
    s_uGoodRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uGoodRecords == kuTacticalNodes;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u linked tactical nodes)",
                                 bOk ? "has its tactical nodes" : "DOES NOT have its tactical nodes", s_uGoodRecords);
    // Handlers registered before the call are gone as well, so a later load has to register its
    // own.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_TacticalSamples
