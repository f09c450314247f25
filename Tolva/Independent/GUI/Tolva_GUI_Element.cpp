/*
 * Holds the run-time side of the light GUI: stored overrides, timelines and element properties,
 * and the tree of elements that is updated and drawn from them. Update goes from parent to child,
 * placing an element, advancing its animations and handing the result down; Render then draws from
 * the computed values, so it needs an Update before it. A running animation stores a graph ID and
 * two node indices, and its timeline is looked up again at each use. Size and rotation curves act
 * in Update, colour curves in Render on a copy of the properties. Elements own their children and
 * flow graphs.
 */
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_FlowGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace Tolva_GUI_Element_Local
{
namespace
{
// Returns false in every case, so that readers can report and fail in one expression.
bool CutShort(char const* szWhat)
{
    Tolva_CommandConsole::Printf("GUI: %s record cut short", szWhat);
    return false;
}

bool WrongVersion(char const* szWhat, unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("GUI: %s version %u is not read by this build", szWhat, uVersion);
    return false;
}

// A texture name registered in the current reset group; -1 for no name.
int AddTexture(Tolva_String const& rxName)
{
    if (rxName.IsEmpty())
        return -1;
    return Tolva_Texture_Management::AddTextureWithResetGroup(rxName.c_str(), Tolva_Texture_Management::s_uCurResetGroup);
}

// The pointer is left alone when the curve is absent, so the caller must have cleared it before.
// The curve's own result is ignored here; the timeline checks the reader once at the end.
template <class T>
void ReadCurve(Tolva_RecordReader& rxReader, Tolva_Graph<T>*& rpxCurve)
{
    bool bPresent = false;
    if (!rxReader.ReadBool(bPresent) || !bPresent)
        return;
    // Without an object there is nothing to read the curve's bytes with, and the following fields
    // would be read from the wrong place, so a failed allocation fails the whole reader.
    rpxCurve = new (std::nothrow) Tolva_Graph<T>();
    if (rpxCurve)
        rpxCurve->ReadFromRecord(rxReader);
    else
        rxReader.Fail();
}

// The flag is what ReadCurve tests before it allocates, so it must be written for a missing curve
// too.
template <class T>
void WriteCurve(Tolva_Chunk_Stream& rxStream, Tolva_Graph<T> const* pxCurve)
{
    rxStream << (pxCurve != nullptr);
    if (pxCurve)
        pxCurve->WriteToChunkStream(rxStream, false, false);
}

// For example, 0xFF804020 shifted by 16 gives 0x80, the red channel.
unsigned int Channel(unsigned int uColour, unsigned int uShift) { return (uColour >> uShift) & 0xFFu; }

// Multiplies a packed alpha, red, green, blue colour by a curve value, channel by channel. White,
// 0xFFFFFFFF, by an alpha of 0.5 and 1 elsewhere gives 127.5, cut to 127, so 0x7FFFFFFF. A factor
// of 2 on a full channel gives 510, clamped to 255.
unsigned int Scale(unsigned int uColour, Tolva_RGBA const& rxBy)
{
    float const afChannel[4] = {Channel(uColour, 16) / 255.0f * rxBy.r, Channel(uColour, 8) / 255.0f * rxBy.g,
                                Channel(uColour, 0) / 255.0f * rxBy.b, Channel(uColour, 24) / 255.0f * rxBy.a};
    unsigned int auByte[4];
    for (int i = 0; i < 4; ++i)
    {
        // Curves may leave 0..1; the byte is kept in its range.
        float const f = std::clamp(afChannel[i] * 255.0f, 0.0f, 255.0f);
        auByte[i] = static_cast<unsigned int>(f);
    }
    // The array runs red, green, blue, alpha, while the packed colour has alpha on top, hence the
    // index order 3, 0, 1, 2.
    return (auByte[3] << 24) | (auByte[0] << 16) | (auByte[1] << 8) | auByte[2];
}

// The timeline of a running transition: its graph, its from-node and the
// from-node's transition towards its to-node; null when any is missing.
Tolva_GUI_AnimationTimeline const* FindTimeline(unsigned int uGraphID, Tolva_GUI_Element::RunningAnimation const& rx)
{
    // The lookup starts from the ID each time, so a running animation holds no pointer into a
    // graph that could go stale.
    Tolva_GUI_AnimationGraph const* pxGraph = Tolva_GUI_System::FindAnimationGraph(uGraphID);
    Tolva_GUI_AnimationNode const* pxNode = pxGraph ? pxGraph->GetAnimNode(rx.m_iFromNode) : nullptr;
    return pxNode ? pxNode->FindTransition(rx.m_iToNode) : nullptr;
}
} // namespace
} // namespace Tolva_GUI_Element_Local

// ---------------------------------------------------------------------------
// Property override

bool Tolva_GUI_PropertyOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_GUI_PropertyOverride::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace Tolva_GUI_Element_Local;
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return CutShort("property override");
    // Just one version is accepted, unlike the element properties, which also read older ones.
    if (uVersion != kuRecordVersion)
        return WrongVersion("property override", uVersion);
    if (!rxReader.Read(m_uTargetID) || !rxReader.Read(m_iKind))
        return CutShort("property override");
    // Textures are stored by name, since an index is handed out at registration and means nothing
    // in another run. The name becomes an index here and is turned back when written.
    if (m_iKind == KIND_TEXTURE_INDEX)
    {
        Tolva_String xName;
        if (!rxReader.ReadString(xName))
            return CutShort("property override");
        // The value is kept as an int because both the writer and ApplyOverride ask the variant
        // for one.
        m_xValue = AddTexture(xName);
        return true;
    }
    return m_xValue.ReadFromRecord(rxReader);
}

void Tolva_GUI_PropertyOverride::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uTargetID << m_iKind;
    if (m_iKind == KIND_TEXTURE_INDEX)
    {
        // With no int in the variant a default string is written in place of the name, which keeps
        // the record's layout whole.
        int const* piIndex = m_xValue.GetValuePointer<int>();
        rxStream.WriteString(piIndex ? Tolva_Texture_Management::GetTextureName(*piIndex) : Tolva_String());
        return;
    }
    m_xValue.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Timeline

Tolva_GUI_AnimationTimeline::~Tolva_GUI_AnimationTimeline() { ClearCurves(); }

// The pointers must be nulled as well as deleted: ReadCurve does not touch the pointer of an
// absent curve, and the destructor would otherwise delete the old one a second time.
void Tolva_GUI_AnimationTimeline::ClearCurves()
{
    delete m_pxColourCurve;
    delete m_pxTextColourCurve;
    delete m_pxSizeCurve;
    delete m_pxRotationCurve;
    m_pxColourCurve = m_pxTextColourCurve = nullptr;
    m_pxSizeCurve = nullptr;
    m_pxRotationCurve = nullptr;
}

bool Tolva_GUI_AnimationTimeline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

bool Tolva_GUI_AnimationTimeline::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace Tolva_GUI_Element_Local;
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return CutShort("timeline");
    if (uVersion != kuRecordVersion)
        return WrongVersion("timeline", uVersion);
    // Frees the curves of an earlier read, which the reads below would otherwise overwrite and
    // leak. It comes after the version check, so a refused version leaves the old curves in place.
    ClearCurves();
    // A curve that refuses its own record is kept as it reads; only a record
    // cut short (nothing can be read after it) refuses the timeline.
    ReadCurve(rxReader, m_pxColourCurve);
    ReadCurve(rxReader, m_pxTextColourCurve);
    ReadCurve(rxReader, m_pxSizeCurve);
    ReadCurve(rxReader, m_pxRotationCurve);
    rxReader.Read(m_fDuration);
    return rxReader.IsOk() || CutShort("timeline");
}

// The curves carry no tag in the record. Their order here is the one thing that tells the reader
// which is which.
void Tolva_GUI_AnimationTimeline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_GUI_Element_Local;
    rxStream << kuRecordVersion;
    WriteCurve(rxStream, m_pxColourCurve);
    WriteCurve(rxStream, m_pxTextColourCurve);
    WriteCurve(rxStream, m_pxSizeCurve);
    WriteCurve(rxStream, m_pxRotationCurve);
    rxStream << m_fDuration;
}

// ---------------------------------------------------------------------------
// Element properties

bool Tolva_GUI_ElementProperties::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// Fields are filled as they are read, so after a failure the earlier ones hold new values and the
// later ones their old values.
bool Tolva_GUI_ElementProperties::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace Tolva_GUI_Element_Local;
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
        return CutShort("element properties");
    if (uVersion > kuNewestVersion)
        return WrongVersion("element properties", uVersion);
    Tolva_String xFont;
    Tolva_String xTexture;
    // The chain runs left to right and stops at the first failure, so its order is the order of
    // the fields in the record.
    if (!rxReader.ReadString(m_xText) || !rxReader.Read(m_xSize) || !rxReader.Read(m_uParameterHash) ||
        !rxReader.Read(m_xTextID.m_uPageHash) || !rxReader.Read(m_xTextID.m_uStringHash) || !rxReader.Read(m_uColour) ||
        !rxReader.Read(m_uTextColour) || !rxReader.ReadString(xFont))
        return CutShort("element properties");
    // Fonts are stored by name like textures, and the handle is looked up again on each read.
    m_iFontHandle = Tolva_Font_System::GetFontHandle(xFont.c_str());
    if (!rxReader.ReadString(xTexture))
        return CutShort("element properties");
    m_iTextureIndex = AddTexture(xTexture);
    // Version 0 ends before this flag, so the member keeps the value it had.
    if (uVersion >= 1 && !rxReader.ReadBool(m_bSizeFromParent))
        return CutShort("element properties");
    return true;
}

// Replaces one property, chosen by the override's kind. Unknown kinds change nothing, and those
// that need an int leave the property as it was when the variant holds another type.
void Tolva_GUI_ElementProperties::ApplyOverride(Tolva_GUI_PropertyOverride const& rxOverride)
{
    Tolva_Any_Type const& rxValue = rxOverride.m_xValue;
    // Hashes and colours travel as int and are cast back to unsigned: opaque black, 0xFF000000, is
    // negative as an int but keeps its bits.
    int const* piValue = rxValue.GetValuePointer<int>();
    switch (rxOverride.m_iKind)
    {
    case Tolva_GUI_PropertyOverride::KIND_TEXT:
        // No variant type carries a text: nothing can set it.
        break;
    case Tolva_GUI_PropertyOverride::KIND_PARAMETER_HASH:
        if (piValue)
            m_uParameterHash = static_cast<unsigned int>(*piValue);
        break;
    case Tolva_GUI_PropertyOverride::KIND_SIZE:
        rxValue.GetValue(m_xSize);
        break;
    case Tolva_GUI_PropertyOverride::KIND_TEXT_ID:
        rxValue.GetValue(m_xTextID);
        break;
    case Tolva_GUI_PropertyOverride::KIND_COLOUR:
        if (piValue)
            m_uColour = static_cast<unsigned int>(*piValue);
        break;
    case Tolva_GUI_PropertyOverride::KIND_TEXT_COLOUR:
        if (piValue)
            m_uTextColour = static_cast<unsigned int>(*piValue);
        break;
    case Tolva_GUI_PropertyOverride::KIND_FONT_HANDLE:
        if (piValue)
            m_iFontHandle = *piValue;
        break;
    case Tolva_GUI_PropertyOverride::KIND_TEXTURE_INDEX:
        if (piValue)
            m_iTextureIndex = *piValue;
        break;
    default:
        break;
    }
}

// Scales the current colours in place, so calls for several timelines multiply together. It has to
// work on a copy, or the colours would drift further with every frame.
void Tolva_GUI_ElementProperties::BlendColours(Tolva_GUI_AnimationTimeline const& rxTimeline, float fElapsed)
{
    // Curves are sampled at a fraction of the duration, not at seconds, so the same curve serves
    // timelines of different length.
    float const fFraction = rxTimeline.GetFraction(fElapsed);
    if (rxTimeline.m_pxColourCurve)
        m_uColour = Tolva_GUI_Element_Local::Scale(m_uColour, rxTimeline.m_pxColourCurve->GetValueAtTime(fFraction));
    if (rxTimeline.m_pxTextColourCurve)
        m_uTextColour =
            Tolva_GUI_Element_Local::Scale(m_uTextColour, rxTimeline.m_pxTextColourCurve->GetValueAtTime(fFraction));
}

// Draws the texture, then at most one text: the localised string if both of its hashes are set,
// else the parameter's value, else the plain text. The choice rests on the hashes alone, so a
// localised string that is not found leaves the text blank and does not fall back to the others.
void Tolva_GUI_ElementProperties::Render(Tolva_Vector_2 const& xPosition, float fRotation) const
{
    // An index of -1 means no texture; the quad is skipped but the text is still drawn.
    if (m_iTextureIndex != -1)
    {
        Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
        rxQuad.m_auColour[0] = m_uColour;
        rxQuad.m_iTextureIndex = m_iTextureIndex;
        rxQuad.m_iTranslucencyMode = 1;
        rxQuad.SetRotatedRectXY(xPosition.x, xPosition.y, m_xSize.x, m_xSize.y, fRotation);
        rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
        rxQuad.Render(true);
    }
    // The current font is global to the font system, so it is saved here and put back at the end.
    // A return added in between would leak this element's font into later text.
    int const iSavedFont = Tolva_Font_System::GetCurrentFontHandle();
    Tolva_Font_System::SetFont(m_iFontHandle);
    if (m_xTextID.m_uPageHash && m_xTextID.m_uStringHash)
    {
        if (wchar_t const* pwcText = Tolva_HashedLocalisedText::GetString(m_xTextID))
            Tolva_Font_System::PrintLongString(pwcText, nullptr, xPosition.x, xPosition.y, 1.0f, 1.0f, 1.0f,
                                               m_uTextColour, kuTextFlags, nullptr, nullptr, false, 0.0f, fRotation,
                                               &xPosition);
    }
    else if (m_uParameterHash)
    {
        Tolva_Any_Type xValue;
        if (Tolva_GUI_Parameter const* pxParameter = Tolva_GUI_System::FindParameter(m_uParameterHash))
            pxParameter->Get(xValue);
        // A parameter that is not found, or whose value is not a float, prints nothing.
        if (float const* pfValue = xValue.GetValuePointer<float>())
        {
            // Room to spare: the largest float has 39 digits before the point, so with sign, point
            // and one decimal it takes 42 characters. A value of 3.14159 prints as 3.1.
            wchar_t awcText[256];
            std::swprintf(awcText, 256, L"%.1f", static_cast<double>(*pfValue));
            Tolva_Font_System::PrintLongString(awcText, nullptr, xPosition.x, xPosition.y, 1.0f, 1.0f, 1.0f,
                                               m_uTextColour, kuTextFlags, nullptr, nullptr, false, 0.0f, fRotation,
                                               &xPosition);
        }
    }
    else if (!m_xText.IsEmpty())
        Tolva_Font_System::PrintShortString(m_xText.c_str(), nullptr, xPosition.x, xPosition.y, 1.0f, 1.0f,
                                            m_uTextColour, kuTextFlags, nullptr, nullptr, false, 0.0f, fRotation,
                                            &xPosition);
    Tolva_Font_System::SetFont(iSavedFont);
}

// ---------------------------------------------------------------------------
// Element

Tolva_GUI_Element::Tolva_GUI_Element() = default;

// Deleting a child runs this destructor for it, so the whole subtree goes. The console variable
// must go too, since it points at this element's visibility flag.
Tolva_GUI_Element::~Tolva_GUI_Element()
{
    for (unsigned int u = 0; u < m_xChildren.GetCount(); ++u)
        delete m_xChildren[u];
    m_xChildren.Clear();
    for (auto xIt = m_xFlowGraphs.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_xFlowGraphs.Clear();
    m_xAnimations.Clear();
    UnregisterFromConsole();
}

// Takes ownership in every case: a child that the list cannot take is deleted, so the caller must
// not use its pointer afterwards without knowing that it was stored.
void Tolva_GUI_Element::AddChild(Tolva_GUI_Element* pxChild)
{
    if (pxChild && !m_xChildren.PushBack(pxChild))
        delete pxChild;
}

void Tolva_GUI_Element::AddFlowGraph(unsigned int uKey, Tolva_GUI_FlowGraph* pxGraph)
{
    if (!pxGraph)
        return;
    // A graph that is not inserted is destroyed at once, so the caller must not keep using the
    // pointer it passed.
    if (!m_xFlowGraphs.Insert(uKey, pxGraph))
    {
        delete pxGraph;
        return;
    }
    pxGraph->SetOwningElement(this);
}

// Places the element relative to its parent, in the parent's rotated frame. A hidden element stops
// the walk, so its subtree keeps its last computed values and its animations stand still until it
// is shown again.
void Tolva_GUI_Element::Update(Tolva_Vector_2 xParentPosition, Tolva_Vector_2 xParentSize, float fParentRotation)
{
    if (!m_bVisible)
        return;
    float const fX = xParentSize.x * m_xRelativeOffset.x + m_xOffset.x;
    float const fY = xParentSize.y * m_xRelativeOffset.y + m_xOffset.y;
    float const fCos = std::cos(fParentRotation);
    float const fSin = std::sin(fParentRotation);
    // With a parent at (100, 50) sized 200 by 100, a relative offset of (0.5, 0.5) and an offset
    // of (10, 0), the local point is (110, 50). Unrotated this gives (210, 100); with the parent
    // turned by a quarter turn it gives (50, 160). Angles are in radians.
    m_xComputedPosition = Tolva_Vector_2(xParentPosition.x + fX * fCos - fY * fSin, xParentPosition.y + fX * fSin + fY * fCos);
    m_fComputedRotation = m_fRotation + fParentRotation;
    // Size and rotation start afresh from the properties on each update. UpdateAnimations changes
    // them in place, so without this the scaling would compound from frame to frame.
    m_xComputedSize = m_xProperties.m_bSizeFromParent ? xParentSize : m_xProperties.m_xSize;
    // Must run after the base values are set and before the children are updated, because they
    // inherit the animated size and rotation.
    UpdateAnimations();
    for (unsigned int u = 0; u < m_xChildren.GetCount(); ++u)
        m_xChildren[u]->Update(m_xComputedPosition, m_xComputedSize, m_fComputedRotation);
}

// Advances the running transitions and applies their size and rotation curves to the computed
// values. With several running, the scales multiply and the rotations add.
void Tolva_GUI_Element::UpdateAnimations()
{
    for (auto xIt = m_xAnimations.Begin(); xIt.IsValid(); xIt.Next())
    {
        RunningAnimation& rxRunning = xIt.GetValue();
        Tolva_GUI_AnimationTimeline const* pxTimeline = Tolva_GUI_Element_Local::FindTimeline(xIt.GetKey(), rxRunning);
        // The entry is kept and its time does not advance, so it starts from where it stood if the
        // timeline can be found later.
        if (!pxTimeline)
            continue;
        // Time stops at the duration and the entry is not removed, so a finished transition holds
        // its end value. With a duration of 0.5, an elapsed 0.49 plus a frame of 0.016 becomes
        // 0.5.
        rxRunning.m_fElapsed = std::min(rxRunning.m_fElapsed + Tolva_Timers::GetFrameTime(), pxTimeline->m_fDuration);
        float const fFraction = pxTimeline->GetFraction(rxRunning.m_fElapsed);
        if (pxTimeline->m_pxSizeCurve)
        {
            Tolva_Vector_2 const xScale = pxTimeline->m_pxSizeCurve->GetValueAtTime(fFraction);
            m_xComputedSize = Tolva_Vector_2(m_xComputedSize.x * xScale.x, m_xComputedSize.y * xScale.y);
        }
        if (pxTimeline->m_pxRotationCurve)
            m_fComputedRotation += pxTimeline->m_pxRotationCurve->GetValueAtTime(fFraction);
    }
}

void Tolva_GUI_Element::Render() const
{
    if (!m_bVisible)
        return;
    // The colours are blended on a copy, so the stored properties remain the base for the next
    // frame.
    Tolva_GUI_ElementProperties xDrawn = m_xProperties;
    for (auto xIt = m_xAnimations.Begin(); xIt.IsValid(); xIt.Next())
        if (Tolva_GUI_AnimationTimeline const* pxTimeline =
                Tolva_GUI_Element_Local::FindTimeline(xIt.GetKey(), xIt.GetValue()))
            xDrawn.BlendColours(*pxTimeline, xIt.GetValue().m_fElapsed);
    // The computed size already includes the parent's size, if inherited, and the size curves, so
    // it replaces the stored one.
    xDrawn.m_xSize = m_xComputedSize;
    xDrawn.Render(m_xComputedPosition, m_fComputedRotation);
    for (unsigned int u = 0; u < m_xChildren.GetCount(); ++u)
        m_xChildren[u]->Render();
}

// Starts a transition to the given node, with one running entry for each graph. With a default
// node of 0, triggering node 2 runs 0 to 2, and then triggering 5 runs 2 to 5 from time zero, even
// if the first had not finished.
void Tolva_GUI_Element::TriggerAnimation(Tolva_GUI_AnimationNodeID const& rxID)
{
    if (RunningAnimation* pxRunning = m_xAnimations.Find(rxID.m_uGraphID))
    {
        pxRunning->m_iFromNode = pxRunning->m_iToNode;
        pxRunning->m_iToNode = rxID.m_iNodeIndex;
        pxRunning->m_fElapsed = 0.0f;
        return;
    }
    // The first trigger starts from the graph's default node, or from -1 if the graph is not
    // found. The entry is stored either way.
    Tolva_GUI_AnimationGraph const* pxGraph = Tolva_GUI_System::FindAnimationGraph(rxID.m_uGraphID);
    RunningAnimation xNew;
    xNew.m_iFromNode = pxGraph ? pxGraph->m_iDefaultNode : -1;
    xNew.m_iToNode = rxID.m_iNodeIndex;
    m_xAnimations.Insert(rxID.m_uGraphID, xNew);
}

// Hides the element and offers its visibility as a console variable named after the ID: 0x1F gives
// GUI.Show.0x0000001F.
void Tolva_GUI_Element::RegisterWithConsole(unsigned int uID)
{
    m_bVisible = false;
    // An earlier registration must go first, because only one name is remembered for removal.
    UnregisterFromConsole();
    char acName[kuConsoleNameCapacity];
    std::snprintf(acName, sizeof(acName), "GUI.Show.0x%08X", uID);
    wchar_t awcName[kuConsoleNameCapacity] = {};
    // Widens the ASCII name character by character. The bound leaves the last element at its
    // initial zero, so the name stays terminated.
    for (unsigned int u = 0; u + 1 < kuConsoleNameCapacity && acName[u]; ++u)
        awcName[u] = static_cast<unsigned char>(acName[u]);
    // Only a variable this element made is removed with it.
    Tolva_CommandConsole::VarBase const* pxVar = Tolva_CommandConsole::AddVar(awcName, &m_bVisible);
    if (pxVar && pxVar != &Tolva_CommandConsole::VarBase::s_xDummy)
        std::copy(awcName, awcName + kuConsoleNameCapacity, m_awcConsoleName);
}

// An empty name marks an element without a variable of its own, so repeated calls do nothing. The
// name is cleared last because the removal needs it.
void Tolva_GUI_Element::UnregisterFromConsole()
{
    if (!m_awcConsoleName[0])
        return;
    Tolva_CommandConsole::RemoveVar(m_awcConsoleName);
    m_awcConsoleName[0] = L'\0';
}

// Searches depth first, testing an element before its children, so with duplicate IDs the first in
// that order wins. The skipped element is left out with its whole subtree, but it is compared
// against children only, so the element the search starts from is tested even if it is the one to
// skip.
Tolva_GUI_Element* Tolva_GUI_Element::FindElement(unsigned int uID, Tolva_GUI_Element const* pxSkip)
{
    if (m_uID == uID)
        return this;
    for (unsigned int u = 0; u < m_xChildren.GetCount(); ++u)
    {
        Tolva_GUI_Element* pxChild = m_xChildren[u];
        if (pxChild == pxSkip)
            continue;
        if (Tolva_GUI_Element* pxFound = pxChild->FindElement(uID, pxSkip))
            return pxFound;
    }
    return nullptr;
}
