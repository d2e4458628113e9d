#pragma once
#include <QString>

// A file made read-only for every program, root included (root ignores a file's
// mode): bind-mounted read-only onto itself, as on a write-protected disk. Its
// writes fail with "read-only file system". Needs the right to mount (root);
// ok() is false otherwise, with the reason. The mount goes in a namespace of the
// calling thread's own (DiscoPequeno::isolarMontagens), so it never outlives the
// test process; it is undone when the object goes.
class ArquivoSomenteLeitura
{
public:
    explicit ArquivoSomenteLeitura(const QString &arquivo);
    ~ArquivoSomenteLeitura();
    ArquivoSomenteLeitura(const ArquivoSomenteLeitura &) = delete;
    ArquivoSomenteLeitura &operator=(const ArquivoSomenteLeitura &) = delete;

    bool ok() const { return m_montado; }
    QString erro() const { return m_erro; }

private:
    QString m_arquivo;
    bool m_montado = false;
    QString m_erro;
};
