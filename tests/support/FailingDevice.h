#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

// A device in memory that takes the first `limit` bytes written and fails
// every write after that, like a disk that fills up part-way. Reading gives
// back `content` up to `limit` bytes, then fails (a content shorter than the
// limit reads to its end). `written()` holds what got
// through.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit, QByteArray content = {}, QObject *parent = nullptr)
        : QIODevice(parent), m_limit(limit), m_content(std::move(content))
    {
    }

    bool isSequential() const override { return true; }

    const QByteArray &written() const { return m_written; }

    // True once a write or read was refused.
    bool failed() const { return m_failed; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = m_limit - m_written.size();
        if (room <= 0) {
            m_failed = true;
            setErrorString(QStringLiteral("Kein Platz mehr auf dem Gerät"));
            return -1;
        }
        const qint64 n = std::min(room, len);
        m_written.append(data, n);
        if (n < len)
            setErrorString(QStringLiteral("Kein Platz mehr auf dem Gerät"));
        return n;
    }

    // 0 at the end of the content; -1 (an error) where the limit cuts it.
    qint64 readData(char *data, qint64 maxlen) override
    {
        if (m_readPos >= m_content.size())
            return 0;
        const qint64 end = std::min<qint64>(m_limit, m_content.size());
        if (m_readPos >= end) {
            m_failed = true;
            setErrorString(QStringLiteral("Lesefehler auf dem Gerät"));
            return -1;
        }
        const qint64 n = std::min(end - m_readPos, maxlen);
        std::copy_n(m_content.constData() + m_readPos, n, data);
        m_readPos += n;
        return n;
    }

    // What is left of the content, readable or not.
    qint64 bytesAvailable() const override
    {
        return (m_content.size() - m_readPos) + QIODevice::bytesAvailable();
    }

private:
    qint64 m_limit;
    QByteArray m_content;
    QByteArray m_written;
    qint64 m_readPos = 0;
    bool m_failed = false;
};
