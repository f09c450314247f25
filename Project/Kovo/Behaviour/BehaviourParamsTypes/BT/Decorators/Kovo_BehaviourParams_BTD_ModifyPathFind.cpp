/*
 * Loads, saves and owns the settings for path finds beneath the decorator: two functor types and
 * an optional parameter record for each. Reading splits by version into a discarded word, the
 * inline legacy layouts or the typed records, while writing uses the newest layout. Parameter
 * records come from the navigation system, and a held one is given back through the setters, which
 * the destructor and the reader both use.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"

#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace Kovo_BehaviourParams_BTD_ModifyPathFind_Local
{
namespace
{
// Type 0 means no record, so it is not passed on; without a navigation system the result is null
// too. The caller owns what comes back.
Tolva_Navigation::NavigationFunctorParams* CreateParams(int iType)
{
    if (iType == 0 || !Tolva_AI_Navigation_System::GetThis())
        return nullptr;
    return Tolva_AI_Navigation_System::GetThis()->CreateNavigationFunctorParams(iType);
}

// A parameters type, then that record when one of the type can be made.
bool ReadParams(Tolva_Chunk_Stream& rxStream, int& riType, Tolva_Navigation::NavigationFunctorParams*& rpxParams)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(riType))
            return false;
    }
    // The record is handed out before it is read, so the caller owns it even when the read fails.
    rpxParams = CreateParams(riType);
    return !rpxParams || rpxParams->ReadFromChunkStream(rxStream);
}

void WriteParams(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::NavigationFunctorParams const* pxParams)
{
    // The type comes from the record itself, so a null record writes a lone 0 and nothing after
    // it, even if the type member holds another number.
    int const iType = pxParams ? pxParams->GetType() : 0;
    rxStream << iType;
    if (pxParams && iType != 0)
        pxParams->WriteToChunkStream(rxStream);
}

// The fields of the old combined from-to layouts, read past.
bool SkipLegacyFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    bool bFlag = false;
    float fValue = 0.0f;
    Kovo_MetaValue xMeta;
    if (uVersion == 1)
    {
        xIn.ReadBool(bFlag);
        xIn.ReadBool(bFlag);
        // The reads above are not checked one by one; the reader's state is tested once before the
        // nested record is read.
        if (!xIn.IsOk() || !xMeta.ReadFromRecord(xIn))
            return false;
        xIn.ReadBool(bFlag);
        xIn.Read(fValue);
        xIn.ReadBool(bFlag);
    }
    else
    {
        xIn.ReadBool(bFlag);
        xIn.Read(fValue);
        xIn.ReadBool(bFlag);
        if (!xIn.IsOk() || !xMeta.ReadFromRecord(xIn))
            return false;
        xIn.ReadBool(bFlag);
        xIn.Read(fValue);
        xIn.Read(fValue);
        xIn.ReadBool(bFlag);
        xIn.Read(fValue);
    }
    return xIn.IsOk() && xMeta.ReadFromRecord(xIn) && xMeta.ReadFromRecord(xIn);
}
} // namespace
} // namespace Kovo_BehaviourParams_BTD_ModifyPathFind_Local

Kovo_BehaviourParams_BTD_ModifyPathFind::~Kovo_BehaviourParams_BTD_ModifyPathFind()
{
    SetSearchParams(nullptr);
    SetRefineParams(nullptr);
}

void Kovo_BehaviourParams_BTD_ModifyPathFind::SetSearchParams(Tolva_Navigation::NavigationFunctorParams* pxParams)
{
    // Setting the held record again must do nothing: going on would destroy it and then keep a
    // dangling pointer.
    if (pxParams == m_pxSearchParams)
        return;
    Tolva_AI_Navigation_System::DestroyNavigationFunctorParams(m_pxSearchParams);
    m_pxSearchParams = pxParams;
    m_iSearchParamsType = pxParams ? pxParams->GetType() : 0;
}

void Kovo_BehaviourParams_BTD_ModifyPathFind::SetRefineParams(Tolva_Navigation::NavigationFunctorParams* pxParams)
{
    if (pxParams == m_pxRefineParams)
        return;
    Tolva_AI_Navigation_System::DestroyNavigationFunctorParams(m_pxRefineParams);
    m_pxRefineParams = pxParams;
    m_iRefineParamsType = pxParams ? pxParams->GetType() : 0;
}

Tolva_Navigation::NavigationFunctor* Kovo_BehaviourParams_BTD_ModifyPathFind::CreateNavigationFunctor() const
{
    return Tolva_AI_Navigation_System::CreateNavigationFunctor(m_iSearchFunctorType);
}

void Kovo_BehaviourParams_BTD_ModifyPathFind::DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
}

bool Kovo_BehaviourParams_BTD_ModifyPathFind::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_BehaviourParams_BTD_ModifyPathFind_Local;
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    if (uVersion == 0)
    {
        Tolva_RecordReader xIn(rxStream);
        // The word is dropped and the functor types stay as they were, 10 and 511 on a fresh
        // object.
        int iDropped = 0;
        return xIn.Read(iDropped);
    }
    if (uVersion <= 2)
    {
        // The old layouts always searched with the combined from-to functor
        // and kept its settings inline: start from that functor's record.
        m_iSearchFunctorType = kiLegacySearchType;
        Tolva_Navigation::NavigationFunctor* pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(kiLegacySearchType);
        // The functor is needed only to make its parameter record, which this object then owns.
        SetSearchParams(pxFunctor ? pxFunctor->CreateNFParams() : nullptr);
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
        return SkipLegacyFields(rxStream, uVersion);
    }
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(m_iSearchFunctorType))
            return false;
    }
    Tolva_Navigation::NavigationFunctorParams* pxParams = nullptr;
    int iType = 0;
    bool const bSearchRead = ReadParams(rxStream, iType, pxParams);
    // Taken over before the result is tested, so a half-read record is still destroyed with this
    // object.
    SetSearchParams(pxParams);
    // The setter derives the type from the record, 0 for none; this keeps the type read, say 20,
    // when no record could be made for it.
    m_iSearchParamsType = iType;
    if (!bSearchRead)
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(m_iRefineFunctorType))
            return false;
    }
    if (uVersion == 3)
        return true;
    // Must be cleared: if the next type cannot be read, ReadParams returns without touching the
    // pointer, and the search record would be owned, and later destroyed, twice.
    pxParams = nullptr;
    bool const bRefineRead = ReadParams(rxStream, iType, pxParams);
    SetRefineParams(pxParams);
    m_iRefineParamsType = iType;
    return bRefineRead;
}

void Kovo_BehaviourParams_BTD_ModifyPathFind::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Kovo_BehaviourParams_BTD_ModifyPathFind_Local;
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_iSearchFunctorType;
    WriteParams(rxStream, m_pxSearchParams);
    rxStream << m_iRefineFunctorType;
    WriteParams(rxStream, m_pxRefineParams);
}
