/*
 * Makes attachments by kind and carries their records to and from a chunk stream. Both directions
 * run through the one Transfer template, so the field order is set in a single place: reading
 * passes the record's version, writing passes kiVersion. The kind is not among the fields Transfer
 * carries, so it must be right from construction, because it picks which fields follow the common
 * ones.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

Tolva_Cutscene_Attachment::Tolva_Cutscene_Attachment(int iKind) : m_iKind(iKind) {}

Tolva_Cutscene_Attachment::~Tolva_Cutscene_Attachment()
{
    // Unlink runs while the owned model still exists.
    Unlink();
    delete m_pxOwnModel;
}

Tolva_Cutscene_Attachment* Tolva_Cutscene_Attachment::AllocateAttachment(Tolva_Cutscene_Actor* pxActor, int iKind)
{
    // The project is asked first, so it can replace an engine kind with its own. A kind neither
    // side makes gives null.
    Tolva_Cutscene_Attachment* pxMade = Project_AllocateAttachment(pxActor, iKind);
    if (!pxMade)
        pxMade = AllocateEngineKind(iKind);
    if (pxMade)
        pxMade->SetActor(pxActor);
    return pxMade;
}

Tolva_Cutscene_Attachment* Tolva_Cutscene_Attachment::AllocateEngineKind(int iKind)
{
    switch (iKind)
    {
    case KIND_HIERARCHY:
    case KIND_ACTOR:
    case KIND_ENTITY:
    case KIND_CORONA:
    case KIND_PFX:
    case KIND_SOUND_EVENT:
    case KIND_CONTAINER:
        return new Tolva_Cutscene_Attachment(iKind);
    default:
        return nullptr;
    }
}

template <class A>
bool Tolva_Cutscene_Attachment::Transfer(A& a, int v, Tolva_Cutscene const& rxCutscene)
{
    a.S(m_xName);
    // Fields newer than the record's version are skipped and keep the values they had.
    if (v >= 1)
    {
        a.S(m_xPoint);
        a.V(m_uWord);
        a.V(m_uFlags);
    }
    if (v >= 3)
    {
        for (float& rf : m_afRotation)
            a.V(rf);
        for (float& rf : m_afOffset)
            a.V(rf);
    }
    switch (m_iKind)
    {
    case KIND_HIERARCHY:
        // Tested newest first: version 3 fails the test for 5, passes the one for 2 and takes the
        // index form.
        m_xSkins.Transfer(a,
                          v >= 5   ? Tolva_Cutscene_SkinReferences::FORM_HASH
                          : v >= 2 ? Tolva_Cutscene_SkinReferences::FORM_INDEX
                                   : Tolva_Cutscene_SkinReferences::FORM_SINGLE,
                          rxCutscene);
        break;
    case KIND_ACTOR:
        a.S(m_xActorName);
        break;
    case KIND_ENTITY:
    case KIND_PFX:
        m_xWords.Transfer(a);
        break;
    case KIND_CORONA:
    {
        m_xWords.Transfer(a, 5);
        if constexpr (A::kbReading)
        {
            int iStored = -1;
            a.V(iStored);
            // A negative index means no texture and stays -1; cast to unsigned, it would become a
            // huge index.
            m_iTextureIndex = iStored < 0 ? -1 : Tolva_Texture_Management::ConvertIndex(static_cast<unsigned int>(iStored));
        }
        else
            a.V(m_iTextureIndex);
        break;
    }
    case KIND_SOUND_EVENT:
        m_xWords.Transfer(a);
        if (v >= 4)
            m_xWords.Transfer(a, 2);
        break;
    case KIND_CONTAINER:
    {
        m_xWords.Transfer(a);
        unsigned int uCount = m_uNumContainerWords;
        if (!a.Count(uCount, 4))
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // Words past kuMaxContainerWords still go through the stream, to keep it in step, but
            // are not stored.
            unsigned int uWord = u < kuMaxContainerWords ? m_auContainerWords[u] : 0u;
            a.V(uWord);
            if (u < kuMaxContainerWords)
                m_auContainerWords[u] = uWord;
        }
        // The count ends between 1 and kuMaxContainerWords; a stored 0 becomes 1, with the first
        // word left as it was.
        if constexpr (A::kbReading)
            m_uNumContainerWords = uCount < 1 ? 1 : (uCount > kuMaxContainerWords ? kuMaxContainerWords : uCount);
        break;
    }
    default:
        break;
    }
    return a.Ok();
}

bool Tolva_Cutscene_Attachment::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene)
{
    return m_xWords.ReadRecord(rxStream, [&](auto& a) { return Transfer(a, iVersion, rxCutscene); });
}

void Tolva_Cutscene_Attachment::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene)
{
    m_xWords.WriteRecord(rxStream, [&](auto& a) { return Transfer(a, kiVersion, rxCutscene); });
}
