#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include <mutex>

namespace Tolva_RUVO_Local
{
namespace
{
std::mutex g_xRendererMutex;
thread_local bool tl_bHoldsRendererMutex = false;
}  // namespace
}  // namespace Tolva_RUVO_Local

void Tolva_RUVO::LockRendererMutex()
{
    Tolva_RUVO_Local::g_xRendererMutex.lock();
    Tolva_RUVO_Local::tl_bHoldsRendererMutex = true;
}

void Tolva_RUVO::UnlockRendererMutex()
{
    Tolva_RUVO_Local::tl_bHoldsRendererMutex = false;
    Tolva_RUVO_Local::g_xRendererMutex.unlock();
}

bool Tolva_RUVO::ThisThreadHoldsRendererMutex()
{
    return Tolva_RUVO_Local::tl_bHoldsRendererMutex;
}
