/*
 * The square-metre calculator dialog. Each side box updates its own metre, millimetre and inch
 * labels, and, when both sides read as whole centimetres, it also updates the area and its price
 * from the sale value given. Results go back through CalculadoraM2's shared values: Confirmar
 * stores the sides, and any other close clears the area.
 */
#include "orders/produtos/telacalculadoram2.h"
#include "orders/produtos/calculadoram2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CalculadoraM2;

TTelaCalculadoraM2::TTelaCalculadoraM2(Money valorVenda, QWidget *parent)
    : QDialog(parent), m_valorVenda(valorVenda)
{
    montarTela();
    AreaM2 = 0;
    // Both sides are set to "0" before the change handlers connect, so these writes trigger no
    // calculation.
    PBNumEdit1->setText(QStringLiteral("0"));
    PBNumEdit2->setText(QStringLiteral("0"));
    connect(PBNumEdit1, &QLineEdit::textChanged, this, &TTelaCalculadoraM2::PBNumEdit1Change);
    connect(PBNumEdit2, &QLineEdit::textChanged, this, &TTelaCalculadoraM2::PBNumEdit2Change);
    connect(bbConfirmar, &QPushButton::clicked, this, &TTelaCalculadoraM2::bbConfirmarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TTelaCalculadoraM2::ladoMudou(QLineEdit *lado, QLabel *metro, QLabel *milimetro, QLabel *polegada)
{
    // An empty side computes nothing: the last area and price stay.
    const auto l1 = LerLado(PBNumEdit1->text());
    const auto l2 = LerLado(PBNumEdit2->text());
    if (!l1 || !l2)
        return;
    // Example: sides 150 and 80 with a sale value of 10.00 give an area of 1.2 and a price of
    // 12.00. Only the edited side's conversion labels change.
    const Lado c = Converter(lado == PBNumEdit1 ? *l1 : *l2);
    metro->setText(TextoGeral(c.metros));
    milimetro->setText(TextoGeral(c.milimetros));
    polegada->setText(TextoGeral(c.polegadas));
    AreaM2 = Area(*l1, *l2);
    lbM2->setText(TextoGeral(AreaM2));
    lbValor->setText(Preco(m_valorVenda, AreaM2).format(QStringLiteral("R$ ###,##0.00")));
}

void TTelaCalculadoraM2::PBNumEdit1Change()
{
    ladoMudou(PBNumEdit1, lbMetro2, lbMilimetro2, lbPolegada2);
}

void TTelaCalculadoraM2::PBNumEdit2Change()
{
    ladoMudou(PBNumEdit2, lbMetro3, lbMilimetro3, lbPolegada3);
}

void TTelaCalculadoraM2::bbConfirmarClick()
{
    // Only a confirmed size goes back to the picker.
    if (const auto l1 = LerLado(PBNumEdit1->text()))
        AlturaCm = *l1;
    if (const auto l2 = LerLado(PBNumEdit2->text()))
        LarguraCm = *l2;
    accept();
}

// Every close passes through done, so this one place decides whether the area survives.
void TTelaCalculadoraM2::done(int r)
{
    // Cancel and the close box hand nothing back.
    if (r != Accepted)
        AreaM2 = 0;
    QDialog::done(r);
}
