#include "core/settings/frametabelacaixa.h"
#include "ground/inifile.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// A grid cell edited through a combo of fixed entries (typing allowed when editable).
class ConfigListaEscolhaDelegate : public QStyledItemDelegate
{
public:
    ConfigListaEscolhaDelegate(const QStringList &itens, bool editavel, QObject *parent)
        : QStyledItemDelegate(parent), m_itens(itens), m_editavel(editavel) {}

    QStringList itens() const { return m_itens; }
    void setItens(const QStringList &itens) { m_itens = itens; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->setEditable(m_editavel);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(m_itens);
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        const QString atual = index.data(Qt::EditRole).toString();
        const int i = c->findText(atual);
        c->setCurrentIndex(i);
        if (m_editavel && i < 0)
            c->setEditText(atual);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        if (!m_editavel && c->currentIndex() < 0)
            return;
        model->setData(index, c->currentText(), Qt::EditRole);
    }

private:
    QStringList m_itens;
    bool m_editavel;
};

TFrameTabelaCaixa::TFrameTabelaCaixa(DataSource *historicos, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameTabelaCaixa1"), QStringLiteral("Históricos de caixa (lançamentos)"), parent),
      m_historicos(historicos)
{
    gradeHistorico = nomear(new DbGrid(this), "gradeHistorico");
    gradeHistorico->setColumns({DbGridColumn(QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 220),
                                DbGridColumn(QStringLiteral("DEBITOCREDITO"), QStringLiteral("D/C"), 40),
                                DbGridColumn(QStringLiteral("FAVORECIDO"), QStringLiteral("Favorecido"), 180),
                                DbGridColumn(QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), 150).filling()});
    gradeHistorico->setReadOnly(false);
    gradeHistorico->setDataSource(historicos);
    gradeHistorico->setItemDelegateForColumn(1, new ConfigListaEscolhaDelegate(DebitoCredito(), false, gradeHistorico));
    m_categorias = new ConfigListaEscolhaDelegate({}, true, gradeHistorico);
    gradeHistorico->setItemDelegateForColumn(3, m_categorias);

    bbLanctoPadrao = nomear(new QPushButton(QStringLiteral("Padrão"), this), "bbLanctoPadrao",
                            QStringLiteral("Histórico padrão para lançamento de pedidos recebidos no caixa"));
    bbLanctoPadrao->setAutoDefault(false);

    corpo->addWidget(gradeHistorico, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(bbLanctoPadrao);
    linha->addStretch();
    corpo->addLayout(linha);

    connect(bbLanctoPadrao, &QPushButton::clicked, this,
            [this] { FieldDataLink::guarded([this] { bbLanctoPadraoClick(); }); });
}

QStringList TFrameTabelaCaixa::CategoriasCaixa(DataSet *catCaixa)
{
    QStringList lista;
    if (!catCaixa || !catCaixa->active())
        return lista;
    const Field *f = catCaixa->findField(QStringLiteral("Categoria"));
    if (!f)
        return lista;
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int row = 0; row < catCaixa->recordCount(); ++row) {
        const QString c = catCaixa->valueAt(row, f->index()).toString();
        if (c.trimmed().isEmpty())
            continue;
        const bool repetida = std::any_of(lista.cbegin(), lista.cend(),
                                          [&](const QString &x) { return collator.compare(x, c) == 0; });
        if (!repetida)
            lista << c;
    }
    std::sort(lista.begin(), lista.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return lista;
}

void TFrameTabelaCaixa::DefinirCategorias(const QStringList &categorias)
{
    m_categorias->setItens(categorias);
}

QStringList TFrameTabelaCaixa::categorias() const
{
    return m_categorias->itens();
}

void TFrameTabelaCaixa::bbLanctoPadraoClick()
{
    DataSet *t = m_historicos ? m_historicos->dataSet() : nullptr;
    if (!t || !t->active() || t->isEmpty())
        return;
    auto valor = [t](const char *coluna) { return t->fieldByName(QLatin1String(coluna))->asString(); };
    IniFile ini(CaminhoIni(QStringLiteral("zuv")));
    ini.writeString(QStringLiteral("Caixa"), QStringLiteral("Historico"), valor("HISTORICO"));
    ini.writeString(QStringLiteral("Caixa"), QStringLiteral("DC"), valor("DEBITOCREDITO"));
    ini.writeString(QStringLiteral("Caixa"), QStringLiteral("Favorecido"), valor("FAVORECIDO"));
    ini.writeString(QStringLiteral("Caixa"), QStringLiteral("Categoria"), valor("CATEGORIA"));
    ini.save();
    Prompt::information(QStringLiteral("Caso utilize este programa em rede esta configuração deverá ser feita também "
                                       "nos demais computadores."));
}
