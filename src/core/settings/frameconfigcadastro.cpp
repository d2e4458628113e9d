/*
 * The "Cadastros" page: six checkboxes bound to columns of the given source, grouped under two
 * subheadings, and a spin box for the counter-sale period with a Gravar button. The checkboxes
 * edit the shared settings row. The period is loaded from TdmZUV::DiasPedidoAvulso when the frame
 * is built and written only to the local ini file when Gravar is clicked.
 */
#include "core/settings/frameconfigcadastro.h"
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrameConfigCadastro::TFrameConfigCadastro(DataSource *config, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameConfigCadastro"), QStringLiteral("Cadastros"), parent)
{
    // caixa creates a checkbox bound to one column and names it through nomear; the hint is set
    // only when one is given.
    auto caixa = [&](const char *nome, const QString &texto, const char *coluna, const QString &dica = QString()) {
        return nomear(new DbCheckBox(texto, config, QLatin1String(coluna), this), nome, dica);
    };
    EvDBCheckBox4 = caixa("EvDBCheckBox4", QStringLiteral("Solicitar cadastro de cliente não localizado"), "VERIFICANOMECAD");
    EvDBCheckBox5 = caixa("EvDBCheckBox5", QStringLiteral("Nome do cliente em CAIXA ALTA"), "NOMECLIENTECAIXAALTA");
    edcbxValidarCPF = caixa("edcbxValidarCPF", QStringLiteral("Validar CPF/CNPJ"), "COMPLETARZEROS");
    EvDBCheckBox1 = caixa("EvDBCheckBox1", QStringLiteral("Marcar Novo Pedido como:  PROCESSANDO"), "MARCARPROCESSANDO");
    edcbValorQrcode = caixa("edcbValorQrcode", QStringLiteral("Ocultar valor do pedido no QRCODE"), "OCULTARVALORQRCODE",
                            QStringLiteral("O valor do pedido não será incluído nos dados transferidos via QRCode para o aplicativo"));
    EvDBCheckBox2 = caixa("EvDBCheckBox2", QStringLiteral("Reincluir item no pedido após o cadastro"), "REINCLUIRITEM",
                          QStringLiteral("Permite incluir novamente o item no pedido após o cadastro"));

    rsePeriodoConsulta = nomear(new QSpinBox(this), "rsePeriodoConsulta");
    // setValue clamps to this range, so a stored 400 would show as 370.
    rsePeriodoConsulta->setRange(1, 370);
    rsePeriodoConsulta->setFixedWidth(70);
    bbGravar = nomear(new QPushButton(QStringLiteral("Gravar"), this), "bbGravar",
                      QStringLiteral("Gravar localmente o período de consulta"));
    bbGravar->setAutoDefault(false);

    corpo->addWidget(subtitulo(QStringLiteral("Cadastro de Clientes")));
    for (QWidget *w : {EvDBCheckBox4, EvDBCheckBox5, edcbxValidarCPF})
        corpo->addWidget(w);
    corpo->addSpacing(8);
    corpo->addWidget(subtitulo(QStringLiteral("Cadastro de Pedidos")));
    for (QWidget *w : {EvDBCheckBox1, edcbValorQrcode, EvDBCheckBox2})
        corpo->addWidget(w);
    corpo->addSpacing(8);
    corpo->addWidget(rotulo(QStringLiteral("Período para consulta de registros no cadastro de Pedido Avulso:"),
                            rsePeriodoConsulta));
    auto *linha = new QHBoxLayout;
    linha->addWidget(rsePeriodoConsulta);
    linha->addWidget(new QLabel(QStringLiteral("Dia(s)"), this));
    linha->addSpacing(12);
    linha->addWidget(bbGravar);
    linha->addStretch();
    corpo->addLayout(linha);
    corpo->addStretch();

    connect(bbGravar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbGravarClick(); }); });
    // Loaded once here; a change made elsewhere shows only after CarregarPeriodoConsulta is called
    // again.
    CarregarPeriodoConsulta();
}

void TFrameConfigCadastro::CarregarPeriodoConsulta()
{
    rsePeriodoConsulta->setValue(TdmZUV::DiasPedidoAvulso());
}

void TFrameConfigCadastro::bbGravarClick()
{
    // interpretText commits digits still being typed, so a value entered without leaving the box
    // is the one saved.
    rsePeriodoConsulta->interpretText();
    // Stored as a decimal string under section Config, key ConsultaPedidoAvulso.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("ConsultaPedidoAvulso"),
              QString::number(rsePeriodoConsulta->value()));
    Prompt::information(QStringLiteral("Configuração gravada com sucesso!"));
}
