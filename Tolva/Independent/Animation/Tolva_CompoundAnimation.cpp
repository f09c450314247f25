/*
 * Reads, writes, copies and creates the part shared by the compound kinds: the meta tags and the
 * hash-vector record they are stored in. Creation goes through the class factory, which picks the
 * kind. That kind's reader then calls the base reader here for the tags. The vector helpers are
 * static so that kinds and their nested records can use them too.
 */
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation.h"

#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

Tolva_CompoundAnimation::Tolva_CompoundAnimation(Tolva_CompoundAnimation const& rxOther) : m_uNameHash(rxOther.m_uNameHash)
{
    // When the reservation fails the copy keeps the name hash but has no tags, and nothing reports
    // it.
    if (m_xMetaTags.Reserve(rxOther.m_xMetaTags.GetCount()))
        for (unsigned int uTag : rxOther.m_xMetaTags)
            m_xMetaTags.PushBack(uTag);
}

Tolva_CompoundAnimation::~Tolva_CompoundAnimation() { Tolva_CompoundAnimation_System::OnCompoundAnimationDestroyed(*this); }

Tolva_AbstractClassFactory<Tolva_CompoundAnimation>& Tolva_CompoundAnimation::GetClassFactory()
{
    // Constructed on first call, so static objects in other source files can use the factory
    // whatever order they are initialised in.
    static Tolva_AbstractClassFactory<Tolva_CompoundAnimation> ls_xFactory;
    return ls_xFactory;
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation::CreateFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_CompoundAnimation* pxAnimation = nullptr;
    if (GetClassFactory().CreateFromChunkStream(rxStream, pxAnimation))
        return pxAnimation;
    // The factory can fail with an object already made; deleting null does nothing.
    delete pxAnimation;
    return nullptr;
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation::Duplicate() const
{
    Tolva_CompoundAnimation* pxCopy = nullptr;
    if (!GetClassFactory().CreateFromPrototype(*this, pxCopy, false))
        return nullptr;
    return pxCopy;
}

bool Tolva_CompoundAnimation::ReadVectorHeader(Tolva_RecordReader& rxIn, unsigned int uMinBytes, unsigned int& ruCount)
{
    unsigned int uVersion = 0;
    // The order matters: the count means something only after an accepted version, and it is
    // checked against the remaining bytes before a caller reserves memory for it.
    return rxIn.Read(uVersion) && uVersion == kuVectorVersion && rxIn.Read(ruCount) && rxIn.HasRoomFor(ruCount, uMinBytes);
}

bool Tolva_CompoundAnimation::ReadHashVector(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<unsigned int>& rxOut)
{
    unsigned int uCount = 0;
    if (!ReadVectorHeader(rxIn, 4, uCount) || !rxOut.Reserve(rxOut.GetCount() + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uValue = 0;
        if (!rxIn.Read(uValue))
            return false;
        rxOut.PushBack(uValue);
    }
    return true;
}

void Tolva_CompoundAnimation::WriteHashVector(Tolva_Chunk_Stream& rxStream, Tolva_Collection_Vector<unsigned int> const& rxValues)
{
    rxStream << kuVectorVersion << rxValues.GetCount();
    for (unsigned int uValue : rxValues)
        rxStream << uValue;
}

bool Tolva_CompoundAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || (uVersion != 1u && uVersion != 2u))
        return false;
    // Version 1 carried two strings nothing reads any more.
    if (uVersion == 1u && (!xIn.SkipString() || !xIn.SkipString()))
        return false;
    return ReadHashVector(xIn, m_xMetaTags);
}

bool Tolva_CompoundAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteHashVector(rxStream, m_xMetaTags);
    return true;
}
