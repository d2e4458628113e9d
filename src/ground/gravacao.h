#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

namespace Sql {

// While one lives, the statements run on Firebird connections of this thread are
// written down in order, each with its values and the rows read from it (a cursor's
// as far as it was read): a benchmark runs the same statements by hand.
class Gravacao
{
public:
    struct Comando
    {
        QString sql;
        QVariantList params;
        qint64 linhas = 0;
    };
    Gravacao();
    ~Gravacao();
    Gravacao(const Gravacao &) = delete;
    Gravacao &operator=(const Gravacao &) = delete;
    const std::vector<Comando> &comandos() const { return m_comandos; }

private:
    friend struct GravacaoAcesso;
    std::vector<Comando> m_comandos;
    Gravacao *m_anterior;
};

} // namespace Sql
