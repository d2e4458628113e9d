#pragma once
#include <QString>
#include <QStringList>

// Who is logged in. Replaced only by a successful login; everything that stamps a
// user (attendant, operator, audit author) or checks a level reads it here.
struct Sessao
{
    QString CurrentUser;     // login name; empty while nobody has logged in
    QString UserName;        // the name typed at the login (audit author)
    bool IsAdmin = false;
    int LevelNumber = 0;     // access level 1 to 5; 0 when the stored value is not a number
    QStringList Permissions; // user and group grants, without duplicates

    bool logado() const { return !CurrentUser.isEmpty(); }
};

const Sessao &SessaoAtual();

// Called by the login only; also copies the level into NivelAcesso.
void SubstituirSessao(const Sessao &sessao);

// Back to nobody logged in (NivelAcesso 5); for tests and a new data base.
void LimparSessao();
