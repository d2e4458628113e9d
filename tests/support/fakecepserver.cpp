/*
 * Serves canned HTTP answers for tests. The constructor listens on a free loopback port. For each
 * connection it gathers bytes until the blank line that ends the HTTP head, parses the target and
 * headers, records the request, and after the answer's delay writes one HTTP/1.1 response and
 * closes. Answers are matched by exact target when the head is parsed, so a test must register
 * them before its client sends the request. base() turns the chosen port into the URL the client
 * is pointed at.
 */
#include "support/fakecepserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

FakeCepServer::FakeCepServer()
{
    // Port 0 lets the system choose a free port, which base() reads back from serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several connections, so every pending one is
        // drained.
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            s->setParent(this);
            // Each socket gets its own accumulator because the head may arrive over several reads.
            // It is deleted once the head is complete.
            auto *buffer = new QByteArray;
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                *buffer += s->readAll();
                if (!buffer->contains("\r\n\r\n"))
                    return;
                // Only the head is parsed and any request body is ignored. Lines split on '\n'
                // still end in '\r', which trimmed() removes.
                const QList<QByteArray> linhas = buffer->left(buffer->indexOf("\r\n\r\n")).split('\n');
                delete buffer;
                // This disconnect ensures later reads never touch the deleted buffer, which keeps
                // it to one request per connection.
                disconnect(s, &QTcpSocket::readyRead, this, nullptr);
                Request r;
                const QList<QByteArray> primeira = linhas.first().trimmed().split(' ');
                // value(1) gives an empty target when the request line has no second word.
                r.target = primeira.value(1);
                for (int i = 1; i < linhas.size(); ++i) {
                    // Lines with no colon, or with a colon at their start, are skipped. Names are
                    // lower-cased so lookups in Request::headers do not depend on case.
                    const int dois = int(linhas[i].indexOf(':'));
                    if (dois > 0)
                        r.headers.insert(linhas[i].left(dois).trimmed().toLower(), linhas[i].mid(dois + 1).trimmed());
                }
                requests.append(r);
                const Answer a = m_answers.value(r.target, Answer{404, "not found", "text/plain"});
                // If the socket has been destroyed before the delay ends, the guarded pointer
                // turns the reply into a no-op.
                QPointer<QTcpSocket> p = s;
                QTimer::singleShot(a.delayMs, this, [p, a] {
                    if (!p)
                        return;
                    // Any status other than 200 gets the reason phrase "Error". Content-Length is
                    // the body's byte count.
                    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error")
                                     + "\r\nContent-Type: " + a.contentType + "\r\nContent-Length: "
                                     + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
                    p->write(out);
                    p->disconnectFromHost();
                });
            });
        }
    });
}

QString FakeCepServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}
