/*
 * Sets up, copies, reads and writes the few fields that menu elements add to the common object,
 * and routes drawing and notifications to the virtual methods of the element type. A draw enters
 * through Render(flags), which works out the bounds and passes them to the two-argument Render.
 * Reading and writing both run the common object record first, because the element fields follow
 * it in the stream.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"

void Tolva_GUIMenu_Element_Base::Initialise()
{
    Tolva_GUIMenu_Root::Initialise();
    m_uForcedRenderFlags = 0;
    m_bClipToParent = false;
    m_bHitTestable = true;
}

void Tolva_GUIMenu_Element_Base::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Root::Copy(pxSource);
    if (Tolva_GUIMenu_Element_Base const* pxElement = dynamic_cast<Tolva_GUIMenu_Element_Base const*>(pxSource))
    {
        m_bClipToParent = pxElement->m_bClipToParent;
        m_bHitTestable = pxElement->m_bHitTestable;
    }
}

void Tolva_GUIMenu_Element_Base::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    Render(uFlags | m_uForcedRenderFlags, GetScaledWorldBounds());
}

bool Tolva_GUIMenu_Element_Base::HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify)
        return false;
    switch (pxNotify->GetType())
    {
    case Tolva_Message_GUIMenu_Notify::kuInit:
        return OnInit(pxNotify);
    case Tolva_Message_GUIMenu_Notify::kuDeInit:
        return OnDeInit(pxNotify);
    default:
        return false;
    }
}

bool Tolva_GUIMenu_Element_Base::Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // The element's own answer is dropped, so an OnInit that returns true does not keep the
    // notification from its children. Only a child's Whisper returning true ends the walk.
    HandleMessage(pxNotify);
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (m_apxChildren[u]->Whisper(pxNotify))
            return true;
    return false;
}

bool Tolva_GUIMenu_Element_Base::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (!Tolva_GUIMenu_Root::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // Starts one above the newest known version, so the variable does not hold a valid version
    // before the read fills it.
    unsigned int uOwnVersion = kuNewestVersion + 1;
    if (!rxIn.Read(uOwnVersion) || !CheckVersionNumber(uOwnVersion, kuRecordType))
        return false;
    if (uOwnVersion <= 3)
    {
        float fWidth = 0.0f;
        float fHeight = 0.0f;
        if (!rxIn.Read(fWidth) || !rxIn.Read(fHeight))
            return false;
        // The common record has already supplied x0 and y0, so this must come after it. With x0 =
        // 10 and a width of 200, x1 becomes 210.
        m_xUnscaledLocalBounds.x1 = m_xUnscaledLocalBounds.x0 + fWidth;
        m_xUnscaledLocalBounds.y1 = m_xUnscaledLocalBounds.y0 + fHeight;
    }
    if (uOwnVersion == 1 || uOwnVersion == 2)
    {
        unsigned char ucScaling = 0;
        if (!rxIn.Read(ucScaling) || !rxIn.Skip(8))
            return false;
        if (uOwnVersion == 1 && (ucScaling & 0x1u))
            ucScaling = 9;
        m_ucScalingFlags = ucScaling;
        // The parent gets 9 whatever the flags are. A version 2 record with flags 1 keeps 1 here
        // and gives its parent 9, while version 1 with bit 0 set gives 9 to both.
        if (ucScaling && pxParent && pxParent->GetType() != kuTypeMenuPage)
            pxParent->SetScalingFlags(9);
    }
    if (uOwnVersion >= 5 && !rxIn.ReadBool(m_bClipToParent))
        return false;
    if (uOwnVersion >= 6 && !rxIn.ReadBool(m_bHitTestable))
        return false;
    return rxIn.IsOk();
}

void Tolva_GUIMenu_Element_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Root::WriteToChunkStream(rxStream, szName);
    // The order must match the reader's. At version 6 the reader expects no size or scaling
    // fields, so none are written.
    rxStream << kuNewestVersion << m_bClipToParent << m_bHitTestable;
}
