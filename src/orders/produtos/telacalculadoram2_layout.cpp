/*
 * Builds the square-metre calculator: a bold heading and an instruction line, one group per side,
 * the area and price results, and Confirmar and Cancelar. Each side group holds a centimetre edit
 * above its metre, millimetre and inch readouts. montarTela must run before anything touches
 * PBNumEdit1, PBNumEdit2 or the lb labels, since it is what creates them. Both edits share one
 * digits-only validator owned by the dialog.
 */
#include "orders/produtos/telacalculadoram2.h"
#include "platform/keyfilters.h"
#include "platform/nomear.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

void TTelaCalculadoraM2::montarTela()
{
    setObjectName(QStringLiteral("TelaCalculadoraM2"));
    setWindowTitle(QStringLiteral("Calculadora m2"));
    // Drops the title-bar help button and keeps the other flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = nomear(new QLabel(QStringLiteral("Calculadora Metro Quadrado (m2)")), "lbTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    // Bold and three points above the default size, for the heading only.
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    raiz->addWidget(nomear(new QLabel(QStringLiteral("Informe os valores da Altura e Largura em centímetros")), "lbInstrucao"));

    // Whole centimetres only, short enough for a 32-bit number.
    const auto *soDigitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this);
    // Builds one side's group and returns it; the edit and its three readouts reach the caller's
    // members through the reference parameters, so each side fills its own set.
    auto lado = [&](const char *nome, const QString &legenda, QLineEdit *&edit, QLabel *&m, QLabel *&mm, QLabel *&pol,
                    const char *nm, const char *nmm, const char *npol) {
        auto *grupo = new QGroupBox(legenda);
        auto *form = new QFormLayout(grupo);
        edit = nomear(new QLineEdit, nome);
        // One validator serves both edits: at most nine digits, so 999999999 is the largest value,
        // below the 32-bit limit of 2147483647.
        edit->setValidator(soDigitos);
        edit->setAlignment(Qt::AlignRight);
        form->addRow(QStringLiteral("cm"), edit);
        m = nomear(new QLabel(QStringLiteral("0")), nm);
        mm = nomear(new QLabel(QStringLiteral("0")), nmm);
        pol = nomear(new QLabel(QStringLiteral("0")), npol);
        form->addRow(QStringLiteral("Metro (m)"), m);
        form->addRow(QStringLiteral("Milímetros (mm)"), mm);
        form->addRow(QStringLiteral("Polegadas (in)"), pol);
        return grupo;
    };
    auto *lados = new QHBoxLayout;
    lados->addWidget(lado("PBNumEdit1", QStringLiteral("Altura  (Lado 1)"), PBNumEdit1, lbMetro2, lbMilimetro2,
                          lbPolegada2, "lbMetro2", "lbMilimetro2", "lbPolegada2"));
    lados->addWidget(lado("PBNumEdit2", QStringLiteral("Largura  (Lado 2)"), PBNumEdit2, lbMetro3, lbMilimetro3,
                          lbPolegada3, "lbMetro3", "lbMilimetro3", "lbPolegada3"));
    raiz->addLayout(lados);

    auto *resultado = new QFormLayout;
    lbM2 = nomear(new QLabel(QStringLiteral("0")), "lbM2");
    lbValor = nomear(new QLabel(QStringLiteral("R$ 0,00")), "lbValor");
    resultado->addRow(QStringLiteral("Metros Quadrados (m2)"), lbM2);
    resultado->addRow(QStringLiteral("Valor Total"), lbValor);
    raiz->addLayout(resultado);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbConfirmar = nomear(new QPushButton(QStringLiteral("Confirmar")), "bbConfirmar");
    bbCancelar = nomear(new QPushButton(QStringLiteral("Cancelar")), "bbCancelar");
    // Neither is autodefault, so QDialog never makes Enter in an edit press Confirmar or Cancelar.
    bbConfirmar->setAutoDefault(false);
    bbCancelar->setAutoDefault(false);
    botoes->addWidget(bbConfirmar);
    botoes->addWidget(bbCancelar);
    raiz->addLayout(botoes);

    MudarCampoComEnter(this);
    // layout() is raiz, installed on the dialog when it was created; the fixed constraint holds
    // the dialog at its layout's size hint.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
