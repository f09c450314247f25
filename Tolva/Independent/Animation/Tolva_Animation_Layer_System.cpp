#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"

unsigned int Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs = 0;
Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> Tolva_Animation_Layer_System::s_xLayerList;
Tolva_Collection_Vector<Tolva_Animation_Layer_SequenceGraph> Tolva_Animation_Layer_System::s_xSequenceList;

void Tolva_Animation_Layer_System::Initialise() { Tolva_Chunk_Animation::RegisterHandlers(); }

void Tolva_Animation_Layer_System::Shutdown()
{
    s_xLayerList.Release();
    s_xSequenceList.Release();
    s_uNumFullBodyLayerGraphs = 0;
}

bool Tolva_Animation_Layer_System::InitialiseArrays(unsigned int uFullBody, unsigned int uGraphs, unsigned int uSequences)
{
    s_xLayerList.Release();
    s_xSequenceList.Release();
    s_uNumFullBodyLayerGraphs = uFullBody;
    return s_xLayerList.Reserve(uGraphs) && s_xSequenceList.Reserve(uSequences);
}

void Tolva_Animation_Layer_System::PostLoadInitialise()
{
    for (unsigned int u = 0; u < s_uNumFullBodyLayerGraphs && u < s_xLayerList.GetCount(); ++u)
        s_xLayerList[u].PostLoadInitialise(s_xLayerList);
}
