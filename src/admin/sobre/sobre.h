#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class TdmZUV;

// What the about box shows and copies for support, without its window.

inline const QString NaoLocalizado = QStringLiteral("NÃO LOCALIZADO");

struct FatosSobre
{
    QString nomePrograma;        // upper case
    QString versao;
    QString sistema;             // product name
    QString versaoSistema;       // kernel version
    bool sistema64 = false;
    int larguraTela = 0;
    int alturaTela = 0;
    bool administrador = false;
    qint64 memoriaDisponivel = 0;
    qint64 memoriaTotal = 0;

    QString nomeFantasia, email, responsavel, cnpj, cep, endereco, numero;

    QDateTime dataArquivo;
    QDateTime dataSistema;
    QString formatoData;
    QString tipoRede;            // upper case
    QString pastaPrograma;
    QString ip;
    QString nomeComputador;
    int impressoras = 0;
    QString graficos;            // toolkit version and display platform
    QString localBaseDados;      // or NaoLocalizado
    QString pastaFirebird;
    bool servidorInstalado = false;
    bool bibliotecaCliente = false;
    bool servidorAtivo = false;
    bool javaInstalado = false;
    QString versaoJava;
};

// The engine's version ("3.0.11"), asked of the database; throws DbError when it
// cannot be asked.
QString VersaoMotorFirebird(const QSqlDatabase &db);

// "host:path (version)", "path (version)" without a host; NaoLocalizado when
// the database is not connected, cannot answer, or rede.ini names no database.
QString LocalBaseDadosSobre(const TdmZUV *dm);

// Everything, from the machine, rede.ini and dmZUV (may be null: no database).
FatosSobre ColetarFatosSobre(const TdmZUV *dm);

// Label texts.
QString TextoSistemaSobre(const FatosSobre &f);       // "name (version)"
QString TextoMemoriaSobre(const FatosSobre &f);       // "available / total"
QString Texto64BitsSobre(const FatosSobre &f);        // "(64 bits)" or empty
QString TextoResolucaoSobre(const FatosSobre &f);     // "w x h"
QString TextoAdminSobre(const FatosSobre &f);         // "Admin: SIM" / "Admin: NÃO"
QString TextoDataHoraSobre(const QDateTime &d);       // dd/MM/yyyy hh:mm:ss

// The support text, one fact a line ('\n' between lines).
QString TextoSuporte(const FatosSobre &f);
