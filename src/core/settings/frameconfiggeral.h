#pragma once
#include "core/settings/frameconfigbase.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

class ConfigSpinEdit;
class DataSource;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class QToolButton;

// "Geral": delivery and payment terms, language and the general switches of the
// settings row.
class TFrameConfigGeral : public TFrameConfigBase
{
    Q_OBJECT
public:
    // config: the settings row's data source (dmZUV->dsConfig).
    explicit TFrameConfigGeral(DataSource *config, QWidget *parent = nullptr);

    // The delivery-time presets: entry and minutes, in the picker's order.
    static const QList<QPair<QString, int>> &Prazos();
    // Shows the entries and answers the chosen position, -1 when cancelled.
    // Tests replace it; by default a list picker titled "Prazos".
    static std::function<int(const QStringList &entradas)> SeletorPrazos;

    void sbHoraFinalClick();

    DbEdit *dbeMinutos;
    QToolButton *sbHoraFinal;
    ConfigSpinEdit *DBAdvSpinEdit1;
    DbComboBox *dcbxIdioma;
    DbCheckBox *edcbxAtualizaAgenda, *edcbxSolicitarBackup, *edcbxOcultarSaldo, *edcbxConfirmarFinalizacao;
    DbCheckBox *edcbBloqRec, *EvDBCheckBox1, *edcbLancarTudoCaixa;

private:
    DataSource *m_config;
};
