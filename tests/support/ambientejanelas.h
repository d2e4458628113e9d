#pragma once
// The shop's windows over a test database: the lookup lists seeded from the
// shipped script, passwords and the backup question off, and the main window
// shown once the test has put in its rows.

#include "app/telaprincipal.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/sql.h"
#include "support/dmfixture.h"

#include <QProcess>
#include <QTest>
#include <initializer_list>
#include <memory>

struct AmbienteJanelas
{
    std::unique_ptr<Ambiente> env;
    std::unique_ptr<TdmAux> aux;
    std::unique_ptr<TTelaPrincipal> principal;

    TdmZUV &dm() { return env->dm; }
    void sql(const QString &texto, const QVariantList &valores = {}) { Sql::exec(env->db, texto, valores); }

    // The database and the lookup lists; `config` is set on CONFIG afterwards.
    void criar(const QString &config)
    {
        env = std::make_unique<Ambiente>();
        dmZUV = &env->dm;
        const QString semente = QFINDTESTDATA("../../data/auxiliar.sql");
        QVERIFY(!semente.isEmpty());
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), ProgramFolder() + QStringLiteral("auxiliar.db"),
                                             QStringLiteral(".read '%1'").arg(semente)});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        aux = std::make_unique<TdmAux>();
        aux->DataModuleCreate();
        dmAux = aux.get();
        sql(QStringLiteral("UPDATE CONFIG SET ") + config);
    }
    // The customer's record open, as the main window's search leaves it, with the
    // data sets that follow it.
    void abrirCliente(int id, std::initializer_list<DataSet *> seguem)
    {
        DataSet *c = dm().tbCadastro;
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM cadastro WHERE IDCADASTRO = :IDCADASTRO"));
        c->setParam(QStringLiteral("IDCADASTRO"), id);
        c->open();
        for (DataSet *ds : seguem)
            if (!ds->active())
                ds->open();
    }
    void mostrarPrincipal()
    {
        principal = std::make_unique<TTelaPrincipal>();
        principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    }
    void encerrar()
    {
        principal.reset();
        dmAux = nullptr;
        aux.reset();
        dmZUV = nullptr;
        env.reset();
        LimparSessao();
    }
    void antesDeCada()
    {
        env->prompt.answers.clear();
        RestaurarParametrosCompartilhados();
    }
    // An edit a failed test left open is not carried into the next one.
    void depoisDeCada()
    {
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();
    }
};
