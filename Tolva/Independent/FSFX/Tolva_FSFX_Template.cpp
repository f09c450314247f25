/*
 * Reads, writes, copies, blends and draws a full-screen effect: a viewport, a few flags and an
 * ordered list of components that it owns. Loading walks the record field by field, gated by the
 * version, and hands each component's record to an object made from its type number. Drawing walks
 * the list in order and uses the caller's counters, which carry on from one template to the next,
 * to pick the occurrences of a kind that reach the device. Reading and writing must keep the same
 * field order and version gates.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <memory>

Tolva_FSFX_Template::Tolva_FSFX_Template(Tolva_FSFX_Template const& rxOther)
{
    *this = rxOther;
}

Tolva_FSFX_Template& Tolva_FSFX_Template::operator=(Tolva_FSFX_Template const& rxOther)
{
    // Without this test, self-assignment would delete the components before they could be copied.
    if (this == &rxOther)
        return *this;
    ClearComponentList();
    m_uNameHash = rxOther.m_uNameHash;
    m_iPriority = rxOther.m_iPriority;
    std::copy(rxOther.m_afViewport, rxOther.m_afViewport + 4, m_afViewport);
    m_bEnvironmental = rxOther.m_bEnvironmental;
    m_bScaleByComponentIntensity = rxOther.m_bScaleByComponentIntensity;
    m_fFixedIntensity = rxOther.m_fFixedIntensity;
    m_uNumSkippedComponents = rxOther.m_uNumSkippedComponents;
    // Each template gets its own component objects, because both destructors delete what their
    // lists hold.
    for (Tolva_FSFX_Component const* pxComponent : rxOther.m_xComponents)
        AddComponent(pxComponent->CreateCopy());
    return *this;
}

Tolva_FSFX_Template::~Tolva_FSFX_Template()
{
    ClearComponentList();
}

void Tolva_FSFX_Template::ClearComponentList()
{
    for (Tolva_FSFX_Component* pxComponent : m_xComponents)
        delete pxComponent;
    m_xComponents.clear();
}

void Tolva_FSFX_Template::AddComponent(Tolva_FSFX_Component* pxComponent)
{
    if (pxComponent)
        m_xComponents.push_back(pxComponent);
}

void Tolva_FSFX_Template::SetName(char const* szName)
{
    m_uNameHash = Tolva_GetHashID(szName ? szName : "");
}

bool Tolva_FSFX_Template::ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion)
{
    ClearComponentList();
    m_uNumSkippedComponents = 0;
    rxIn.Read(m_uNameHash);
    rxIn.SkipString();
    // Fields newer than the record's version are left untouched, so a fresh template keeps its
    // defaults: a version 2 record sets the priority but leaves the environmental flag true.
    if (iVersion >= 2)
        rxIn.Read(m_iPriority);
    if (iVersion >= 3)
        rxIn.ReadBool(m_bEnvironmental);
    if (iVersion >= 4)
        for (float& rf : m_afViewport)
            rxIn.Read(rf);
    int iCount = 0;
    // A component takes at least 16 bytes (type, version word, size and header value), so a count
    // of 10 needs 160 bytes left. A damaged count is refused here, before the loop starts.
    if (!rxIn.Read(iCount) || iCount < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 16))
        return false;
    for (int i = 0; i < iCount; ++i)
        if (!ReadComponent(rxIn, iVersion))
            return false;
    return rxIn.IsOk();
}

bool Tolva_FSFX_Template::ReadComponent(Tolva_RecordReader& rxIn, int iVersion)
{
    int iType = 0;
    if (!rxIn.Read(iType))
        return false;
    // The unique_ptr frees the component on every early return; ownership passes to the list only
    // at the release below.
    std::unique_ptr<Tolva_FSFX_Component> pxComponent(Tolva_FSFX_Component::CreateOfType(static_cast<unsigned int>(iType)));
    unsigned int uVersion = 0, uSize = 0;
    // An unknown type still starts with the same three header words. Reading them by hand gives
    // the size to jump over, which keeps the reader in step for the next component.
    if (!pxComponent)
    {
        unsigned int uWord = 0, uHeader = 0;
        rxIn.Read(uWord);
        rxIn.Read(uSize);
        rxIn.Read(uHeader);
        if (!rxIn.IsOk() || !rxIn.Skip(uSize))
            return false;
        ++m_uNumSkippedComponents;
        return true;
    }
    if (!pxComponent->ReadStandardHeader(rxIn, uVersion, uSize) || !rxIn.HasRoomFor(uSize, 1))
        return false;
    // A newer record version is only reported here. The body still goes to Deserialize, whose
    // answer decides whether loading goes on.
    if (uVersion > pxComponent->GetCurrentVersion())
        Tolva_CommandConsole::Printf("Full-screen effect 0x%08X: component type %d has record version %u (newest known %u); "
                                     "passed over",
                                     m_uNameHash, iType, uVersion, pxComponent->GetCurrentVersion());
    if (!pxComponent->Deserialize(rxIn, uVersion, uSize))
    {
        Tolva_CommandConsole::Printf("Full-screen effect 0x%08X (version %d): component type %d (record version %u) is "
                                     "damaged",
                                     m_uNameHash, iVersion, iType, uVersion);
        return false;
    }
    AddComponent(pxComponent.release());
    return true;
}

void Tolva_FSFX_Template::WriteToChunkStream(Tolva_Chunk_Stream& rxOut, int iVersion) const
{
    rxOut << m_uNameHash;
    // The name is not kept after reading, but the reader skips a string at this point, so one has
    // to be written.
    rxOut.WriteString(Tolva_String(""));
    if (iVersion >= 2)
        rxOut << m_iPriority;
    if (iVersion >= 3)
        rxOut << m_bEnvironmental;
    if (iVersion >= 4)
        for (float const f : m_afViewport)
            rxOut << f;
    rxOut << static_cast<int>(m_xComponents.size());
    for (Tolva_FSFX_Component const* pxComponent : m_xComponents)
    {
        rxOut << static_cast<int>(pxComponent->GetType());
        pxComponent->Serialize(rxOut);
    }
}

void Tolva_FSFX_Template::SetViewport(float fX, float fY, float fWidth, float fHeight)
{
    // x and y are capped first because width and height are measured against what they leave: x
    // 0.75 with width 0.5 gives a width of 0.25.
    fX = std::min(fX, 1.0f);
    fY = std::min(fY, 1.0f);
    m_afViewport[0] = fX;
    m_afViewport[1] = fY;
    m_afViewport[2] = std::min(fWidth, 1.0f - fX);
    m_afViewport[3] = std::min(fHeight, 1.0f - fY);
}

void Tolva_FSFX_Template::RenderComponents(float fIntensity, bool bScale, int* piCounts, int const* piFirst,
                                           int const* piLimits) const
{
    for (Tolva_FSFX_Component const* pxComponent : m_xComponents)
    {
        unsigned int const i = Tolva_FSFX_Component::GetIndexFromType(pxComponent->GetType());
        // The count rises even for a component that is not drawn, so the numbering stays right
        // across templates. With first 2 and limit 2, occurrences 0 and 1 are passed over, and 2
        // and 3 are drawn with indices 0 and 1.
        int const n = piCounts[i]++;
        if (n >= piFirst[i] && n - piFirst[i] < piLimits[i])
            pxComponent->Platform_Render(bScale ? fIntensity * pxComponent->m_fIntensityScale : fIntensity,
                                         static_cast<unsigned int>(n - piFirst[i]));
    }
}

void Tolva_FSFX_Template::Render(float fIntensity, int* piCounts, int const* piFirst, int const* piLimits) const
{
    RenderComponents(fIntensity, m_bScaleByComponentIntensity, piCounts, piFirst, piLimits);
}

void Tolva_FSFX_Template::RenderWithFixedIntensity(int* piCounts, int const* piFirst, int const* piLimits) const
{
    // Passing false means the components' own intensity scales are not applied here, whatever the
    // template's flag says.
    RenderComponents(m_fFixedIntensity, false, piCounts, piFirst, piLimits);
}

Tolva_FSFX_Component const* Tolva_FSFX_Template::FindFirstOfType(unsigned int uType) const
{
    for (Tolva_FSFX_Component const* pxComponent : m_xComponents)
        if (pxComponent->GetType() == uType)
            return pxComponent;
    return nullptr;
}

void Tolva_FSFX_Template::Interpolate(Tolva_FSFX_Template const& rxA, Tolva_FSFX_Template const& rxB, float fT,
                                      bool bComponents)
{
    for (unsigned int u = 0; u < 4; ++u)
        m_afViewport[u] = Tolva_FSFX_Component::InterpolateValue(rxA.m_afViewport[u], rxB.m_afViewport[u], fT);
    if (!bComponents)
        return;
    // Matching is by type, so two components of one type here are both blended from the same pair.
    // A type that either source lacks keeps its present values.
    for (Tolva_FSFX_Component* pxComponent : m_xComponents)
    {
        Tolva_FSFX_Component const* pxA = rxA.FindFirstOfType(pxComponent->GetType());
        Tolva_FSFX_Component const* pxB = rxB.FindFirstOfType(pxComponent->GetType());
        if (pxA && pxB)
            pxComponent->Interpolate(*pxA, *pxB, fT);
    }
}
