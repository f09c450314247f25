/*
 * Finds a template's mixer channel on first demand, then answers from the cached pointer; hash 0
 * stands for both no channel and a failed search.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"

#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

Tolva_Sound_Mixer_Channel* Tolva_Dialogue_Event_Template::GetMixerChannel()
{
    if (m_pxMixerChannel || m_uMixerChannelHash == 0)
        return m_pxMixerChannel;
    m_pxMixerChannel = Tolva_Sound_Mixer_System::FindChannelInternal(m_uMixerChannelHash);
    if (!m_pxMixerChannel)
        m_uMixerChannelHash = 0;
    return m_pxMixerChannel;
}
