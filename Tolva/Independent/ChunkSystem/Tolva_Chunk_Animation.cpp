/*
 * Reads the animation-selection chunks into the systems that own the objects, and writes them back
 * in the same field order. A chunk handler with a body to read first checks the version, then
 * reads its leading counts, hash or name, and lets the object read its own record from the stream.
 * A false answer makes the loader drop that chunk alone. The facial handlers get a file handle
 * instead of a stream and wrap it, so that from there on they read like the others.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Chunk_Animation_Local
{
namespace
{
// Accepts exactly one version, neither older nor newer. It runs before a byte of the body is read,
// so a refused chunk is skipped whole by its size.
bool CheckVersion(Tolva_Chunk_Header const& rxHeader, int iVersion)
{
    if (rxHeader.m_iVersion == iVersion)
        return true;
    Tolva_CommandConsole::Printf("Chunk \"%s\": version %d is not read (only %d)", Tolva_ChunkIDText(rxHeader.m_uID).acText,
                                 rxHeader.m_iVersion, iVersion);
    return false;
}

// Appends default graphs to a list reserved for them and reads each in place;
// false when the list is full or a record is damaged.
template <class T>
bool ReadGraphs(Tolva_Collection_Vector<T>& rxList, unsigned int uCount, Tolva_Chunk_Stream& rxStream)
{
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The capacity is tested before the push, so the list never grows past what
        // InitialiseArrays reserved. The empty graph is pushed first and then filled where it
        // lies.
        if (rxList.GetCount() >= rxList.GetCapacity() || !rxList.PushBack(T()))
            return false;
        if (!rxList[rxList.GetCount() - 1].ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"AALG\": graph %u is damaged", u);
            // Takes out the half-read graph, which is the last element. The list then holds only
            // graphs that were read completely, and those before it stay.
            rxList.RemoveIndex(rxList.GetCount() - 1);
            return false;
        }
    }
    return true;
}

// "FACE" and "FAAN": the hash, then the object made by pfnCreate.
template <class T>
bool ProcessFacial(Tolva_Chunk_Header const& rxHeader, int iFileHandle,
                   T* (*pfnCreate)(unsigned int, Tolva_Chunk_Stream&, bool&))
{
    if (!CheckVersion(rxHeader, Tolva_Chunk_Animation::kiFacialVersion))
        return false;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    unsigned int uHash = 0;
    if (!Tolva_RecordReader(xStream).Read(uHash))
        return false;
    // The creator answers null in two cases, and bExists tells them apart: null with bExists set
    // means the hash is already loaded, null without it means a damaged record.
    bool bExists = false;
    T* pxObject = pfnCreate(uHash, xStream, bExists);
    // Only damage gets a console line. A hash that exists already also answers false, but
    // silently.
    if (!pxObject && !bExists)
        Tolva_CommandConsole::Printf("Chunk \"%s\": %08X is damaged; refused", Tolva_ChunkIDText(rxHeader.m_uID).acText, uHash);
    return pxObject != nullptr;
}
} // namespace
} // namespace Tolva_Chunk_Animation_Local

// The kind of registration must match the one the dispatch table names for the identifier, or it
// is refused. The "ATBL" handler answers false without reading, so that chunk is passed over by
// its size.
void Tolva_Chunk_Animation::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuAnimationLayerID, &Tolva_Chunk_AnimationLayer::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuCompoundAnimationID, &Tolva_Chunk_CompoundAnimation::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuIKTemplateID, &Tolva_Chunk_IK_Template::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuFaceID, &Tolva_Chunk_FacialAnimation_Face::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuFaceAnimationID, &Tolva_Chunk_FacialAnimation_FaceAnimation::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuAnimationTableID, &Tolva_Chunk_AnimationTable::Process);
}

bool Tolva_Chunk_AnimationLayer::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Animation_Local;
    if (!CheckVersion(rxHeader, kiAnimationLayerVersion))
        return false;
    unsigned int uFullBody = 0, uGraphs = 0, uSequences = 0;
    {
        // The counts are tested before InitialiseArrays, so a refusal here leaves the loaded
        // graphs alone. Each count may fit by itself while both together do not: with 60 bytes
        // left, 3 graphs and 3 sequences need 36 bytes each but 72 in all. The last test catches a
        // sum that wraps, such as 0x80000000 twice, which gives 0.
        Tolva_RecordReader xIn(rxStream);
        // Each graph record takes at least 12 bytes.
        if (!xIn.Read(uFullBody) || !xIn.Read(uGraphs) || !xIn.Read(uSequences) ||
            !xIn.HasRoomFor(uGraphs, 12) || !xIn.HasRoomFor(uSequences, 12) ||
            !xIn.HasRoomFor(uGraphs + uSequences, 12) || uGraphs + uSequences < uGraphs)
        {
            Tolva_CommandConsole::Printf("Chunk \"AALG\": graph counts larger than the chunk");
            return false;
        }
    }
    if (!Tolva_Animation_Layer_System::InitialiseArrays(uFullBody, uGraphs, uSequences))
        return false;
    if (!ReadGraphs(Tolva_Animation_Layer_System::s_xLayerList, uGraphs, rxStream) ||
        !ReadGraphs(Tolva_Animation_Layer_System::s_xSequenceList, uSequences, rxStream))
        return false;
    // Runs only when both lists were read to their announced counts.
    Tolva_Animation_Layer_System::PostLoadInitialise();
    return true;
}

void Tolva_Chunk_AnimationLayer::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuAnimationLayerID), kiAnimationLayerVersion, 0);
    // The counts come from the lists themselves, so they agree with the records that follow. Layer
    // graphs must precede sequence graphs, as Process reads them in that order.
    rxStream << Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs << Tolva_Animation_Layer_System::s_xLayerList.GetCount()
             << Tolva_Animation_Layer_System::s_xSequenceList.GetCount();
    for (Tolva_Animation_Layer_Graph const& rxGraph : Tolva_Animation_Layer_System::s_xLayerList)
        rxGraph.WriteToChunkStream(rxStream);
    for (Tolva_Animation_Layer_SequenceGraph const& rxGraph : Tolva_Animation_Layer_System::s_xSequenceList)
        rxGraph.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_CompoundAnimation::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Chunk_Animation_Local::CheckVersion(rxHeader, kiCompoundAnimationVersion))
        return false;
    unsigned int uHash = 0;
    if (!Tolva_RecordReader(rxStream).Read(uHash))
        return false;
    // The creator reads the rest of the chunk itself. Unlike the facial handlers, this one cannot
    // tell a damaged record from a duplicate, so one message covers both.
    if (!Tolva_CompoundAnimation_System::CreateCompoundAnimation(rxStream, uHash))
    {
        Tolva_CommandConsole::Printf("Chunk \"CPAN\": compound animation %08X is damaged or loaded already; refused", uHash);
        return false;
    }
    return true;
}

void Tolva_Chunk_CompoundAnimation::Create(unsigned int uHash, Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuCompoundAnimationID), kiCompoundAnimationVersion, 0);
    // The hash is written only when the animation is found. Reading an empty chunk back stops at
    // the missing hash, before anything is created.
    if (Tolva_CompoundAnimation const* pxAnimation = Tolva_CompoundAnimation_System::GetCompoundAnimation(uHash))
    {
        rxStream << uHash;
        Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxStream, pxAnimation);
    }
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_CompoundAnimation::Create(unsigned int uHash, Tolva_SaveBlock_Base* pxSaveBlock)
{
    Tolva_Chunk_SaveBlock_Stream xStream(pxSaveBlock);
    Create(uHash, xStream);
}

bool Tolva_Chunk_IK_Template::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Chunk_Animation_Local::CheckVersion(rxHeader, kiIKTemplateVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_String xName;
    if (!xIn.ReadString(xName))
        return false;
    // The buffer is one longer than the longest name and starts zeroed, because strncpy writes no
    // terminator when it fills its limit. A name of 200 characters keeps its first 127. A string
    // without data leaves the name empty.
    char acName[Tolva_Animation_IK_Template::kuMaxNameLength + 1] = {};
    if (xName.GetData())
        std::strncpy(acName, xName.GetData(), Tolva_Animation_IK_Template::kuMaxNameLength);
    // The search uses the shortened name, so two long names that differ only after the cut count
    // as the same template. The one already loaded stays and no console line is given.
    if (Tolva_Animation_IK_Template_System::FindTemplate(Tolva_GetHashID(acName)))
        return false;
    Tolva_Animation_IK_Template* pxTemplate = new (std::nothrow) Tolva_Animation_IK_Template(acName);
    if (!pxTemplate)
        return false;
    // Nothing here keeps the pointer after success, so a template that did not register could not
    // be found again. It is deleted in that case, as it is when its record is damaged.
    if (!pxTemplate->IsRegistered() || !pxTemplate->ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"IKTM\": template \"%s\" is damaged; refused", acName);
        delete pxTemplate;
        return false;
    }
    return true;
}

void Tolva_Chunk_IK_Template::Create(Tolva_Chunk_Stream& rxStream, Tolva_Animation_IK_Template const& rxTemplate)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuIKTemplateID), kiIKTemplateVersion, 0);
    rxStream << rxTemplate.m_acName;
    rxTemplate.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_FacialAnimation_Face::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    return Tolva_Chunk_Animation_Local::ProcessFacial(rxHeader, iFileHandle, &Tolva_FacialAnimation_System::CreateFace);
}

bool Tolva_Chunk_FacialAnimation_FaceAnimation::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    return Tolva_Chunk_Animation_Local::ProcessFacial(rxHeader, iFileHandle, &Tolva_FacialAnimation_System::CreateFaceAnimation);
}

// The caller supplies the hash; it is not taken from the face. It must come first, since
// ProcessFacial reads it before the creator sees the stream.
void Tolva_Chunk_FacialAnimation_Face::Create(unsigned int uHash, Tolva_FacialAnimation_Face const& rxFace, Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuFaceID), kiFacialVersion, 0);
    rxStream << uHash;
    rxFace.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_FacialAnimation_FaceAnimation::Create(unsigned int uHash, Tolva_FacialAnimation_FaceAnimation const& rxAnimation,
                                                Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuFaceAnimationID), kiFacialVersion, 0);
    rxStream << uHash;
    rxAnimation.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Animation::RegisterHandlers);
