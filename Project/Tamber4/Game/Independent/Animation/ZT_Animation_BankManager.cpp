/*
 * Turns the change of heading between two updates into a turn rate, and that rate into a target
 * lean for one side. UpdateParametrics relies on the heading kept from its previous call, so it
 * expects one call per frame with that frame's time. Lean moves the weights in limited steps.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_BankManager.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_Animation_BankManager_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;
constexpr float kfTurnThreshold = kfPi / 10.0f;

// An angle wrapped into [-pi, pi).
float WrapToPi(float fAngle)
{
    // fmod keeps the sign of its input, so negative remainders need a full turn added: 3.5 becomes
    // about -2.78, and -3.5 about 2.78.
    float const fWrapped = std::fmod(fAngle + kfPi, 2.0f * kfPi);
    return (fWrapped < 0.0f ? fWrapped + 2.0f * kfPi : fWrapped) - kfPi;
}

// The leaning weight moves towards the target (up by fRise, down by fFall,
// never past it); the other one fades.
void Lean(float& rfLeaning, float& rfOther, float fTarget, float fRise, float fFall)
{
    rfOther = std::fmax(rfOther - fFall, 0.0f);
    if (rfLeaning < fTarget)
        rfLeaning = std::fmin(rfLeaning + fRise, fTarget);
    else
        rfLeaning = std::fmax(rfLeaning - fFall, fTarget);
}
} // namespace
} // namespace ZT_Animation_BankManager_Local

void ZT_Animation_BankManager::UpdateParametrics(float fFrameTime, float, float fMoveHeading,
                                                 Tolva_Matrix_3x3 const& rxOrientation, float fSpeedSquared)
{
    using namespace ZT_Animation_BankManager_Local;
    if (std::fabs(fSpeedSquared) < 0.000001f)
    {
        // Without speed both weights drop to zero at once, while the speed factor keeps its last
        // value.
        m_fLeftBank = m_fRightBank = 0.0f;
        m_fHeading = fMoveHeading;
        return;
    }
    float const fYaw = ZT_Vertebrate_AnimationHandler::GetYaw(rxOrientation);
    m_fSpeedFactor = Tolva_Maths::Clamp(std::fabs(fSpeedSquared) - 28.0f + 1.0f, 1.0f, 5.0f);
    // A zero frame time counts as no turn, which avoids the division. Wrapping makes a step from
    // 3.1 to -3.1 a small turn of about 0.08.
    float const fTurnRate = fFrameTime > 0.0f ? WrapToPi(fYaw + fMoveHeading - m_fHeading) / fFrameTime : 0.0f;
    float const fFall = m_fSpeedFactor * fFrameTime * 0.5f;
    // At factor 1, a turn of pi rad/s aims for 0.5.
    float const fTarget = Tolva_Maths::Clamp(m_fSpeedFactor * std::fabs(fTurnRate) / (2.0f * kfPi), 0.0f, 1.0f);
    float const fRise = m_fSpeedFactor * fFrameTime;
    if (fTurnRate > kfTurnThreshold)
        Lean(m_fRightBank, m_fLeftBank, fTarget, fRise, fFall);
    else if (fTurnRate < -kfTurnThreshold)
        Lean(m_fLeftBank, m_fRightBank, fTarget, fRise, fFall);
    else
    {
        m_fLeftBank = std::fmax(m_fLeftBank - fFall, 0.0f);
        m_fRightBank = std::fmax(m_fRightBank - fFall, 0.0f);
    }
    m_fHeading = fYaw + fMoveHeading;
}
