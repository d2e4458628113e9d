#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

// A postal-code web service on 127.0.0.1 for tests: answers each GET from a
// table of targets (path and query) and records what it was asked. One request
// per connection; unknown targets get 404.
class FakeCepServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml";
        int delayMs = 0;
    };
    struct Request
    {
        QByteArray target;
        QHash<QByteArray, QByteArray> headers;   // lower-case names
    };

    FakeCepServer();
    // "http://127.0.0.1:<port>"
    QString base() const;
    void answer(const QByteArray &target, const Answer &a) { m_answers.insert(target, a); }
    void answer(const QByteArray &target, const QByteArray &body) { m_answers.insert(target, Answer{200, body}); }
    void clear() { m_answers.clear(); requests.clear(); }

    QList<Request> requests;

private:
    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
};
