#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"

#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTA_PlayMove::~ZT_BehaviourParams_BTA_PlayMove() { FreeExtraData(); }

void ZT_BehaviourParams_BTA_PlayMove::FreeExtraData()
{
    if (!m_pExtraData)
        return;
    // The description that made it frees it; one gone since (its registry
    // refilled) leaves nothing that knows the data's kind.
    if (Kovo_Move_DescNode const* pxDescription = FindDescription(m_uExtraDataMove))
        pxDescription->DestroyExtraData(m_pExtraData);
    m_pExtraData = nullptr;
}

void ZT_BehaviourParams_BTA_PlayMove::SetExtraData(void* pData)
{
    FreeExtraData();
    m_pExtraData = pData;
    m_uExtraDataMove = m_uMoveHash;
}

bool ZT_BehaviourParams_BTA_PlayMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion) || !Kovo_BehaviourParams_BTA_PlayMove::ReadFromChunkStream(rxStream))
        return false;
    // A move without a description cannot be played, and its extra data's
    // length is the description's to know: refused whatever the version.
    Kovo_Move_DescNode const* const pxDescription = FindDescription(m_uMoveHash);
    if (!pxDescription)
    {
        Tolva_CommandConsole::Printf("Play move record: move 0x%08X has no description, its extra data cannot be read: refused\n",
                                     m_uMoveHash);
        return false;
    }
    if (uVersion != kuGameVersion)
    {
        Tolva_CommandConsole::Printf("Play move record: game version %u is not read (at most %u)\n", uVersion, kuGameVersion);
        return true;
    }
    void* const pData = pxDescription->CreateExtraData();
    if (!pData)
        return true;
    if (!pxDescription->ReadExtraData(rxStream, pData))
    {
        pxDescription->DestroyExtraData(pData);
        return false;
    }
    SetExtraData(pData);
    return true;
}

void ZT_BehaviourParams_BTA_PlayMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuGameVersion;
    Kovo_BehaviourParams_BTA_PlayMove::WriteToChunkStream(rxStream);
    Kovo_Move_DescNode const* const pxDescription = FindDescription(m_uMoveHash);
    if (!pxDescription)
        return;
    // A description that declares extra data writes it; a record without
    // its own writes the description's defaults, so that it reads back.
    if (m_pExtraData && m_uExtraDataMove == m_uMoveHash)
    {
        pxDescription->WriteExtraData(rxStream, m_pExtraData);
        return;
    }
    if (void* const pDefaults = pxDescription->CreateExtraData())
    {
        pxDescription->WriteExtraData(rxStream, pDefaults);
        pxDescription->DestroyExtraData(pDefaults);
    }
}
