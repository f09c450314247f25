#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"

std::vector<Tolva_PBRCubemapVolume_System::Volume> Tolva_PBRCubemapVolume_System::s_xVolumes;
unsigned int Tolva_PBRCubemapVolume_System::s_uWidth = 256;
unsigned int Tolva_PBRCubemapVolume_System::s_uNumMips = 0;

namespace Tolva_PBRCubemapVolume_System_Local
{
namespace
{
template <class A>
bool Transfer(A& a, std::vector<Tolva_PBRCubemapVolume_System::Volume>& rxVolumes, unsigned int& ruWidth, unsigned int& ruMips)
{
    unsigned int uCount = static_cast<unsigned int>(rxVolumes.size());
    if (!a.Count(uCount, 39 * 4))
        return false;
    if (!uCount)
        return true;
    if (A::kbReading)
        rxVolumes.resize(uCount);
    for (Tolva_PBRCubemapVolume_System::Volume& rxVolume : rxVolumes)
    {
        a.V(rxVolume.m_afBox);
        a.V(rxVolume.m_afInverseBox);
        a.V(rxVolume.m_afCapturePoint);
        a.V(rxVolume.m_afSphere);
    }
    a.V(ruWidth);
    a.V(ruMips);
    return a.Ok();
}
} // namespace
} // namespace Tolva_PBRCubemapVolume_System_Local

void Tolva_PBRCubemapVolume_System::Shutdown()
{
    s_xVolumes.clear();
    s_xVolumes.shrink_to_fit();
}

bool Tolva_PBRCubemapVolume_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int)
{
    Shutdown();
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    std::vector<Volume> xVolumes;
    unsigned int uWidth = s_uWidth, uMips = s_uNumMips;
    if (!Tolva_PBRCubemapVolume_System_Local::Transfer(xReader, xVolumes, uWidth, uMips))
        return false;
    s_xVolumes = std::move(xVolumes);
    s_uWidth = uWidth;
    s_uNumMips = uMips;
    return true;
}

void Tolva_PBRCubemapVolume_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Tolva_PBRCubemapVolume_System_Local::Transfer(xWriter, s_xVolumes, s_uWidth, s_uNumMips);
}
