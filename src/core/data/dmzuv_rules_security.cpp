// Rules of the security tables.
#include "core/data/dmzuv.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

// GuardaLeitura runs before the field checks, so its rule applies even to a post those checks
// would refuse.
void TdmZUV::LigarRegrasSeguranca()
{
    dbUsers->onNewRecord = [this](DataSet &d) { dbUsersNewRecord(d); };
    dbUsers->beforePost = [this](DataSet &d) {
        GuardaLeitura();
        dbUsersBeforePost(d);
    };
}

// A new user gets a generated USERID and starts enabled and not an administrator; both flags are
// stored as the texts "True" and "False".
void TdmZUV::dbUsersNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("USERID"));
    ds.fieldByName(QStringLiteral("ENABLED"))->setValue(QStringLiteral("True"));
    ds.fieldByName(QStringLiteral("ADM"))->setValue(QStringLiteral("False"));
}

void TdmZUV::dbUsersBeforePost(DataSet &ds)
{
    // The first null column among the three stops the post; the message does not name which column
    // it was.
    for (const char *coluna : {"LOGINNAME", "FULLNAME", "PWD"})
        if (ds.fieldByName(QLatin1String(coluna))->isNull()) {
            Prompt::error(QStringLiteral("Existem dados INVÁLIDOS ou EM BRANCO no cadastro de usuário.\rOperação cancelada!"));
            // The typed values are discarded with the refused post.
            ds.cancel();
            throw OperationAborted();
        }
}
