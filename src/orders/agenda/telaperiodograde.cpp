/*
 * A period filter dialog: two date fields, a step kind (day, week, month or year) whose arrows
 * move the period one step, and a courier list. Choosing a kind resets the dates through
 * PeriodoDoTipo from today. Day and month are also stored in the shared TipoPeriodo, which picks
 * the kind the next dialog opens on. Visualizar checks the dates, writes them and the courier's
 * name to shared values and accepts. The caller then reads periodo(), entregador() and
 * nomeEntregador().
 */
#include "orders/agenda/telaperiodograde.h"

#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "orders/agenda/consultaagenda.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "ground/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TTelaPeriodoGrade::TTelaPeriodoGrade(QWidget *parent, int tipo) : QDialog(parent)
{
    montarTela();
    cbxSelecao->addItems(dmZUV && dmZUV->conectado() ? ConsultaAgenda::Entregadores(dmZUV->zcFirebird())
                                                     : QStringList{QStringLiteral("TODOS")});
    cbxSelecao->setCurrentIndex(0);
    connect(rbDia, &QRadioButton::clicked, this, [this] { escolherTipo(TipoPasso::Dia); });
    connect(rbSemana, &QRadioButton::clicked, this, [this] { escolherTipo(TipoPasso::Semana); });
    connect(rbMes, &QRadioButton::clicked, this, [this] { escolherTipo(TipoPasso::Mes); });
    connect(rbAno, &QRadioButton::clicked, this, [this] { escolherTipo(TipoPasso::Ano); });
    connect(botaoAnterior, &QToolButton::clicked, this, &TTelaPeriodoGrade::botaoAnteriorClick);
    connect(botaoProximo, &QToolButton::clicked, this, &TTelaPeriodoGrade::botaoProximoClick);
    connect(botaoVisualizar, &QPushButton::clicked, this, &TTelaPeriodoGrade::botaoVisualizarClick);
    connect(botaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // 1 gives Dia, 365 gives Ano, and any other value, 30 included, gives Mes, so Semana is never
    // the starting kind. setChecked does not emit clicked, so escolherTipo is called by hand.
    const TipoPasso inicial = tipo == 1 ? TipoPasso::Dia : tipo == 365 ? TipoPasso::Ano : TipoPasso::Mes;
    (inicial == TipoPasso::Dia ? rbDia : inicial == TipoPasso::Ano ? rbAno : rbMes)->setChecked(true);
    escolherTipo(inicial);
}

void TTelaPeriodoGrade::escolherTipo(TipoPasso tipo)
{
    m_passo = tipo;
    // Any dates already typed are replaced by the kind's period built from today.
    const Periodo p = PeriodoDoTipo(tipo, QDate::currentDate());
    campoDataInicio->setDate(p.inicio);
    campoDataFim->setDate(p.fim);
    botaoAnterior->setToolTip(DicaAnterior(tipo));
    botaoProximo->setToolTip(DicaProximo(tipo));
    // Semana and Ano leave TipoPeriodo unchanged.
    if (tipo == TipoPasso::Dia)
        TipoPeriodo = 1;
    else if (tipo == TipoPasso::Mes)
        TipoPeriodo = 30;
}

void TTelaPeriodoGrade::botaoAnteriorClick()
{
    // The step starts from the dates as they stand in the fields, so dates edited by hand are
    // shifted too.
    const Periodo p = AvancarPeriodo(periodo(), m_passo, -1);
    campoDataInicio->setDate(p.inicio);
    campoDataFim->setDate(p.fim);
}

void TTelaPeriodoGrade::botaoProximoClick()
{
    const Periodo p = AvancarPeriodo(periodo(), m_passo, 1);
    campoDataInicio->setDate(p.inicio);
    campoDataFim->setDate(p.fim);
}

Periodo TTelaPeriodoGrade::periodo() const
{
    return {campoDataInicio->date(), campoDataFim->date()};
}

std::optional<QString> TTelaPeriodoGrade::entregador() const
{
    const QString e = cbxSelecao->currentText();
    if (e == QLatin1String("TODOS"))
        return std::nullopt;
    return e;
}

QString TTelaPeriodoGrade::nomeEntregador() const
{
    return cbxSelecao->currentText();
}

void TTelaPeriodoGrade::botaoVisualizarClick()
{
    // If either field fails lerData, the dialog stays open.
    if (!campoDataInicio->lerData(false) || !campoDataFim->lerData(false))
        return;
    const Periodo p = periodo();
    // The same day for both dates is allowed and gives a one-day period. An end before the start
    // is rejected.
    if (!p.inicio.isValid() || !p.fim.isValid() || p.fim < p.inicio) {
        Prompt::error(QStringLiteral("Data inválida"));
        return;
    }
    // The shared values are written only when the period is accepted. The start is stored as
    // midnight of that day.
    PeriodoInicioData = QDateTime(p.inicio, QTime(0, 0));
    PeriodoInicio = DataCurta(p.inicio);
    PeriodoFim = DataCurta(p.fim);
    NomeEntregador = nomeEntregador();
    accept();
}

bool TTelaPeriodoGrade::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a date field moves the focus on instead of pressing the default Visualizar button.
    // Returning true consumes the key. Other keys and objects go to QDialog.
    if ((watched == campoDataInicio || watched == campoDataFim) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaPeriodoGrade::montarTela()
{
    setObjectName(QStringLiteral("TelaPeriodoGrade"));
    setWindowTitle(QStringLiteral("Selecionar período"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione o período e clique em Visualizar"), this));
    auto *datas = new QGridLayout;
    auto data = [this](const char *nome, const QString &rotulo) {
        auto *d = new DbDateEdit(this);
        d->setObjectName(QLatin1String(nome));
        d->setRotulo(rotulo);
        // The filter is installed so that eventFilter sees this field's keys.
        d->installEventFilter(this);
        return d;
    };
    campoDataInicio = data("campoDataInicio", QStringLiteral("Data inicial"));
    campoDataFim = data("campoDataFim", QStringLiteral("Data final"));
    datas->addWidget(new QLabel(QStringLiteral("Data inicial"), this), 0, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data final"), this), 0, 1);
    datas->addWidget(campoDataInicio, 1, 0);
    datas->addWidget(campoDataFim, 1, 1);
    raiz->addLayout(datas);

    PanelData = new QWidget(this);
    PanelData->setObjectName(QStringLiteral("PanelData"));
    auto *tipos = new QHBoxLayout(PanelData);
    tipos->setContentsMargins(0, 0, 0, 0);
    botaoAnterior = new QToolButton(PanelData);
    botaoAnterior->setObjectName(QStringLiteral("botaoAnterior"));
    botaoAnterior->setArrowType(Qt::LeftArrow);
    tipos->addWidget(botaoAnterior);
    auto radio = [this, tipos](const char *nome, const QString &texto) {
        auto *r = new QRadioButton(texto, PanelData);
        r->setObjectName(QLatin1String(nome));
        tipos->addWidget(r);
        return r;
    };
    rbDia = radio("rbDia", QStringLiteral("Dia"));
    rbSemana = radio("rbSemana", QStringLiteral("Semana"));
    rbMes = radio("rbMes", QStringLiteral("Mês"));
    rbAno = radio("rbAno", QStringLiteral("Ano"));
    botaoProximo = new QToolButton(PanelData);
    botaoProximo->setObjectName(QStringLiteral("botaoProximo"));
    botaoProximo->setArrowType(Qt::RightArrow);
    tipos->addWidget(botaoProximo);
    raiz->addWidget(PanelData);

    auto *ent = new QHBoxLayout;
    ent->addWidget(new QLabel(QStringLiteral("Entregador"), this));
    cbxSelecao = new QComboBox(this);
    cbxSelecao->setObjectName(QStringLiteral("cbxSelecao"));
    ent->addWidget(cbxSelecao, 1);
    raiz->addLayout(ent);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    botaoVisualizar->setObjectName(QStringLiteral("botaoVisualizar"));
    // As the default button, Visualizar runs on Enter anywhere except in the date fields.
    botaoVisualizar->setDefault(true);
    botaoCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botaoCancelar->setObjectName(QStringLiteral("botaoCancelar"));
    botoes->addWidget(botaoVisualizar);
    botoes->addWidget(botaoCancelar);
    raiz->addLayout(botoes);
}
