/*
 * Keeps the projector look-up tables of the loaded levels in one list, read from and written to a
 * chunk stream and found by key. Load appends, so tables from several chunks add up until Shutdown
 * empties the list, and Find searches from the newest backwards.
 */
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

std::vector<Tolva_ProjectorTextureLUT_System::Table> Tolva_ProjectorTextureLUT_System::s_xTables;

void Tolva_ProjectorTextureLUT_System::Shutdown()
{
    s_xTables.clear();
    s_xTables.shrink_to_fit();
}

bool Tolva_ProjectorTextureLUT_System::Load(Tolva_Chunk_Stream& rxStream, int)
{
    Tolva_RecordReader xIn(rxStream);
    int iCount = 0;
    // The room check comes before the allocation, so a damaged count cannot ask for a huge vector.
    // Each table needs 196 bytes, so a count of 3 needs 588.
    if (!xIn.Read(iCount) || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 4 + kuTableSize))
        return false;
    // Read into a local vector first: a failure part way leaves the shared list as it was.
    std::vector<Table> xTables(static_cast<unsigned int>(iCount));
    for (Table& rxTable : xTables)
        if (!xIn.Read(rxTable.m_uKey) || !xIn.ReadBytes(rxTable.m_aucTexels, kuTableSize))
            return false;
    // Growing the list can move its tables, so a pointer from an earlier Find must not be kept
    // across a Load.
    s_xTables.insert(s_xTables.end(), xTables.begin(), xTables.end());
    return true;
}

void Tolva_ProjectorTextureLUT_System::Write(Tolva_Chunk_Stream& rxStream)
{
    // Must keep the order and sizes that Load reads: count, then key and texels for each table.
    rxStream << static_cast<int>(s_xTables.size());
    for (Table const& rxTable : s_xTables)
    {
        rxStream << rxTable.m_uKey;
        rxStream.Write(kuTableSize, rxTable.m_aucTexels);
    }
}

Tolva_ProjectorTextureLUT_System::Table const* Tolva_ProjectorTextureLUT_System::Find(unsigned int uKey)
{
    // Later tables stand in front, as entries added at the head of a bucket would.
    for (auto it = s_xTables.rbegin(); it != s_xTables.rend(); ++it)
        if (it->m_uKey == uKey)
            return &*it;
    return nullptr;
}
