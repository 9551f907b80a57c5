#pragma once

// Plain loopback connections to the local cloud, many at once, for the suites that need to
// see what the cloud does with the connection itself: whether it answers, and whether it
// has closed it.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>

#include <cerrno>
#include <memory>
#include <vector>

class RawConnection {
public:
    explicit RawConnection(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawConnection()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return connected_; }

    bool send(const QByteArray &bytes) const
    {
        return ::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // Whether the cloud has ended the connection (its end read, or a reset); bytes it sent
    // and nobody read are taken as an open connection.
    bool closedByCloud() const
    {
        char byte = 0;
        const ssize_t peeked = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // Reads what has come; false once the cloud has ended the connection.
    bool readAvailable()
    {
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0)
                received_.append(chunk, static_cast<int>(got));
            else
                return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // Takes one whole answer (head and Content-Length body) off what has been read; empty
    // while none has come whole.
    QByteArray takeAnswer()
    {
        const int headEnd = received_.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return {};
        int length = 0;
        for (const QByteArray &line : received_.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (received_.size() < headEnd + 4 + length)
            return {};
        const QByteArray answer = received_.left(headEnd + 4 + length);
        received_.remove(0, answer.size());
        return answer;
    }

    int fd() const { return fd_; }

private:
    int fd_;
    bool connected_ = false;
    QByteArray received_;
};

// Waits until each connection has one whole answer (or the time runs out) and answers them in
// order, an empty one for a connection that got none.
inline std::vector<QByteArray> awaitAnswers(std::vector<std::unique_ptr<RawConnection>> &connections, int timeoutMs)
{
    std::vector<QByteArray> answers(connections.size());
    std::vector<bool> done(connections.size(), false);
    std::size_t open = connections.size();
    const QDeadlineTimer deadline(timeoutMs);
    while (open > 0 && !deadline.hasExpired()) {
        std::vector<pollfd> waiting;
        std::vector<std::size_t> index;
        for (std::size_t i = 0; i < connections.size(); ++i)
            if (!done[i]) {
                waiting.push_back({connections[i]->fd(), POLLIN, 0});
                index.push_back(i);
            }
        if (::poll(waiting.data(), waiting.size(), static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            if (waiting[k].revents == 0)
                continue;
            const std::size_t i = index[k];
            const bool stillOpen = connections[i]->readAvailable();
            answers[i] = connections[i]->takeAnswer();
            if (!answers[i].isEmpty() || !stillOpen) {
                done[i] = true;
                --open;
            }
        }
    }
    return answers;
}
