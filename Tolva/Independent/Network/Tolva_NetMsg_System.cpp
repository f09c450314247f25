#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"

void Tolva_NetMsg_System::Reset()
{
    Tolva_NetMsg::UnregisterAll();
}

void Tolva_NetMsg_System::Shutdown()
{
    Tolva_NetMsg::UnregisterAll();
}

bool Tolva_NetMsg_System::UnpackMessageData(Tolva_Message& rxMessage, unsigned int uPackedSize, void const* pPacked)
{
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(rxMessage.usMsgID, rxMessage.usEntityClassification);
    if (!pxType || pxType->GetRecordSize() != rxMessage.uDataSize || !rxMessage.pData || (uPackedSize && !pPacked))
        return false;
    Tolva_BitUnpacker xUnpacker(pPacked, uPackedSize);
    return pxType->UnpackWholeMessage(rxMessage.pData, xUnpacker);
}

bool Tolva_NetMsg_System::SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings)
{
    return Tolva_NetMsg_CompressedPositions::SetCompression(xSettings);
}

Tolva_NetMsg_CompressedPositionSettings const& Tolva_NetMsg_System::GetPositionCompression()
{
    return Tolva_NetMsg_CompressedPositions::GetCompression();
}

bool Tolva_NetMsg_System::CanCompressPosition(Tolva_Vector_3 const& xPosition)
{
    return Tolva_NetMsg_CompressedPositions::CanCompress(xPosition);
}

float Tolva_NetMsg_System::GetCompressedPosMaxX()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxX;
}

float Tolva_NetMsg_System::GetCompressedPosMaxY()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxY;
}

float Tolva_NetMsg_System::GetCompressedPosMaxZ()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxZ;
}

void Tolva_NetMsg_System::CompressPosition(Tolva_Vector_3 const& xPosition, Tolva_BitPacker& rxPacker)
{
    unsigned int uX = 0, uY = 0, uZ = 0;
    Tolva_NetMsg_CompressedPositions::FromVector(xPosition, uX, uY, uZ);
    rxPacker.Pack(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
    rxPacker.Pack(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
    rxPacker.Pack(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
}

void Tolva_NetMsg_System::UncompressPosition(Tolva_Vector_3& xPosition, Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uX = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsX());
    unsigned int const uY = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsY());
    unsigned int const uZ = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsZ());
    Tolva_NetMsg_CompressedPositions::ToVector(xPosition, uX, uY, uZ);
}
