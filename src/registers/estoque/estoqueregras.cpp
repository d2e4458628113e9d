/*
 * Holds stock-item rules apart from any window: merging picked items into a text, checking a
 * record for missing required data, naming a stock file by day, and a repeated find over a data
 * set. BuscaEstoque keeps one flag between calls, so a find that follows a match is called
 * differently from a first find.
 */
#include "registers/estoque/estoqueregras.h"

#include "core/util/datasetroutines.h"
#include "core/util/textroutines.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"

QString AcumularEscolhas(const QString &atual, const QStringList &escolhidos)
{
    QString texto = atual;
    for (qsizetype i = 0; i < escolhidos.size(); ++i)
        texto = i == 0 && texto.size() < 3 ? escolhidos[i] : texto + QStringLiteral(", ") + escolhidos[i];
    return texto;
}

QString CodigoColado(const QString &areaTransferencia)
{
    return SomenteNumeros(areaTransferencia);
}

FaltaItem VerificarItemEstoque(const DataSet &estoque, const QString &categoria)
{
    // Checks run in this order and report the first missing item, so a record missing both
    // description and code reports the description.
    if (estoque.fieldByName(QStringLiteral("DESCRICAOPRODUTO"))->asString().isEmpty())
        return FaltaItem::Descricao;
    if (estoque.fieldByName(QStringLiteral("CODIGO"))->isNull())
        return FaltaItem::Codigo;
    if (categoria.isEmpty())
        return FaltaItem::Categoria;
    if (estoque.fieldByName(QStringLiteral("TIPO"))->asString().isEmpty())
        return FaltaItem::Tipo;
    return FaltaItem::Nenhuma;
}

QString MensagemFaltaItem(FaltaItem falta)
{
    switch (falta) {
    case FaltaItem::Descricao:
        return QStringLiteral("Informe o Nome/Descrição do item!");
    case FaltaItem::Codigo:
        return QStringLiteral("Informe o código do Item!");
    case FaltaItem::Categoria:
        return QStringLiteral("Selecione a Categoria do item!");
    case FaltaItem::Tipo:
        return QStringLiteral("Informe o Tipo do item!");
    case FaltaItem::Nenhuma:
        break;
    }
    return QString();
}

QString NomeArquivoEstoque(const QDate &dia)
{
    // Two-digit day, two-digit month and four-digit year with no separators, after the estoque_
    // prefix.
    return QStringLiteral("estoque_") + dia.toString(QStringLiteral("ddMMyyyy"));
}

QString BuscaEstoque::MensagemFim(const QString &texto)
{
    return QStringLiteral("Pesquisa de dados concluída!\rNão foi encontrada mais nenhuma ocorrência de:\r") + texto
           + QStringLiteral(".");
}

bool BuscaEstoque::Buscar(DataSet &ds, const QString &campo, const QString &texto)
{
    // Empty text or an inactive data set returns false with no message and leaves the flag as it
    // was.
    if (texto.isEmpty() || !ds.active())
        return false;
    // The flag goes in negated: true on a first search or after a miss, false once a match has
    // been found.
    const bool achou = LocalizarNoDataSet(!m_encontrou, ds, campo, texto);
    if (achou) {
        m_encontrou = true;
        return true;
    }
    // Also when not even a first match exists: the user learns there is none.
    Prompt::information(MensagemFim(texto));
    m_encontrou = false;
    return false;
}
