#include "core/settings/frametabelasauxiliares.h"
#include "core/data/dmaux.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The list as the frame draws it: the chosen entry in the highlight colours, the
// others in black, every second one on light orange.
class ListaTabelasDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selecionada = option.state & QStyle::State_Selected;
        QColor fundo, texto;
        if (selecionada) {
            fundo = option.palette.color(QPalette::Highlight);
            texto = option.palette.color(QPalette::HighlightedText);
        } else {
            fundo = index.row() % 2 == 1 ? QColor(255, 220, 185) : option.palette.color(QPalette::Base);
            texto = Qt::black;
        }
        painter->save();
        painter->fillRect(option.rect, fundo);
        painter->setPen(texto);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

const QList<TFrameTabelasAuxiliares::Tabela> &TFrameTabelasAuxiliares::Tabelas()
{
    static const QList<Tabela> lista = {
        {QStringLiteral("Categorias de caixa"), QStringLiteral("SELECT Categoria FROM catcaixa ORDER BY Categoria"), QStringLiteral("Categoria")},
        {QStringLiteral("Formas de divulgação"), QStringLiteral("SELECT FormaDivulgacao FROM divulga ORDER BY FormaDivulgacao"), QStringLiteral("FormaDivulgacao")},
        {QStringLiteral("Formatos"), QStringLiteral("SELECT Formato FROM formatos ORDER BY Formato"), QStringLiteral("Formato")},
        {QStringLiteral("Horários"), QStringLiteral("SELECT Horario FROM horario ORDER BY Horario"), QStringLiteral("Horario")},
        {QStringLiteral("Quantidade de cores"), QStringLiteral("SELECT Cor FROM cores ORDER BY Cor"), QStringLiteral("Cor")},
        {QStringLiteral("Tipos de acabamentos"), QStringLiteral("SELECT Acabamento FROM acabamentos ORDER BY Acabamento"), QStringLiteral("Acabamento")},
        {QStringLiteral("Tipos de materiais"), QStringLiteral("SELECT Material FROM materiais ORDER BY Material"), QStringLiteral("Material")},
    };
    return lista;
}

TFrameTabelasAuxiliares::TFrameTabelasAuxiliares(QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameTabelasAuxiliares1"), QStringLiteral("Tabelas Auxiliares"), parent)
{
    lbLista = nomear(new QListWidget(this), "lbLista");
    for (const Tabela &t : Tabelas())
        lbLista->addItem(t.entrada);
    lbLista->setItemDelegate(new ListaTabelasDelegate(lbLista));
    lbLista->setFixedWidth(180);

    gradeRegistros = nomear(new DbGrid(this), "gradeRegistros");
    gradeRegistros->setReadOnly(false);
    gradeRegistros->setAlternatingRowColors(true);
    if (dmAux)
        gradeRegistros->setDataSource(dmAux->dsSQL);
    gradeRegistros->installEventFilter(this);

    rotuloInfo = nomear(new QLabel(QStringLiteral("ATENÇÃO:  Alterações nestas tabelas poderão ser desfeitas ao instalar "
                                                  "uma nova versão do programa.\r"
                                                  "Este arquivo deverá ser compartilhado manualmente para uso em rede.")
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                   this),
                        "rotuloInfo");
    rotuloInfo->setWordWrap(true);

    auto *linha = new QHBoxLayout;
    linha->addWidget(lbLista);
    linha->addWidget(gradeRegistros, 1);
    corpo->addLayout(linha, 1);
    corpo->addWidget(rotuloInfo);

    connect(lbLista, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (m_voltando || linha < 0)
            return;
        bool ok = false;
        FieldDataLink::guarded([&] { ok = lbListaClick(linha); });
        if (!ok) {
            // Back to the table still shown.
            QScopedValueRollback guard(m_voltando, true);
            lbLista->setCurrentRow(m_carregada);
        }
    });
}

bool TFrameTabelasAuxiliares::lbListaClick(int linha)
{
    if (!dmAux || linha < 0 || linha >= Tabelas().size())
        return false;
    DataSet *q = dmAux->qrySQL;
    if (q->isEditing()) {
        Prompt::error(QStringLiteral("Confirme ou cancele as alterações antes de mudar de tabela!"));
        return false;
    }
    const Tabela &t = Tabelas().at(linha);
    q->close();
    q->setSQL(t.sql);
    gradeRegistros->setColumns({DbGridColumn(t.coluna, t.coluna).filling()});
    q->setIndexFieldNames(t.coluna);
    q->open();
    m_carregada = linha;
    if (lbLista->currentRow() != linha) {
        QScopedValueRollback guard(m_voltando, true);
        lbLista->setCurrentRow(linha);
    }
    return true;
}

void TFrameTabelasAuxiliares::ExcluirRegistroDaGrade()
{
    DataSet *q = dmAux ? dmAux->qrySQL : nullptr;
    if (!q || !q->active() || q->isEmpty())
        return;
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        q->deleteRecord();
}

bool TFrameTabelasAuxiliares::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gradeRegistros && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            FieldDataLink::guarded([this] { ExcluirRegistroDaGrade(); });
            return true;
        }
    }
    return TFrameConfigBase::eventFilter(watched, event);
}
