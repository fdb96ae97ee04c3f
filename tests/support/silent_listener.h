#pragma once

#include <QHostAddress>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// An address that never answers: a listening socket whose queue of connections is full and never
// emptied, so the system drops every further connection attempt silently and the client waits, as it
// does for a host whose route is dead. Linux only.
class SilentListener
{
public:
    SilentListener(const QHostAddress &address, quint16 port)
    {
        const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (v6) {
            auto *in6 = reinterpret_cast<sockaddr_in6 *>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
            length = sizeof *in6;
        } else {
            auto *in4 = reinterpret_cast<sockaddr_in *>(&storage);
            in4->sin_family = AF_INET;
            in4->sin_port = htons(port);
            in4->sin_addr.s_addr = htonl(address.toIPv4Address());
            length = sizeof *in4;
        }
        const auto *where = reinterpret_cast<const sockaddr *>(&storage);
        m_listener = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        // A queue of one, taken by a connection of our own that is never accepted.
        if (m_listener < 0 || ::bind(m_listener, where, length) != 0 || ::listen(m_listener, 0) != 0)
            return;
        m_filler = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        m_ok = m_filler >= 0 && ::connect(m_filler, where, length) == 0;
    }
    ~SilentListener()
    {
        if (m_filler >= 0)
            ::close(m_filler);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    bool isListening() const { return m_ok; }

private:
    int m_listener = -1;
    int m_filler = -1;
    bool m_ok = false;
};
