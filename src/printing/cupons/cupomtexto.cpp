#include "printing/cupons/cupomtexto.h"

#include <QLocale>
#include <algorithm>

void CupomTexto::imp(int linha, int coluna, const QString &texto, Estilo estilo)
{
    if (linha < 1)
        return;
    m_linhas[linha].append({std::max(1, coluna), texto, estilo});
    m_ultima = std::max(m_ultima, linha);
}

void CupomTexto::impD(int linha, int coluna, const QString &texto, Estilo estilo)
{
    imp(linha, coluna - int(texto.size()) + 1, texto, estilo);
}

void CupomTexto::impC(int linha, int coluna, const QString &texto, Estilo estilo)
{
    imp(linha, coluna - int(texto.size()) / 2, texto, estilo);
}

void CupomTexto::impVal(int linha, int coluna, const QString &mascara, Money valor, Estilo estilo)
{
    imp(linha, coluna, ValorMascarado(mascara, valor), estilo);
}

QStringList CupomTexto::grade(int largura) const
{
    QStringList out;
    for (int l = 1; l <= m_ultima; ++l) {
        QString linha(largura, QLatin1Char(' '));
        for (const Trecho &t : m_linhas.value(l))
            for (int i = 0; i < t.texto.size() && t.coluna - 1 + i < largura; ++i)
                linha[t.coluna - 1 + i] = t.texto[i];
        out << linha;
    }
    return out;
}

QString Repetir(const QString &texto, int vezes)
{
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

QString NumeroSimples(double valor)
{
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    return br.toString(valor, 'g', 15);
}

QString ValorMascarado(const QString &mascara, Money valor)
{
    return valor.format(mascara).rightJustified(mascara.size(), QLatin1Char(' '));
}
