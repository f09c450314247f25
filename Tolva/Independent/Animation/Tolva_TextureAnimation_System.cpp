#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"

#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

std::vector<Tolva_TextureAnimation_System::Animation> Tolva_TextureAnimation_System::s_xAnimations;

void Tolva_TextureAnimation_System::Initialise()
{
    Reset();
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 193, &Tolva_Network_MessageTable::Serve<&HandleMessage>);
}

void Tolva_TextureAnimation_System::Reset()
{
    s_xAnimations.clear();
    s_xAnimations.shrink_to_fit();
}

Tolva_TextureAnimation_System::Animation* Tolva_TextureAnimation_System::NewAnimation(unsigned int uHash)
{
    if (FindAnimation(uHash))
        return nullptr;
    s_xAnimations.emplace_back();
    s_xAnimations.back().m_uHash = uHash;
    return &s_xAnimations.back();
}

void Tolva_TextureAnimation_System::DeleteAnimation(unsigned int uHash)
{
    for (auto it = s_xAnimations.begin(); it != s_xAnimations.end(); ++it)
        if (it->m_uHash == uHash)
        {
            s_xAnimations.erase(it);
            return;
        }
}

Tolva_TextureAnimation_System::Animation const* Tolva_TextureAnimation_System::FindAnimation(unsigned int uHash)
{
    for (Animation const& rxAnimation : s_xAnimations)
        if (rxAnimation.m_uHash == uHash)
            return &rxAnimation;
    return nullptr;
}

unsigned int Tolva_TextureAnimation_System::GetMaterialFlags(unsigned int uHash, unsigned int uSequence, unsigned int uFrame,
                                                            unsigned int uFlags)
{
    Animation const* pxAnimation = FindAnimation(uHash);
    if (!pxAnimation || uSequence >= pxAnimation->m_xSequences.size() ||
        uFrame >= pxAnimation->m_xSequences[uSequence].m_xFrames.size())
        return uFlags;
    Frame const& rxFrame = pxAnimation->m_xSequences[uSequence].m_xFrames[uFrame];
    return (uFlags | rxFrame.m_uSetFlags) & ~rxFrame.m_uClearFlags;
}
