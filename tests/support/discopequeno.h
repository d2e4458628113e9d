#pragma once
#include <QString>
#include <QTemporaryDir>

// A small file system of its own (tmpfs of the given size) mounted on a temporary
// folder, for tests of a disk that fills up. Needs the right to mount (root);
// ok() is false otherwise and the test skips. Unmounted when it goes.
class DiscoPequeno
{
public:
    // Call first in the test process, before any thread starts: its mounts then
    // live in a namespace of its own and go with the process, even if it dies.
    static void isolarMontagens();

    explicit DiscoPequeno(qint64 bytes);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno &) = delete;
    DiscoPequeno &operator=(const DiscoPequeno &) = delete;

    bool ok() const { return m_montado; }
    QString erro() const { return m_erro; }
    QString pasta() const;   // with a trailing '/'

private:
    QTemporaryDir m_ponto;
    bool m_montado = false;
    QString m_erro;
};
