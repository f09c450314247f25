/*
 * Ties an element's draw and update to two console commands. Render and Update run the base
 * element's step first, then pass the matching command to RunNamed, which goes through the
 * installed Binding_Neighbours. The frame time kept by Update is what RenderAllChildren later
 * hands to the children.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace Tolva_GUIMenu_CustomElement_Local
{
namespace
{
// A command with its own argument and no output callback; one without a
// name is not run.
void RunNamed(Tolva_GUIMenu_ConsoleCmd const& rxCommand)
{
    if (!rxCommand.m_xName.empty())
        Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(rxCommand, nullptr, nullptr);
}
} // namespace
} // namespace Tolva_GUIMenu_CustomElement_Local

using namespace Tolva_GUIMenu_CustomElement_Local;

void Tolva_GUIMenu_Element_Custom::Render(unsigned int uRenderState)
{
    Tolva_GUIMenu_Element_Base::Render(uRenderState);
    RunNamed(m_xRenderCommand);
}

void Tolva_GUIMenu_Element_Custom::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Element_Base::Update(fDeltaTime);
    if (m_xUpdateCommand.m_xName.empty())
        return;
    // Stored before the command runs, so a command that leads to RenderAllChildren advances the
    // children by this frame's time, not the previous one's.
    m_fLastUpdateTime = fDeltaTime;
    RunNamed(m_xUpdateCommand);
}

void Tolva_GUIMenu_Element_Custom::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    // A source of another type gives just its base part, and both commands stay as they are. The
    // last update time is not copied in either case.
    if (Tolva_GUIMenu_Element_Custom const* pxCustom = dynamic_cast<Tolva_GUIMenu_Element_Custom const*>(pxSource))
    {
        m_xRenderCommand.Copy(&pxCustom->m_xRenderCommand);
        m_xUpdateCommand.Copy(&pxCustom->m_xUpdateCommand);
    }
}

bool Tolva_GUIMenu_Element_Custom::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (!Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // Read aside: a damaged record leaves the commands as they were.
    Tolva_GUIMenu_ConsoleCmd xRender, xUpdate;
    // The render record comes first, matching WriteToChunkStream; swapping the two reads would
    // exchange the commands.
    if (!xRender.ReadFromChunkStream(rxIn) || !xUpdate.ReadFromChunkStream(rxIn))
        return false;
    m_xRenderCommand.Copy(&xRender);
    m_xUpdateCommand.Copy(&xUpdate);
    return ReadAllChildObjects(rxIn, this);
}

void Tolva_GUIMenu_Element_Custom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    m_xRenderCommand.WriteToChunkStream(rxStream);
    m_xUpdateCommand.WriteToChunkStream(rxStream);
    WriteAllChildObjects(rxStream);
}

void Tolva_GUIMenu_Element_Custom::RenderAllChildren()
{
    // Empty container slots are skipped. Each child is updated right before its own draw.
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (Tolva_GUIMenu_Root* pxChild = GetContainerItem(u))
        {
            pxChild->Update(m_fLastUpdateTime);
            pxChild->Render(0);
        }
}
