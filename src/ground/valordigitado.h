#pragma once

#include "ground/money.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// What a field takes when an amount or a quantity is typed into it. The form
// is Money::read's; this adds how many decimals, whether a negative and how
// large a value, and the message that names the field when the text is refused.
struct RegraNumero
{
    int decimais = 2;         // the most decimals taken (0..4)
    bool negativo = false;    // a minus sign is taken
    Money limite;             // the largest magnitude taken
    bool quantidade = false;  // messages speak of a quantity, not a value
    bool deItem = false;      // an item's quantity: zero and an ambiguous point refused

    // Amounts of money: two decimals, from 0 to 999.999.999,99. A double
    // column keeps every cent of that exactly, and the money type sums close
    // to a million such rows without overflowing.
    static RegraNumero Moeda();
    // Balances that may be below zero, within the same limit.
    static RegraNumero MoedaComSinal();
    // Quantities: four decimals, from 0 to 9.999.999,9999.
    static RegraNumero Quantidade();
    // The quantity of an item sold: the same, above zero; and a point followed
    // by three digits with no comma ("2.000"), which could be thousands or
    // decimals there, is refused, never guessed.
    static RegraNumero QuantidadeDeItem();
};

// What was typed, read by a rule.
struct LeituraNumero
{
    std::optional<Money> valor;   // empty when nothing was typed or it was refused
    QString erro;                 // why it was refused, naming the field
    bool vazio = false;           // nothing but blanks
    bool ok() const { return erro.isEmpty(); }
};
LeituraNumero LerNumero(QStringView texto, const RegraNumero &regra, const QString &campo);

// The value typed; throws ValorRecusado with the message, also when nothing was
// typed ("Informe o valor em ...").
Money NumeroDigitado(QStringView texto, const RegraNumero &regra, const QString &campo);
// The same, but nothing typed gives nullopt.
std::optional<Money> NumeroDigitadoOuVazio(QStringView texto, const RegraNumero &regra, const QString &campo);

// A date typed as dd/mm/aaaa (a date mask left blank is no date: a null QDate).
// An incomplete or impossible date ("31/02/2026") throws ValorRecusado naming
// the field; nothing is rolled over or dropped.
// `obrigatoria`: nothing typed is refused too ("Informe a data em ...").
QDate DataDigitada(QStringView texto, const QString &campo, bool obrigatoria = false);
