#pragma once
#include "ground/money.h"

#include <QString>

class DataSet;

// What the cash book hands to its printouts (receipt and report), which sit
// below it and know nothing of its window.

// Title and texts of the cash receipt by the row's amounts.
struct TextosReciboCaixa
{
    Money valor;
    QString titulo;
    QString parte;
};

// What the cash receipt and the cash report print, handed to the printouts.
struct ParametrosReciboCaixa
{
    int idCaixa = 0;
    TextosReciboCaixa textos;
};
struct ParametrosRelatorioCaixa
{
    QString titulo;
    QString situacao, categoria, formaPagamento;
    bool porVencimento = false;   // the date column of the last listing
    bool mostrarSaldo = true;     // the summary band with the cash balance
    QString saldo;                // the balance as shown
    DataSet *lancamentos = nullptr;
};
