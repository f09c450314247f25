#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <memory>
#include <new>
#include <unordered_map>

Tolva_Sound_Event_System::Placeholder* Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
Tolva_Audio_Listener Tolva_Audio_System::s_axListeners[Tolva_Audio_System::kiMaxListeners];

bool Tolva_Sound_Event_System::IsSphereInRange(Tolva_Vector_3 const& rxPosition, float fRadius)
{
    if (!(fRadius > 0.0f))
        return false;
    for (int i = 0; i < Tolva_Audio_System::kiMaxListeners; ++i)
    {
        Tolva_Audio_Listener const* const pxListener = Tolva_Audio_System::GetListener(i);
        if (pxListener && pxListener->IsActive() && (pxListener->GetPosition() - rxPosition).MagnitudeSqd() <= fRadius * fRadius)
            return true;
    }
    return false;
}

namespace Tolva_Sound_Systems_Local
{
namespace
{
std::unordered_map<unsigned int, std::unique_ptr<Tolva_Audio_StreamInfo>>& Streams()
{
    static std::unordered_map<unsigned int, std::unique_ptr<Tolva_Audio_StreamInfo>> ls_xStreams;
    return ls_xStreams;
}
} // namespace
} // namespace Tolva_Sound_Systems_Local

Tolva_Audio_StreamInfo const* Tolva_Audio_System::AddStreamInfo(char const* szName, char const* szFile, unsigned int uOffset,
                                                                bool bLooping)
{
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    auto& rxStreams = Tolva_Sound_Systems_Local::Streams();
    auto xIt = rxStreams.find(uHash);
    if (xIt != rxStreams.end())
        return xIt->second.get();
    std::unique_ptr<Tolva_Audio_StreamInfo> pxInfo(new (std::nothrow) Tolva_Audio_StreamInfo);
    if (!pxInfo)
        return nullptr;
    pxInfo->m_xFileName = Tolva_String(szFile ? szFile : "");
    pxInfo->m_uOffset = uOffset;
    pxInfo->m_bLooping = bLooping;
    return rxStreams.emplace(uHash, std::move(pxInfo)).first->second.get();
}

Tolva_Audio_StreamInfo const* Tolva_Audio_System::GetStreamInfo(unsigned int uHash)
{
    auto const& rxStreams = Tolva_Sound_Systems_Local::Streams();
    auto xIt = rxStreams.find(uHash);
    return xIt == rxStreams.end() ? nullptr : xIt->second.get();
}

void Tolva_Audio_System::ClearStreamInfo()
{
    Tolva_Sound_Systems_Local::Streams().clear();
}

void Tolva_Audio_System::SetMasterLimiter(Tolva_DSP_Params_Limiter::Params const& rxParams, float)
{
    s_xMasterLimiter = rxParams;
}

void Tolva_Audio_System::SetMasterCompressor(Tolva_DSP_Params_Compressor::Params const& rxParams, float)
{
    s_xMasterCompressor = rxParams;
}

void Tolva_Audio_System::SetMasterDSP(unsigned int uChainHash, float)
{
    s_uMasterDSPChain = uChainHash;
}
