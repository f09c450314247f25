#pragma once
// Tolva_Http_StatusCode: an HTTP status code and its class.
//
// Threads: no shared state.

class Tolva_Http_StatusCode
{
public:
    static constexpr unsigned int uUNSET_VALUE = 0;

    constexpr Tolva_Http_StatusCode() = default;
    constexpr explicit Tolva_Http_StatusCode(unsigned int code) : m_uCode(code) {}

    constexpr unsigned int GetCode() const { return m_uCode; }
    // 0 unset, 1 informational, 2 success, 3 redirection, 4 client error,
    // 5 server error, 6 anything else.
    constexpr unsigned int GetType() const
    {
        return m_uCode == uUNSET_VALUE ? 0 : (m_uCode >= 100 && m_uCode <= 599) ? m_uCode / 100 : 6;
    }

    // Client and server errors (400 to 599).
    constexpr bool IsError() const { return GetType() == 4 || GetType() == 5; }

private:
    unsigned int m_uCode = uUNSET_VALUE;
};
