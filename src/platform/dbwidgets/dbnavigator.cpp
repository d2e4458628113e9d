/*
 * Builds a row of tool buttons, one per kDefinicoes entry whose flag is in the visible set. Each
 * button runs one data set action through FieldDataLink::guarded when clicked. atualizar
 * recomputes which buttons are enabled from the data set's state and position. It runs on every
 * state, data, scroll and record signal of the data source and after each click. Delete can ask
 * the user first through Prompt::question.
 */
#include "platform/dbwidgets/dbnavigator.h"

#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

// Holds the button flag, object name, standard icon (SP_CustomBase means none), text shown without
// an icon, and tool tip.
struct Definicao {
    DbNavigator::Botao botao;
    const char *nome;
    QStyle::StandardPixmap icone;
    const char *texto;
    const char *dica;
};

// Buttons appear in the layout in this table's order.
const Definicao kDefinicoes[] = {
    {DbNavigator::First, "nbFirst", QStyle::SP_MediaSkipBackward, "", "Primeiro"},
    {DbNavigator::Prior, "nbPrior", QStyle::SP_MediaSeekBackward, "", "Anterior"},
    {DbNavigator::Next, "nbNext", QStyle::SP_MediaSeekForward, "", "Próximo"},
    {DbNavigator::Last, "nbLast", QStyle::SP_MediaSkipForward, "", "Último"},
    {DbNavigator::Insert, "nbInsert", QStyle::SP_CustomBase, "+", "Inserir"},
    {DbNavigator::Delete, "nbDelete", QStyle::SP_CustomBase, "−", "Excluir"},
    {DbNavigator::Edit, "nbEdit", QStyle::SP_CustomBase, "▲", "Alterar"},
    {DbNavigator::Post, "nbPost", QStyle::SP_DialogApplyButton, "", "Gravar"},
    {DbNavigator::Cancel, "nbCancel", QStyle::SP_DialogCancelButton, "", "Cancelar"},
    {DbNavigator::Refresh, "nbRefresh", QStyle::SP_BrowserReload, "", "Atualizar"},
};

} // namespace

DbNavigator::DbNavigator(DataSource *source, Botoes visiveis, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBNavigator"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    for (const Definicao &d : kDefinicoes) {
        if (!(visiveis & d.botao))
            continue;
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.nome));
        // Entries without a standard icon show their text instead.
        if (d.icone != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(d.icone));
        else
            b->setText(QString::fromUtf8(d.texto));
        b->setToolTip(QString::fromUtf8(d.dica));
        b->setFixedSize(26, 26);
        // Tab focus only, so a click leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        l->addWidget(b);
        // Captured by value so each lambda keeps its own button.
        const Botao qual = d.botao;
        connect(b, &QToolButton::clicked, this, [this, qual] { clicar(qual); });
        m_botoes.append({d.botao, b});
    }
    setDataSource(source);
}

void DbNavigator::setDataSource(DataSource *source)
{
    // Drops every connection from the old source to this widget.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::stateChanged, this, &DbNavigator::atualizar);
        connect(source, &DataSource::dataSetChanged, this, &DbNavigator::atualizar);
        connect(source, &DataSource::scrolled, this, &DbNavigator::atualizar);
        connect(source, &DataSource::recordChanged, this, &DbNavigator::atualizar);
    }
    // Also runs with no source, which leaves every button disabled.
    atualizar();
}

QString DbNavigator::textoConfirmacaoExclusao()
{
    return QStringLiteral("Excluir o registro?");
}

QToolButton *DbNavigator::botao(Botao b) const
{
    for (const auto &[qual, botao] : m_botoes)
        if (qual == b)
            return botao;
    return nullptr;
}

void DbNavigator::clicar(Botao b)
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    // With no active data set a click does nothing.
    if (!ds || !ds->active())
        return;
    FieldDataLink::guarded([&] {
        switch (b) {
        case First: ds->first(); break;
        case Prior: ds->prior(); break;
        case Next: ds->next(); break;
        case Last: ds->last(); break;
        case Insert: ds->insert(); break;
        case Edit: ds->edit(); break;
        case Post: ds->post(); break;
        case Cancel: ds->cancel(); break;
        case Refresh: ds->refresh(); break;
        case Delete:
            // return leaves only the lambda: either there is nothing to delete or the user said
            // no. atualizar still runs.
            if (ds->isEmpty())
                return;
            if (m_confirmDelete && !Prompt::question(textoConfirmacaoExclusao()))
                return;
            ds->deleteRecord();
            break;
        }
    });
    // Re-evaluated after the action, whether or not it succeeded.
    atualizar();
}

void DbNavigator::atualizar()
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    const bool ativo = ds && ds->active();
    const bool editando = ativo && ds->isEditing();
    const bool navegando = ativo && !editando;
    const bool vazio = !ativo || ds->isEmpty();
    // recNo counts from 1, so record 1 turns the start buttons off and recordCount turns the end
    // buttons off. At record 5 of 5, First and Prior are the only moves enabled. An empty or
    // inactive set counts as both ends.
    const bool noInicio = vazio || ds->recNo() <= 1;
    const bool noFim = vazio || ds->recNo() >= ds->recordCount();
    for (const auto &[qual, botao] : m_botoes) {
        bool on = false;
        switch (qual) {
        // Moving posts a pending edit, as every move does.
        case First: case Prior: on = ativo && !noInicio; break;
        case Next: case Last: on = ativo && !noFim; break;
        case Insert: case Refresh: on = navegando; break;
        // Delete is off while inserting, but on while editing an existing record.
        case Delete: on = ativo && !vazio && ds->state() != DataSetState::Insert; break;
        case Edit: on = navegando && !vazio; break;
        // Post and Cancel are on only while editing; Insert, Refresh and Edit are on only while
        // browsing.
        case Post: case Cancel: on = editando; break;
        }
        botao->setEnabled(on);
    }
}
