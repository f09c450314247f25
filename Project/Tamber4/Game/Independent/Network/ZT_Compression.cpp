#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

void ZT_Compression::PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
{
    Tolva_NetMsg_System::CompressPosition(xValue, rxPacker);
}

Tolva_Vector_3 ZT_Compression::UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker)
{
    Tolva_Vector_3 xValue;
    Tolva_NetMsg_System::UncompressPosition(xValue, rxUnpacker);
    return xValue;
}
