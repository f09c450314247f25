#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/SpecialFX/Tolva_FSFX_Template.h"

namespace Tolva_Cutscene_Event_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// A count, then that many groups of uGroupWords kept words.
template <class A>
bool KeptList(A& a, Tolva_Cutscene_Words& rxWords, unsigned int uGroupWords)
{
    unsigned int uCount = 0;
    if (!rxWords.TransferCount(a, 4 * uGroupWords, uCount))
        return false;
    rxWords.Transfer(a, uCount * uGroupWords);
    return a.Ok();
}

// One full-screen effect template record of that version.
template <class A>
void TransferTemplate(A& a, std::unique_ptr<Tolva_FSFX_Template>& rpxTemplate, int iVersion)
{
    if constexpr (A::kbReading)
    {
        rpxTemplate = std::make_unique<Tolva_FSFX_Template>();
        if (a.Ok() && !rpxTemplate->ReadFromChunkStream(a.m_rxIn, iVersion))
            a.m_rxIn.Fail();
    }
    else if (rpxTemplate)
        rpxTemplate->WriteToChunkStream(a.m_rxOut, iVersion);
    else
        Tolva_FSFX_Template().WriteToChunkStream(a.m_rxOut, iVersion);
}
} // namespace
} // namespace Tolva_Cutscene_Event_Local

Tolva_Cutscene_Event::Tolva_Cutscene_Event(int iKind) : m_iKind(iKind) {}

Tolva_Cutscene_Event::~Tolva_Cutscene_Event() = default;

Tolva_Cutscene_Event* Tolva_Cutscene_Event::AllocateEvent(int iKind, Tolva_Cutscene* pxCutscene)
{
    if (Tolva_Cutscene_Event* const pxGame = Project_AllocateEvent(iKind, pxCutscene))
        return pxGame;
    bool const bEngineKind = (iKind >= 0 && iKind <= 7) || iKind == 10 || iKind == 11 || (iKind >= 13 && iKind <= 26) ||
                             (iKind >= 28 && iKind <= 36);
    return bEngineKind ? new Tolva_Cutscene_Event(iKind) : nullptr;
}

void Tolva_Cutscene_Event::HandleEventDeletion(int iIndex)
{
    if (m_iLinkedEvent == iIndex)
        m_iLinkedEvent = -1;
    else if (m_iLinkedEvent > iIndex)
        --m_iLinkedEvent;
}

template <class A>
bool Tolva_Cutscene_Event::TransferCommon(A& a, int v)
{
    a.S(m_xFirstActorName);
    if (v >= 4)
        a.V(m_iLinkedEvent);
    if (v >= 8)
        a.S(m_xSecondActorName);
    if (v >= 23)
        a.V(m_uEventWord);
    else if (v >= 8)
    {
        int iWord = static_cast<int>(m_uEventWord);
        a.V(iWord);
        m_uEventWord = static_cast<unsigned long long>(static_cast<long long>(iWord));
    }
    if (v >= 10)
        a.V(m_uCommonWord);
    if (v >= 11)
        a.V(m_iCommonValue);
    if (v >= 9)
    {
        int iSkipped = 0;
        a.V(iSkipped);
        if constexpr (A::kbReading)
            if (!a.Ok() || iSkipped < 0 || !a.m_rxIn.HasRoomFor(static_cast<unsigned int>(iSkipped), 1))
                return false;
        a.Skip(static_cast<unsigned int>(iSkipped));
    }
    return a.Ok();
}

template <class A>
bool Tolva_Cutscene_Event::Transfer(A& a, int v, Tolva_Cutscene const& rxCutscene)
{
    using Tolva_Cutscene_Event_Local::KeptList;
    Tolva_Cutscene_Words& w = m_xWords;
    // Fields that come before the common record.
    switch (m_iKind)
    {
    case 22:
    case 23:
    case 31:
    case 32:
        a.Skip(4);
        break;
    case 24:
        w.Transfer(a);
        break;
    case KIND_GUI_MENU:
    case KIND_CONSOLE_VAR:
        a.V(m_uRecordVersion);
        if (!a.Ok())
            return false;
        if (m_uRecordVersion != 0)
            return true;   // another record version: the event keeps its defaults
        break;
    default:
        break;
    }
    if (!TransferCommon(a, v))
        return false;
    switch (m_iKind)
    {
    case KIND_ANIMATION_CHANGE:
    case KIND_SECONDARY_ANIMATION:
        if (v >= 5)
        {
            w.Transfer(a, 2);
            if constexpr (A::kbReading)
            {
                unsigned int uAnimation = 0;
                a.V(uAnimation);
                m_uAnimationHash = v <= 25 ? rxCutscene.Legacy_ConvertAnimIndexToHash(static_cast<int>(uAnimation)) : uAnimation;
            }
            else
                a.V(m_uAnimationHash);
        }
        if (v >= 7)
            w.Transfer(a, 2);
        if (v >= 13)
            w.Transfer(a);
        if (v >= 18)
            w.Transfer(a);
        if (v >= 25)
            w.Transfer(a, 2);
        if (m_iKind == KIND_SECONDARY_ANIMATION)
            w.Transfer(a, 2);
        break;
    case KIND_TIME_SCALE:
        w.Transfer(a, v >= 19 ? 4 : 1);
        break;
    case KIND_FIELD_OF_VIEW:
        w.Transfer(a);
        a.V(m_fFieldOfView);
        if constexpr (A::kbReading)
            if (v <= 14)
                m_fFieldOfView = Tolva_Cutscene::ConvertHorizontalToVerticalFOV(m_fFieldOfView * Tolva_Cutscene_Event_Local::kfDegreesToRadians,
                                                                              Tolva_Cutscene::kfWidescreenAspect);
        if (v >= 17)
            w.Transfer(a, 2);
        break;
    case KIND_TRIGGER:
        if (v >= 16)
            Tolva_Cutscene_TransferNested(a, m_xMessages);
        else
            a.Skip(4);
        break;
    case KIND_LOOP_BACK:
        w.Transfer(a);
        if (v >= 6)
            a.V(m_iLoopTarget);
        break;
    case 6:
    case 7:
    case 11:
        w.Transfer(a);
        break;
    case KIND_FADE:
        w.Transfer(a, 5);
        break;
    case 14:
        w.Transfer(a, 3);
        break;
    case KIND_SUBTITLE:
        w.Transfer(a, 2);
        break;
    case KIND_SOUND:
        a.S(m_xText);
        break;
    case 18:
        a.S(m_xText);
        if (v >= 21)
            w.Transfer(a, 3);
        break;
    case 19:
        KeptList(a, w, 2);
        break;
    case 22:
        Tolva_Cutscene_TransferNested(a, m_xShake);
        w.Transfer(a);
        break;
    case KIND_SET_ALPHA:
        w.Transfer(a);
        if (!m_pxCurve)
            m_pxCurve = std::make_unique<Tolva_Graph<float>>();
        a.G(*m_pxCurve);
        break;
    case 24:
        w.Transfer(a, w.GetWord(0) != 0 ? 6 : 3);
        break;
    case KIND_GUI_MENU:
        w.Transfer(a, 2);
        break;
    case KIND_CONSOLE_VAR:
    {
        a.S(m_xText);
        unsigned int uVariableVersion = w.GetWord(0);
        w.Transfer(a);
        if constexpr (A::kbReading)
            uVariableVersion = w.GetWord(0);
        if (uVariableVersion == 0)
            a.S(m_xSecondText);
        break;
    }
    case 28:
        w.Transfer(a);
        if (v >= 14)
            w.Transfer(a);
        if (v >= 24)
            w.Transfer(a);
        break;
    case 29:
        w.Transfer(a);
        if (v >= 22)
            w.Transfer(a, 2);
        else if constexpr (A::kbReading)
            w.Add(4);   // flags
        break;
    case 30:
    {
        a.V(m_uRecordVersion);
        unsigned int const r = m_uRecordVersion;
        if (r <= 5)
            w.Transfer(a);
        if (r >= 3)
            w.Transfer(a, 2);
        w.Transfer(a);
        if (r == 1)
        {
            bool bDropped = false;
            a.B(bDropped);
        }
        if (r >= 5)
            w.Transfer(a);
        break;
    }
    case 31:
        w.Transfer(a);
        break;
    case 32:
        if (KeptList(a, w, 1))
            KeptList(a, w, 1);
        break;
    case KIND_FSFX:
    {
        using Tolva_Cutscene_Event_Local::TransferTemplate;
        w.Transfer(a, 3);
        a.V(m_iTemplateVersion);
        TransferTemplate(a, m_apxTemplates[0], m_iTemplateVersion);
        if (w.GetWord(0) != 0)
        {
            w.Transfer(a, 3);
            TransferTemplate(a, m_apxTemplates[1], m_iTemplateVersion);
            // Templates are written without components, so a third is only ever read.
            if constexpr (A::kbReading)
                if (a.Ok() && m_apxTemplates[1]->m_uNumSkippedComponents > 0)
                    TransferTemplate(a, m_apxTemplates[2], m_iTemplateVersion);
        }
        break;
    }
    case 34:
        a.Skip(4);
        w.Transfer(a, 3);
        break;
    case 35:
        a.Skip(4);
        w.Transfer(a);
        w.TransferBool(a);
        break;
    case 36:
        a.Skip(4);
        w.TransferBool(a);
        break;
    default:
        break;
    }
    return a.Ok();
}

bool Tolva_Cutscene_Event::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene)
{
    return m_xWords.ReadRecord(rxStream, [&](auto& a) { return Transfer(a, iVersion, rxCutscene); });
}

bool Tolva_Cutscene_Event::ReadCommonFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    return TransferCommon(xReader, iVersion);
}

void Tolva_Cutscene_Event::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene)
{
    m_xWords.WriteRecord(rxStream, [&](auto& a) { return Transfer(a, kiVersion, rxCutscene); });
}
