/*
 * Loads, saves and owns the start data of a play-move action. The move hash selects a description
 * in the move registry, and that description creates, reads and writes the data.
 * ReadFromChunkStream reads the hash first, gets the data through ReadMoveData and hands it to
 * SetMoveData, which makes the record its owner until it is replaced or the record is destroyed.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"

#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

Kovo_BehaviourParams_BTA_PlayMove::Kovo_BehaviourParams_BTA_PlayMove(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
{
    SetUpdateOnFinish(true);
}

Kovo_BehaviourParams_BTA_PlayMove::~Kovo_BehaviourParams_BTA_PlayMove()
{
    FreeMoveData(m_pxMoveData);
}

// The held data is freed before the new pointer is stored, so the caller must not pass the pointer
// already held.
void Kovo_BehaviourParams_BTA_PlayMove::SetMoveData(Tolva_Msg_Move* pxData)
{
    FreeMoveData(m_pxMoveData);
    m_pxMoveData = pxData;
}

// Runs no destructor, only releases the memory. Null is accepted, and the caller's pointer is
// cleared so it cannot be freed twice.
void Kovo_BehaviourParams_BTA_PlayMove::FreeMoveData(Tolva_Msg_Move*& rpxData)
{
    ::operator delete(static_cast<void*>(rpxData));
    rpxData = nullptr;
}

Kovo_Move_DescNode const* Kovo_BehaviourParams_BTA_PlayMove::FindDescription(unsigned int uMoveHash)
{
    Kovo_Move_Registry const* pxRegistry = Kovo_System::GetMoveRegistry();
    return pxRegistry ? pxRegistry->GetMoveDescNodeByHash(uMoveHash) : nullptr;
}

bool Kovo_BehaviourParams_BTA_PlayMove::ReadMoveData(Tolva_Chunk_Stream& rxStream, unsigned int uMoveHash, bool bFlag,
                                                     bool bSized, Tolva_Msg_Move*& rpxData)
{
    rpxData = nullptr;
    Kovo_Move_DescNode const* pxDescription = FindDescription(uMoveHash);
    unsigned int uSize = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        bool bPresent = true;
        if (bFlag && !xIn.ReadBool(bPresent))
            return false;
        if (!bPresent)
            return true;
        // The size is tested before the buffer is allocated, so a damaged size cannot ask for a
        // huge one. 65536 bytes pass if the stream still holds them; 65537 are refused.
        if (bSized && (!xIn.Read(uSize) || uSize > kuMaxMoveDataBytes || !xIn.HasRoomFor(uSize, 1)))
        {
            Tolva_CommandConsole::Printf("Play-move record: move data of %u bytes past the bytes left\n", uSize);
            return false;
        }
        // With a size of 24, an unknown move skips 24 bytes and succeeds with null data.
        if (!pxDescription)
            return !bSized || xIn.Skip(uSize);
        if (bSized)
        {
            // The description reads from those bytes alone: one that reads
            // more or less than it wrote cannot pull the rest of the tree
            // out of step.
            std::vector<unsigned char> aucBytes(uSize);
            if (uSize && !xIn.ReadBytes(aucBytes.data(), uSize))
                return false;
            rpxData = pxDescription->CreateMoveMessage();
            Tolva_Chunk_Memory_Stream xData(static_cast<void const*>(aucBytes.data()), uSize);
            // A failure here drops the data but not the record: the bytes have already been taken
            // from rxStream, so the next field still lines up.
            if (rpxData && !pxDescription->ReadFromChunkStream(*rpxData, xData))
            {
                Tolva_CommandConsole::Printf("Play-move record: the data of move 0x%08X does not read\n", uMoveHash);
                FreeMoveData(rpxData);
            }
            return true;
        }
    }
    rpxData = pxDescription->CreateMoveMessage();
    // Without a size the description reads the record's stream directly. After a failure the
    // position of the next field is unknown, so the whole read fails.
    if (rpxData && !pxDescription->ReadFromChunkStream(*rpxData, rxStream))
    {
        FreeMoveData(rpxData);
        return false;
    }
    return true;
}

void Kovo_BehaviourParams_BTA_PlayMove::WriteMoveData(Tolva_Chunk_Stream& rxStream, unsigned int uMoveHash,
                                                      Tolva_Msg_Move const* pxData)
{
    Kovo_Move_DescNode const* pxDescription = pxData ? FindDescription(uMoveHash) : nullptr;
    // Null data and an unknown move both store a lone false, which ReadMoveData takes as no data.
    rxStream << (pxDescription != nullptr);
    if (!pxDescription)
        return;
    // The size must match what the description writes next, since the reader confines it to that
    // many bytes.
    rxStream << pxDescription->GetSizeOfChunkData(*pxData);
    pxDescription->WriteToChunkStream(*pxData, rxStream);
}

bool Kovo_BehaviourParams_BTA_PlayMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (!ReadBaseRecord(rxStream))
        return false;
    // A newer record succeeds with its base part read and its hash and move data untouched.
    if (uVersion > kuVersion)
        return true;
    if (uVersion <= 2)
        SetUpdateOnFinish(true);
    unsigned int uHash = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uHash))
            return false;
    }
    Tolva_Msg_Move* pxData = nullptr;
    bool const bOk = ReadMoveData(rxStream, uHash, uVersion >= 1, uVersion >= 1, pxData);
    // Hash and data are replaced together, even on failure, so data from an earlier read cannot
    // stay beside a new hash.
    m_uMoveHash = uHash;
    SetMoveData(pxData);
    if (!bOk)
        return false;
    Tolva_RecordReader xIn(rxStream);
    return uVersion < 2 || xIn.ReadBool(m_bCanBeInterrupted);
}

void Kovo_BehaviourParams_BTA_PlayMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uMoveHash;
    WriteMoveData(rxStream, m_uMoveHash, m_pxMoveData);
    rxStream << m_bCanBeInterrupted;
}
