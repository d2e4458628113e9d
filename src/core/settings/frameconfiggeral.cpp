/*
 * The general settings page: data-bound edits for the delivery time in minutes, the first payment
 * term in days and the language, plus seven checkboxes on the same row. The "..." button opens a
 * preset picker through the replaceable SeletorPrazos. The chosen minutes go into PRAZOENTREGA,
 * and the dataset is put into edit if needed. Two checkboxes are made read-only for a logged-in
 * non-administrator, judged once from the session when the frame is built.
 */
#include "core/settings/frameconfiggeral.h"
#include "core/security/session.h"
#include "core/settings/frameconfigspinedit.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/fielddatalink.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list picker of the presets: one choice, a double click accepts.
int escolherNaLista(const QStringList &entradas)
{
    // Parented to the active window so it stays over it; with no active window it is top-level.
    QDialog d(QApplication::activeWindow());
    d.setObjectName(QStringLiteral("PickDialog1"));
    d.setWindowTitle(QStringLiteral("Prazos"));
    d.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lista = new QListWidget(&d);
    QFont f = lista->font();
    f.setPointSize(9);
    lista->setFont(f);
    lista->addItems(entradas);
    // Row 0 is preselected, so OK without a click returns the first preset. Cancel or closing
    // returns -1.
    lista->setCurrentRow(0);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // A double click accepts, with the clicked row already current.
    QObject::connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(lista);
    l->addWidget(botoes);
    d.resize(280, 290);
    if (d.exec() != QDialog::Accepted)
        return -1;
    // The row indexes the list passed in, which sbHoraFinalClick builds in Prazos order.
    return lista->currentRow();
}

} // namespace

// A static hook that defaults to the list dialog and can be replaced to choose without a window.
// For example, a function returning 3 picks "30 min". An empty hook makes the button do nothing.
std::function<int(const QStringList &)> TFrameConfigGeral::SeletorPrazos = escolherNaLista;

const QList<QPair<QString, int>> &TFrameConfigGeral::Prazos()
{
    // Labels with their minutes, ascending: "1 1/2 hora" is 90, "1 dia" is 24 × 60 = 1440, "15
    // dias" is 21600.
    static const QList<QPair<QString, int>> lista = {
        {QStringLiteral("10 min"), 10},      {QStringLiteral("15 min"), 15},
        {QStringLiteral("20 min"), 20},      {QStringLiteral("30 min"), 30},
        {QStringLiteral("45 min"), 45},      {QStringLiteral("1 hora"), 60},
        {QStringLiteral("1 1/2 hora"), 90},  {QStringLiteral("2 horas"), 120},
        {QStringLiteral("5 horas"), 300},    {QStringLiteral("1 dia"), 1440},
        {QStringLiteral("2 dias"), 2880},    {QStringLiteral("3 dias"), 4320},
        {QStringLiteral("5 dias"), 7200},    {QStringLiteral("7 dias"), 10080},
        {QStringLiteral("15 dias"), 21600},
    };
    return lista;
}

TFrameConfigGeral::TFrameConfigGeral(DataSource *config, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameConfigGeral"), QStringLiteral("Configurações Gerais"), parent),
      m_config(config)
{
    dbeMinutos = nomear(new DbEdit(config, QStringLiteral("PRAZOENTREGA"), this), "dbeMinutos",
                        QStringLiteral("Prazo padrão para envio do pedido (em minutos)"));
    dbeMinutos->setFixedWidth(70);
    sbHoraFinal = nomear(new QToolButton(this), "sbHoraFinal",
                         QStringLiteral("Clique para selecionar uma opção pré-configurada para prazo"));
    sbHoraFinal->setText(QStringLiteral("..."));
    DBAdvSpinEdit1 = nomear(new ConfigSpinEdit(config, QStringLiteral("PRAZOPAGTOPADRAO"), this), "DBAdvSpinEdit1",
                            QStringLiteral("Contagem a partir da Data do Pedido"));
    // The term in days runs from 0 to 999.
    DBAdvSpinEdit1->setRange(0, 999);
    DBAdvSpinEdit1->setFixedWidth(70);
    dcbxIdioma = nomear(new DbComboBox(config, QStringLiteral("IDIOMA"), this), "dcbxIdioma");
    dcbxIdioma->setItems({QString(), QStringLiteral("PT-BR"), QStringLiteral("PT-AO"), QStringLiteral("PT-PT"),
                          QStringLiteral("ENG"), QStringLiteral("ESP")});
    dcbxIdioma->setFixedWidth(100);

    auto caixa = [&](const char *nome, const QString &texto, const char *coluna, const QString &dica = QString()) {
        return nomear(new DbCheckBox(texto, config, QLatin1String(coluna), this), nome, dica);
    };
    edcbxAtualizaAgenda = caixa("edcbxAtualizaAgenda", QStringLiteral("Atualizar Agenda de Entregas ao iniciar"), "ATUALIZARAGENDA");
    edcbxSolicitarBackup = caixa("edcbxSolicitarBackup", QStringLiteral("Solicitar backup de dados ao fechar o programa"), "SOLICITARBACKUP");
    edcbxOcultarSaldo = caixa("edcbxOcultarSaldo", QStringLiteral("Ocultar Saldo de Caixa + Somente Caixa do Dia"), "OCULTARSALDO",
                              QStringLiteral("Opção liberada para usuários administradores"));
    edcbxConfirmarFinalizacao = caixa("edcbxConfirmarFinalizacao", QStringLiteral("NÃO solicitar Finalização do pedido no recebimento"),
                                      "CONFIRMARFINALIZACAO");
    edcbBloqRec = caixa("edcbBloqRec", QStringLiteral("Permitir Recebimento somente na Data Atual"), "BLOQCLIENTEDEB",
                        QStringLiteral("Bloqueia alteração da Data do Pagamento na tela de recebimento do pedido"));
    EvDBCheckBox1 = caixa("EvDBCheckBox1", QStringLiteral("Gerar Parcelas do financeiro automaticamente"), "GERARPARCELASAUTO",
                          QStringLiteral("Cria parcelas automaticamente ao confirmar o pedido"));
    edcbLancarTudoCaixa = caixa("edcbLancarTudoCaixa", QStringLiteral("Lançar Todos recebimentos no caixa (não somente Dinheiro)"),
                                "LANCARTUDOCAIXA");

    // These two restrict the other users: only an administrator (or anyone while
    // nobody is logged in) may change them.
    const Sessao &s = SessaoAtual();
    // Decided once here from the session; a login after the frame is built doesn't change it.
    if (s.logado() && !s.IsAdmin) {
        edcbxOcultarSaldo->setReadOnly(true);
        edcbBloqRec->setReadOnly(true);
    }

    auto *grade = new QGridLayout;
    grade->addWidget(rotulo(QStringLiteral("Prazo para envio do pedido:"), dbeMinutos), 0, 0);
    grade->addWidget(dbeMinutos, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("minutos"), this), 0, 2);
    grade->addWidget(sbHoraFinal, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Prazo 1ª parcela pagamento:"), DBAdvSpinEdit1), 1, 0);
    grade->addWidget(DBAdvSpinEdit1, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("dias"), this), 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Idioma do programa:"), dcbxIdioma), 2, 0);
    // The language combo spans columns 1 and 2.
    grade->addWidget(dcbxIdioma, 2, 1, 1, 2);
    // Column 4 holds nothing and takes the spare width, keeping the controls packed to the left.
    grade->setColumnStretch(4, 1);
    corpo->addLayout(grade);
    corpo->addSpacing(8);
    // The order here is the order on screen.
    for (QWidget *w : {static_cast<QWidget *>(edcbxAtualizaAgenda), static_cast<QWidget *>(edcbxSolicitarBackup),
                       static_cast<QWidget *>(edcbxOcultarSaldo), static_cast<QWidget *>(edcbxConfirmarFinalizacao),
                       static_cast<QWidget *>(edcbBloqRec), static_cast<QWidget *>(EvDBCheckBox1),
                       static_cast<QWidget *>(edcbLancarTudoCaixa)})
        corpo->addWidget(w);
    corpo->addStretch();

    connect(sbHoraFinal, &QToolButton::clicked, this, [this] { FieldDataLink::guarded([this] { sbHoraFinalClick(); }); });
}

void TFrameConfigGeral::sbHoraFinalClick()
{
    QStringList entradas;
    for (const auto &p : Prazos())
        entradas << p.first;
    // With no picker, or a result of -1 or out of range, the field is left unchanged.
    const int i = SeletorPrazos ? SeletorPrazos(entradas) : -1;
    if (i < 0 || i >= Prazos().size())
        return;
    DataSet *t = m_config ? m_config->dataSet() : nullptr;
    // A missing or closed dataset also drops the choice, even though the picker was already shown.
    if (!t || !t->active())
        return;
    // Edit is entered only when needed; the value is set but not posted, so it stays pending like
    // any other change to the row.
    if (!t->isEditing())
        t->edit();
    // Stores minutes as an integer: choosing "2 horas" writes 120.
    t->fieldByName(QStringLiteral("PRAZOENTREGA"))->setValue(Prazos().at(i).second);
}
