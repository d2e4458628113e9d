#pragma once
#include "core/data/dmzuv.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QSqlDatabase>

// A fresh database opened through the main data module, with scripted message boxes.
struct Ambiente
{
    TestDatabase t;
    FakePrompt prompt;
    TdmZUV dm;
    QSqlDatabase db;
    Ambiente()
    {
        t.writeNetworkSettings();
        dm.DataModuleCreate();
        db = t.connection();
    }
};
