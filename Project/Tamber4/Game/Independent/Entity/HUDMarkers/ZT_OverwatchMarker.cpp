/*
 * Carries a marker's position and kind flags from the server's record to the client, and draws the
 * marker there through a replaceable HUD interface. The flags are written in one fixed order to
 * both the save record and the create stream, but only the record has a version and can hold fewer
 * of them. On the client, RenderMarkers picks a widget from the flags, works out an alpha, clamps
 * the position to the screen and draws. The widgets belong to the HUD and are shared by markers of
 * the same kind, so the destroy message switches rendering off through SetNoRender.
 */
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

Tolva_EntityHashTable<ZT_ServerEntity_OverwatchMarker> ZT_ServerEntity_OverwatchMarker::s_xList(16);
Tolva_EntityHashTable<ZT_ClientEntity_OverwatchMarker> ZT_ClientEntity_OverwatchMarker::s_xList(16);

namespace ZT_OverwatchMarker_Local
{
namespace
{
ZT_OverwatchMarker_Neighbours s_xDefaultOverwatchNeighbours;
// Never null: it starts at the default and Install puts the default back when given null. An
// installed object is not owned here, so it must outlive its use or be replaced first.
ZT_OverwatchMarker_Neighbours* s_pxOverwatchNeighbours = &s_xDefaultOverwatchNeighbours;

constexpr float kfPi = 3.14159265f;

// The kind flags [uFirst, uEnd) a byte each; false when cut short.
bool ReadFlags(Tolva_RecordReader& rxIn, bool* pbFlags, unsigned int uFirst, unsigned int uEnd)
{
    // Stops at the first missing byte, with the flags before it already written, so callers read
    // into a local set and copy it once the whole read succeeds.
    for (unsigned int u = uFirst; u < uEnd; ++u)
        if (!rxIn.ReadBool(pbFlags[u]))
            return false;
    return true;
}

// The order, nine kind flags and then the fallback, is what both ReadRecordKinds and the client's
// ReadFromClientCreateStream expect.
void WriteKinds(Tolva_Chunk_Stream& rxOut, ZT_OverwatchMarker_Kinds const& rxKinds)
{
    for (bool const bFlag : rxKinds.abKindFlags)
        rxOut << bFlag;
    rxOut << rxKinds.bFallbackFlag;
}

// The flags a record of the version holds (the rest stay false).
bool ReadRecordKinds(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_OverwatchMarker_Kinds& rxKinds)
{
    bool* const pbFlags = rxKinds.abKindFlags;
    // Each version test short-circuits the read of flags that version lacks, so no byte is taken
    // for them. A version 1 record gives flags 0 to 7 and leaves flag 8 and the fallback false; a
    // version 3 record gives all ten.
    return ReadFlags(rxIn, pbFlags, 0, 4) && (uVersion < 1 || ReadFlags(rxIn, pbFlags, 4, 8)) &&
           (uVersion < 2 || ReadFlags(rxIn, pbFlags, 8, 9)) && (uVersion < 3 || rxIn.ReadBool(rxKinds.bFallbackFlag));
}
} // namespace
} // namespace ZT_OverwatchMarker_Local

void ZT_OverwatchMarker_Neighbours::Install(ZT_OverwatchMarker_Neighbours* pxNeighbours)
{
    ZT_OverwatchMarker_Local::s_pxOverwatchNeighbours = pxNeighbours ? pxNeighbours : &ZT_OverwatchMarker_Local::s_xDefaultOverwatchNeighbours;
}

ZT_OverwatchMarker_Neighbours& ZT_OverwatchMarker_Neighbours::Get() { return *ZT_OverwatchMarker_Local::s_pxOverwatchNeighbours; }

// The time comes through the interface too, so an installed replacement can also drive the active
// timer.
float ZT_OverwatchMarker_Neighbours::GetFrameGameTime() const { return Tolva_Timers::GetGameTime(); }

// ---------------------------------------------------------------- server

ZT_ServerEntity_OverwatchMarker::ZT_ServerEntity_OverwatchMarker(unsigned int uGuid) : ZT_ServerEntity_HUDMarker(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_OverwatchMarker>::JoinTable(s_xList, this, "overwatch marker");
}

ZT_ServerEntity_OverwatchMarker::~ZT_ServerEntity_OverwatchMarker()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_OverwatchMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_OverwatchMarker::Create(unsigned int uGuid) { return new ZT_ServerEntity_OverwatchMarker(uGuid); }

void ZT_ServerEntity_OverwatchMarker::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_HUDMarkers::WritePosition(rxStream, m_xPosition);
    ZT_OverwatchMarker_Local::WriteKinds(rxStream, m_xKinds);
}

bool ZT_ServerEntity_OverwatchMarker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_HUDMarkers::ReadVersion(rxStream, "Overwatch marker", GetGuid(), kuRecordVersion, uVersion) ||
        !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Position and flags are read into locals and copied together, so a record cut short in the
    // flags does not leave a new position beside old kinds.
    Tolva_Vector_3 xPosition;
    ZT_OverwatchMarker_Kinds xKinds;
    if (!ZT_HUDMarkers::ReadPosition(xIn, xPosition) || !ZT_OverwatchMarker_Local::ReadRecordKinds(xIn, uVersion, xKinds))
    {
        Tolva_CommandConsole::Printf("Overwatch marker %u record: cut short in its fields", GetGuid());
        return false;
    }
    m_xPosition = xPosition;
    m_xKinds = xKinds;
    return true;
}

void ZT_ServerEntity_OverwatchMarker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The current version is written whatever version was read, so an older record gains the later
    // flags when it is next saved.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    ZT_HUDMarkers::WritePosition(rxStream, m_xPosition);
    ZT_OverwatchMarker_Local::WriteKinds(rxStream, m_xKinds);
}

// ---------------------------------------------------------------- client

ZT_ClientEntity_OverwatchMarker::ZT_ClientEntity_OverwatchMarker(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), ZT_ClientEntity_HUDMarker(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_OverwatchMarker>::JoinTable(s_xList, this, "client overwatch marker");
}

ZT_ClientEntity_OverwatchMarker::~ZT_ClientEntity_OverwatchMarker()
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_OverwatchMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_OverwatchMarker::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_OverwatchMarker* const pxMarker = MakeFromCreateMessage<ZT_ClientEntity_OverwatchMarker>(pxMessage);
    // Covers a marker that is already active once created; otherwise OnEntityActivate sets both
    // flags later. m_bVisible is what RenderMarkers tests, and is separate from the invisible flag
    // set on creation.
    if (pxMarker && pxMarker->IsEntityActive())
        pxMarker->m_bVisible = pxMarker->m_bHighlight = true;
    return pxMarker;
}

bool ZT_ClientEntity_OverwatchMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    // RenderMarkers switches the widget on in the HUD, where that state would outlast this entity,
    // so it is dealt with before the message goes on to the base.
    if (pxMessage && pxMessage->usMsgID == kusMsgDestroy)
        SetNoRender();
    return ZT_ClientEntity_HUDMarker::HandleMessage(pxMessage);
}

bool ZT_ClientEntity_OverwatchMarker::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xPosition;
    ZT_OverwatchMarker_Kinds xKinds;
    // The create stream has no version word, so all ten flags are required and one missing byte
    // refuses the whole read.
    if (!ZT_HUDMarkers::ReadPosition(xIn, xPosition) ||
        !ZT_OverwatchMarker_Local::ReadFlags(xIn, xKinds.abKindFlags, 0, ZT_OverwatchMarker_Kinds::kuNumKindFlags) ||
        !xIn.ReadBool(xKinds.bFallbackFlag))
        return false;
    m_xPosition = xPosition;
    m_xKinds = xKinds;
    return true;
}

void ZT_ClientEntity_OverwatchMarker::OnEntityActivate()
{
    // The base runs first, then the marker's own flags are set, so they hold whatever the base
    // does.
    Tolva_Entity_Renderable::OnEntityActivate();
    m_bVisible = m_bHighlight = true;
}

void ZT_ClientEntity_OverwatchMarker::OnEntityDeactivate() { Tolva_Entity_Renderable::OnEntityDeactivate(); }

unsigned int ZT_ClientEntity_OverwatchMarker::ChooseWidget(int& riKind) const
{
    struct Choice
    {
        unsigned int uFlag;
        unsigned int uWidget;
        int iKind;
    };
    static constexpr Choice kaxChoices[] = {{0, 287, 3}, {1, 281, 2}, {2, 281, 2}, {3, 281, 2}, {4, 282, 4},
                                            {5, 283, 5}, {6, 284, 6}, {7, 285, 7}, {8, 287, 3}};
    // Table order is the priority: with flags 3 and 5 both set, flag 3 wins and the result is
    // widget 281 with kind 2.
    for (Choice const& rxChoice : kaxChoices)
        if (m_xKinds.abKindFlags[rxChoice.uFlag])
        {
            riKind = rxChoice.iKind;
            return rxChoice.uWidget;
        }
    // Kind 2 goes with the fallback's widget; it is also written when no widget is returned, so
    // riKind is set on every path.
    riKind = 2;
    return m_xKinds.bFallbackFlag ? 281u : kuNoWidget;
}

unsigned int ZT_ClientEntity_OverwatchMarker::ChooseNoRenderWidget() const
{
    static constexpr unsigned int kauWidgets[] = {287, 0, 0, 281, 282, 283, 284, 285};
    // The index is the flag number and an entry of kuNoWidget is passed over, so with flags 2 and
    // 4 set the answer is 282.
    for (unsigned int u = 0; u < sizeof kauWidgets / sizeof kauWidgets[0]; ++u)
        if (kauWidgets[u] != kuNoWidget && m_xKinds.abKindFlags[u])
            return kauWidgets[u];
    return kuNoWidget;
}

void ZT_ClientEntity_OverwatchMarker::UpdateActiveTimer()
{
    // RenderMarkers gets here only after its widget checks pass, so frames without a usable widget
    // add no time.
    m_fActiveTime += ZT_OverwatchMarker_Neighbours::Get().GetFrameGameTime();
    if (m_fActiveTime <= kfHighlightTime)
        m_bHighlight = false;
}

void ZT_ClientEntity_OverwatchMarker::RenderMarkers()
{
    using Neighbours = ZT_OverwatchMarker_Neighbours;
    Neighbours& rxHUD = Neighbours::Get();
    int iKind = 0;
    unsigned int const uWidget = ChooseWidget(iKind);
    // The root widget must exist because the screen clamp below works inside its rectangle, and
    // the chosen widget must be of the marker type before it is enabled or drawn.
    if (uWidget == kuNoWidget || rxHUD.GetWidgetType(Neighbours::kuRootWidget) == Neighbours::kiNoWidget ||
        rxHUD.GetWidgetType(uWidget) != Neighbours::kiMarkerWidgetType)
        return;
    // Done before the visibility and alpha tests, so the widget is enabled even in a frame where
    // this marker draws nothing.
    if (!rxHUD.IsWidgetRenderEnabled(uWidget))
        rxHUD.SetWidgetRenderEnabled(uWidget, true);
    UpdateActiveTimer();
    float fAlpha = 1.0f;
    if (iKind != kiKindTimed)
        fAlpha = rxHUD.CalculateMarkerAlpha(m_xPosition, iKind);
    else if (m_bHighlight)
    {
        float const fSetting = rxHUD.GetMarkerFadeSetting();
        // A setting of 0 would divide by zero, so 1 takes its place; the next line caps the result
        // at 1.
        fAlpha = m_fActiveTime / (fSetting != 0.0f ? fSetting : 1.0f);
        fAlpha = fAlpha < 1.0f ? fAlpha : 1.0f;
    }
    // Written as a negated comparison so that a NaN alpha is turned away along with zero and
    // negative ones.
    if (!m_bVisible || !(fAlpha > 0.0f))
        return;
    ZT_OverwatchMarker_ScreenPlace const xPlace = rxHUD.ClampToScreen(m_xPosition, Neighbours::kuRootWidget);
    // Turns radians into a fraction of a full turn: pi / 2 gives 0.25 and 2 pi gives 1. A negative
    // angle is clamped to 0, not wrapped round.
    float fRotation = xPlace.fClampAngle / ZT_OverwatchMarker_Local::kfPi * 0.5f;
    fRotation = fRotation < 0.0f ? 0.0f : (fRotation > 1.0f ? 1.0f : fRotation);
    rxHUD.DrawWidget(uWidget, xPlace, fRotation, fAlpha);
}

void ZT_ClientEntity_OverwatchMarker::SetNoRender()
{
    ZT_OverwatchMarker_Neighbours& rxHUD = ZT_OverwatchMarker_Neighbours::Get();
    unsigned int const uWidget = ChooseNoRenderWidget();
    // Tests the type as RenderMarkers does, so an absent widget or one of another type is left
    // alone.
    if (uWidget != kuNoWidget && rxHUD.GetWidgetType(uWidget) == ZT_OverwatchMarker_Neighbours::kiMarkerWidgetType)
        rxHUD.SetWidgetRenderEnabled(uWidget, false);
}
