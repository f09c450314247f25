/*
 * Loads and saves cutscene event records through shared template routines, so reading and writing
 * keep one field order. Transfer moves the fields a kind stores first, then the common record,
 * then the kind's own fields, while A::kbReading marks steps for reading alone. Older records load
 * through version checks; writing uses kiVersion. Unnamed fields go to m_xWords in stored order
 * and playback finds them by position, so a changed transfer shifts what it reads.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <initializer_list>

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
    // The count is kept as a word ahead of its groups, so TriggerActorKind finds it at word 0.
    // With two-word groups, a count of 3 moves 6 more words.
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
        // Made even after the stream has failed, so the pointer is set after a read. A template
        // that cannot be read fails the whole record.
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

// Defined here because the header only declares the types its unique_ptr members delete.
Tolva_Cutscene_Event::~Tolva_Cutscene_Event() = default;

Tolva_Cutscene_Event* Tolva_Cutscene_Event::AllocateEvent(int iKind, Tolva_Cutscene* pxCutscene)
{
    if (Tolva_Cutscene_Event* const pxGame = Project_AllocateEvent(iKind, pxCutscene))
        return pxGame;
    // Gives null for 8, 9, 12, 27 and anything outside 0 to 36. The caller owns a new event.
    bool const bEngineKind = (iKind >= KIND_ANIMATION_CHANGE && iKind <= KIND_ATTACHMENT_OFF) || iKind == KIND_FADE ||
                             iKind == KIND_ATTACHMENT_RESTART || (iKind >= KIND_TEMPLATE_WRAPPER && iKind <= KIND_CONSOLE_VAR) ||
                             (iKind >= KIND_FACIAL_ANIMATION && iKind <= KIND_WATER_REFLECTIONS);
    return bEngineKind ? new Tolva_Cutscene_Event(iKind) : nullptr;
}


void Tolva_Cutscene_Event::HandleEventDeletion(int iIndex)
{
    // With index 3 deleted, a link to 3 becomes -1, one to 5 becomes 4 and one to 2 stays.
    if (m_iLinkedEvent == iIndex)
        m_iLinkedEvent = -1;
    else if (m_iLinkedEvent > iIndex)
        --m_iLinkedEvent;
}

template <class A>
bool Tolva_Cutscene_Event::TransferCommon(A& a, int v)
{
    a.S(m_xFirstActorName);
    // The tests follow the record's field order, not version order: the skipped block, present
    // from version 9, comes last. A field missing from an old record keeps its value, -1 for the
    // link of a new event.
    if (v >= 4)
        a.V(m_iLinkedEvent);
    if (v >= 8)
        a.S(m_xSecondActorName);
    if (v >= 23)
        a.V(m_uEventWord);
    else if (v >= 8)
    {
        // Widened through a signed type, so a stored -1 sets all 64 bits.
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
        // Written as 0, so no block follows. On reading, the sign is tested before the cast, which
        // would turn -1 into 4294967295.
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
    bool bGoOn = true;
    if (!TransferLeading(a, bGoOn))
        return false;
    // Still a success: the record version is not 0, so the common record is left unread as well.
    if (!bGoOn)
        return true;
    if (!TransferCommon(a, v))
        return false;
    TransferOwn(a, v, rxCutscene);
    return a.Ok();
}

template <class A>
bool Tolva_Cutscene_Event::TransferLeading(A& a, bool& rbGoOn)
{
    switch (m_iKind)
    {
    case KIND_CHANGE_CAMERA_SHAKE:
    case KIND_SET_ALPHA:
    case KIND_MATERIAL_RESPONSE_OVERRIDE:
    case KIND_SKIN_ELEMENT_VISIBILITY:
        a.Skip(4);
        break;
    case KIND_PLAYER_CAMERA_CONTROL:
        // Word 0, which TransferOwn tests to choose between 3 and 6 more words.
        m_xWords.Transfer(a);
        break;
    case KIND_GUI_MENU:
    case KIND_CONSOLE_VAR:
        a.V(m_uRecordVersion);
        if (!a.Ok())
            return false;
        // Another record version: the event keeps its defaults.
        rbGoOn = m_uRecordVersion == 0;
        break;
    default:
        break;
    }
    return true;
}

template <class A>
void Tolva_Cutscene_Event::TransferOwn(A& a, int v, Tolva_Cutscene const& rxCutscene)
{
    using Tolva_Cutscene_Event_Local::KeptList;
    Tolva_Cutscene_Words& w = m_xWords;
    switch (m_iKind)
    {
    case KIND_ANIMATION_CHANGE:
    case KIND_SECONDARY_ANIMATION: TransferAnimation(a, v, rxCutscene); break;
    case KIND_TIME_SCALE: w.Transfer(a, v >= 19 ? 4 : 1); break;
    case KIND_FIELD_OF_VIEW: TransferFieldOfView(a, v); break;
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
    case KIND_ATTACHMENT_ON:
    case KIND_ATTACHMENT_OFF:
    case KIND_ATTACHMENT_RESTART: w.Transfer(a); break;
    case KIND_FADE: w.Transfer(a, 5); break;
    case KIND_TEXTURE_ANIMATION: w.Transfer(a, 3); break;
    case KIND_SUBTITLE: w.Transfer(a, 2); break;
    case KIND_SOUND: a.S(m_xText); break;
    case KIND_CHANGE_CAMERA_TARGET:
        a.S(m_xText);
        if (v >= 21)
            w.Transfer(a, 3);
        break;
    case KIND_ATTACHMENT_CONTROL: KeptList(a, w, 2); break;
    case KIND_CHANGE_CAMERA_SHAKE:
        Tolva_Cutscene_TransferNested(a, m_xShake);
        w.Transfer(a);
        break;
    case KIND_SET_ALPHA:
        w.Transfer(a);
        // The transfer dereferences the graph, so one must exist; an event without a curve is
        // written with a new one.
        if (!m_pxCurve)
            m_pxCurve = std::make_unique<Tolva_Graph<float>>();
        a.G(*m_pxCurve);
        break;
    case KIND_PLAYER_CAMERA_CONTROL: w.Transfer(a, w.GetWord(0) != 0 ? 6 : 3); break;
    case KIND_GUI_MENU: w.Transfer(a, 2); break;
    case KIND_CONSOLE_VAR:
    {
        a.S(m_xText);
        // When writing, the word is already held; when reading, it exists only after the transfer
        // and is fetched again.
        unsigned int uVariableVersion = w.GetWord(0);
        w.Transfer(a);
        if constexpr (A::kbReading)
            uVariableVersion = w.GetWord(0);
        if (uVariableVersion == 0)
            a.S(m_xSecondText);
        break;
    }
    case KIND_FACIAL_ANIMATION:
        // Hash, face flags (0 before version 14), weight (1 before 24).
        w.Transfer(a);
        if (v >= 14)
            w.Transfer(a);
        else if constexpr (A::kbReading)
            w.Add(0);
        if (v >= 24)
            w.Transfer(a);
        else if constexpr (A::kbReading)
            w.AddFloat(1.0f);
        break;
    case KIND_MIXER_PRESET:
        w.Transfer(a);
        if (v >= 22)
            w.Transfer(a, 2);
        else if constexpr (A::kbReading)
            w.Add(4);   // flags
        break;
    case KIND_DIALOGUE: TransferDialogue(a); break;
    case KIND_MATERIAL_RESPONSE_OVERRIDE: w.Transfer(a); break;
    case KIND_SKIN_ELEMENT_VISIBILITY:
        // The hidden list follows the shown one in the words, so its place depends on the first
        // count.
        if (KeptList(a, w, 1))
            KeptList(a, w, 1);
        break;
    case KIND_FSFX: TransferEffect(a); break;
    case KIND_CONTAINER_STATE:
        a.Skip(4);
        w.Transfer(a, 3);
        break;
    case KIND_MUSIC:
        a.Skip(4);
        w.Transfer(a);
        w.TransferBool(a);
        break;
    case KIND_WATER_REFLECTIONS:
        a.Skip(4);
        w.TransferBool(a);
        break;
    default: break;
    }
}

// Stored horizontal in degrees up to version 14, vertical in radians after.
template <class A>
void Tolva_Cutscene_Event::TransferFieldOfView(A& a, int v)
{
    m_xWords.Transfer(a);
    a.V(m_fFieldOfView);
    // Writing needs no reverse step, as kiVersion stores the vertical angle in radians.
    if constexpr (A::kbReading)
        if (v <= 14)
            m_fFieldOfView = Tolva_Cutscene::ConvertHorizontalToVerticalFOV(m_fFieldOfView * Tolva_Cutscene_Event_Local::kfDegreesToRadians,
                                                                          Tolva_Cutscene::kfWidescreenAspect);
    if (v >= 17)
        m_xWords.Transfer(a, 2);
}

// Main and layered animations: stored by index before version 26, by hash from then on.
template <class A>
void Tolva_Cutscene_Event::TransferAnimation(A& a, int v, Tolva_Cutscene const& rxCutscene)
{
    Tolva_Cutscene_Words& w = m_xWords;
    // Fields older records lack take their defaults, so the words keep one
    // layout: flags, blend time, from, to, time offset, speed, parametric
    // start and end (and for layered animations weight and duration).
    auto Default = [&](bool bStored, unsigned int uCount, std::initializer_list<float> xDefaults) {
        // A version 10 record stores four words, then gets offset 0, speed 1 and parametric range
        // 0 to 1, so a layered animation's weight still lands at word 8; without the defaults it
        // would land at word 4. The list must hold uCount values.
        if (bStored)
            w.Transfer(a, uCount);
        else if constexpr (A::kbReading)
            for (float f : xDefaults)
                w.AddFloat(f);
    };
    if (v >= 5)
    {
        w.Transfer(a, 2);
        if constexpr (A::kbReading)
        {
            // Read into a local because up to version 25 it is an index to convert. It is stored
            // between blend time and from, but kept outside the words.
            unsigned int uAnimation = 0;
            a.V(uAnimation);
            m_uAnimationHash = v <= 25 ? rxCutscene.Legacy_ConvertAnimIndexToHash(static_cast<int>(uAnimation)) : uAnimation;
        }
        else
            a.V(m_uAnimationHash);
    }
    else if constexpr (A::kbReading)
    {
        // No animation is stored this early: the hash stays 0, for which TriggerAnimationKind
        // starts nothing on a hierarchy actor.
        w.Add(1);   // flags
        w.AddFloat(0.2f);
    }
    Default(v >= 7, 2, {0.0f, 0.0f});
    Default(v >= 13, 1, {0.0f});
    Default(v >= 18, 1, {1.0f});
    Default(v >= 25, 2, {0.0f, 1.0f});
    if (m_iKind == KIND_SECONDARY_ANIMATION)
        w.Transfer(a, 2);
}

// Dialogue events carry their own record version.
template <class A>
void Tolva_Cutscene_Event::TransferDialogue(A& a)
{
    Tolva_Cutscene_Words& w = m_xWords;
    a.V(m_uRecordVersion);
    // The layout depends on r: versions 0 to 2 keep 2 words, 3 and 4 keep 4, 5 keeps 5, later ones
    // 4. The version is written back as loaded, since the words only fit its layout.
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
}

// A full-screen effect and, when the event blends, the effect it blends to.
template <class A>
void Tolva_Cutscene_Event::TransferEffect(A& a)
{
    using Tolva_Cutscene_Event_Local::TransferTemplate;
    Tolva_Cutscene_Words& w = m_xWords;
    w.Transfer(a, 3);
    // The templates' own version, needed before the first of them and kept so that writing uses
    // the same one again, whatever kiVersion is.
    a.V(m_iTemplateVersion);
    TransferTemplate(a, m_apxTemplates[0], m_iTemplateVersion);
    // At 0 the event does not blend: words 3 to 5 are absent and the other two templates are not
    // touched.
    if (w.GetWord(0) == 0)
        return;
    w.Transfer(a, 3);
    TransferTemplate(a, m_apxTemplates[1], m_iTemplateVersion);
    // Templates are written without components, so a third is only ever read.
    if constexpr (A::kbReading)
        if (a.Ok() && m_apxTemplates[1]->m_uNumSkippedComponents > 0)
            TransferTemplate(a, m_apxTemplates[2], m_iTemplateVersion);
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

void Tolva_Cutscene_Event::WriteCommonToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    TransferCommon(xWriter, kiVersion);
}

void Tolva_Cutscene_Event::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene)
{
    // Written as kiVersion whatever version was loaded, so hashes and vertical angles go out where
    // indices and horizontal ones came in.
    m_xWords.WriteRecord(rxStream, [&](auto& a) { return Transfer(a, kiVersion, rxCutscene); });
}
