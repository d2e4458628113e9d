// Controls and layout of the configuration window.
#include "core/data/dmzuv.h"
#include "core/settings/frameconfigcadastro.h"
#include "core/settings/frameconfigcep.h"
#include "core/settings/frameconfiggeral.h"
#include "core/settings/frameconfignumeracao.h"
#include "core/settings/frameetiquetas.h"
#include "core/settings/framerecibo.h"
#include "core/settings/frametabelacaixa.h"
#include "core/settings/frametabelasauxiliares.h"
#include "core/settings/telaconfig.h"
#include "platform/dataset/datasource.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

void TTelaConfig::montarTela()
{
    setObjectName(QStringLiteral("TelaConfig"));
    setWindowTitle(QStringLiteral("Configurações"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    pnlTitulo = new QLabel(QStringLiteral("Configurações"), this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont ft = pnlTitulo->font();
    ft.setPointSizeF(ft.pointSizeF() * 1.6);
    ft.setBold(true);
    pnlTitulo->setFont(ft);
    pnlTitulo->setContentsMargins(10, 6, 10, 6);

    CategoryButtons1 = new QTreeWidget(this);
    CategoryButtons1->setObjectName(QStringLiteral("CategoryButtons1"));
    CategoryButtons1->setHeaderHidden(true);
    CategoryButtons1->setRootIsDecorated(false);
    CategoryButtons1->setItemsExpandable(false);
    CategoryButtons1->setFixedWidth(190);
    struct Categoria { const char *nome; QList<QPair<const char *, Item>> itens; };
    const QList<Categoria> categorias = {
        {"Ajustes", {{"Geral", Item::Geral}, {"Cadastros", Item::Cadastros}, {"Consulta de CEP", Item::ConsultaCEP},
                     {"Numeração Automática", Item::Numeracao}, {"Recibos", Item::Recibos}, {"Etiquetas", Item::Etiquetas}}},
        {"Tabelas", {{"Auxiliares", Item::Auxiliares}, {"Caixa", Item::Caixa}}},
    };
    for (const Categoria &c : categorias) {
        auto *cat = new QTreeWidgetItem(CategoryButtons1, {QString::fromUtf8(c.nome)});
        cat->setFlags(Qt::ItemIsEnabled);
        QFont f = CategoryButtons1->font();
        f.setBold(true);
        cat->setFont(0, f);
        for (const auto &[nome, item] : c.itens) {
            auto *i = new QTreeWidgetItem(cat, {QString::fromUtf8(nome)});
            i->setData(0, Qt::UserRole, int(item));
        }
    }
    CategoryButtons1->expandAll();

    DataSource *config = dmZUV ? dmZUV->dsConfig : nullptr;
    FrameConfigGeral = new TFrameConfigGeral(config, this);
    FrameConfigCadastro = new TFrameConfigCadastro(config, this);
    FrameConfigCEP1 = new TFrameConfigCEP(config, this);
    FrameConfigNumeracao = new TFrameConfigNumeracao(config, this);
    FrameConfigCupom = new TFrameConfigCupom(config, this);
    FrameEtiquetas1 = new TFrameEtiquetas(this);
    FrameTabelasAuxiliares1 = new TFrameTabelasAuxiliares(this);
    FrameTabelaCaixa1 = new TFrameTabelaCaixa(dmZUV ? dmZUV->dsHistoricoCaixa : nullptr, this);
    pnlFrames = new QStackedWidget(this);
    pnlFrames->setObjectName(QStringLiteral("pnlFrames"));
    for (QWidget *f : {static_cast<QWidget *>(FrameConfigGeral), static_cast<QWidget *>(FrameConfigCadastro),
                       static_cast<QWidget *>(FrameConfigCEP1), static_cast<QWidget *>(FrameConfigNumeracao),
                       static_cast<QWidget *>(FrameConfigCupom), static_cast<QWidget *>(FrameEtiquetas1),
                       static_cast<QWidget *>(FrameTabelasAuxiliares1), static_cast<QWidget *>(FrameTabelaCaixa1)})
        pnlFrames->addWidget(f);

    auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        if (!dica.isEmpty())
            b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"), QString());
    bbCancelar = botao("bbCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar alterações"));
    bbConfirmar = botao("bbConfirmar", QStringLiteral("Confirmar"), QStringLiteral("Confirmar alterações"));
    bbNovo = botao("bbNovo", QStringLiteral("Incluir"), QStringLiteral("Cadastrar novo registro"));
    bbExcluir = botao("bbExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir registro"));
    bbNovo->hide();
    bbExcluir->hide();

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(bbNovo);
    botoes->addWidget(bbExcluir);
    botoes->addStretch();
    botoes->addWidget(bbConfirmar);
    botoes->addWidget(bbCancelar);
    botoes->addWidget(botaoFechar);
    auto *meio = new QHBoxLayout;
    meio->addWidget(CategoryButtons1);
    meio->addWidget(pnlFrames, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pnlTitulo);
    raiz->addLayout(meio, 1);
    raiz->addLayout(botoes);
    setFixedSize(820, 560);
}
