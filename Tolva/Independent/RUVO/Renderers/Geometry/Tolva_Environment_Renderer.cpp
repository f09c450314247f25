#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Tolva_Environment_Renderer::ReadIrradianceTextureHashes(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    std::vector<unsigned int> xHashes(uCount);
    for (unsigned int& ru : xHashes)
        rxIn.Read(ru);
    if (!rxIn.IsOk())
        return false;
    s_xIrradianceTextureHashes = std::move(xHashes);
    return true;
}
