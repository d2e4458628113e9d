#pragma once

#include "ground/money.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the documents handed to a customer print about one order or counter
// sale, read fresh from the database by its number: the company, the order, its
// customer, its items (with their total and front/back flags), its instalments,
// the chosen instalment and the settings of the CONFIG row. Keys are the
// columns' names; items also carry "VALORTOTAL", "FRENTECHK" and "VERSOCHK".
struct DadosPedido
{
    QVariantMap empresa, pedido, cliente, config, parcela;
    QList<QVariantMap> itens, parcelas;
    QImage logotipo;

    bool valido() const { return !pedido.isEmpty(); }
    int idPedido() const { return pedido.value(QStringLiteral("IDPEDIDO")).toInt(); }
};

// The order `idPedido` (nothing when it does not exist); `idPagto` chooses the instalment.
DadosPedido CarregarDadosPedido(int idPedido, int idPagto = 0);

// A value as the documents print it: dates dd/MM/yyyy, times hh:mm, amounts
// with two decimals, empty for null.
QString TextoCampo(const QVariantMap &linha, const QString &campo);
Money ValorCampo(const QVariantMap &linha, const QString &campo);
QDate DataCampo(const QVariantMap &linha, const QString &campo);
// A "BOOLEAN" text column holding "True".
bool MarcadoCampo(const QVariantMap &linha, const QString &campo);
// The company's CNPJ, empty when the register holds none or "0".
QString CnpjImpresso(const QVariantMap &empresa);
