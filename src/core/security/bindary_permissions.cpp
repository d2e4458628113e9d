/*
 * Stores form policies in PERMISSIONS in one of two modes. In psTable mode a policy is the exact,
 * case-sensitive pair of permission and form name, and database errors reach the caller. In psForm
 * mode a policy is matched by permission name in any case, whatever its form. Add and update first
 * set m_formName, which HasAccess then uses in psTable mode, so that field must be set before the
 * existence check. ITEMS is written as UTF-8 bytes and read back by textoItens.
 */
#include "core/security/bindary.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

namespace {

// Decodes blob bytes as UTF-8, the same encoding gravar uses through toUtf8.
QString textoItens(const QVariant &v)
{
    // Text blobs come back as bytes.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

} // namespace

bool TSegPermissionBindary::HasAccess(const QString &permission) const
{
    // Uses the form name of the last add or update; before either one it is an empty string.
    if (m_storage == psTable) {
        // Exact pair, and a database error reaches the caller.
        return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PERMISSIONS WHERE PERMISSION = ? AND FORMNAME = ?"),
                           {permission, m_formName}).toInt() > 0;
    }
    // In psForm mode a blank name or one longer than MaxName answers false without a query.
    const QString p = permission.trimmed().toUpper();
    if (p.isEmpty() || p.size() > MaxName)
        return false;
    try {
        return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PERMISSIONS WHERE UPPER(PERMISSION) = ?"), {p}).toInt() > 0;
    } catch (const DbError &) {
        return false;
    }
}

void TSegPermissionBindary::gravar(const QString &permission, const QString &items, const QString &formName, int action,
                                   bool existe)
{
    // In psForm mode the update rewrites every row whose name matches in any case, including the
    // name's spelling and the form. In psTable mode it touches only the exact pair.
    if (existe) {
        if (m_storage == psTable)
            Sql::exec(db(), QStringLiteral("UPDATE PERMISSIONS SET ITEMS = ?, ACTIONS = ? WHERE PERMISSION = ? AND FORMNAME = ?"),
                      {items.toUtf8(), action, permission, formName});
        else
            Sql::exec(db(), QStringLiteral("UPDATE PERMISSIONS SET PERMISSION = ?, ITEMS = ?, ACTIONS = ?, FORMNAME = ? "
                                           "WHERE UPPER(PERMISSION) = ?"),
                      {permission, items.toUtf8(), action, formName, permission.trimmed().toUpper()});
    } else {
        // A new row keeps the permission exactly as given, untrimmed.
        Sql::exec(db(), QStringLiteral("INSERT INTO PERMISSIONS (PERMISSION, ITEMS, ACTIONS, FORMNAME) VALUES (?, ?, ?, ?)"),
                  {permission, items.toUtf8(), action, formName});
    }
}

bool TSegPermissionBindary::AddPermission(const QString &permission, const QString &items, const QString &formName, int action)
{
    // Only adding refuses a blank name; UpdatePermission with a blank name answers false in psForm
    // mode.
    if (permission.trimmed().isEmpty())
        throw ZuvError(QStringLiteral("Informe o nome da diretriz!"));
    // Set before HasAccess, so that in psTable mode the check looks for this form's pair.
    m_formName = formName;
    // An upsert: an existing policy is updated, otherwise a new row is inserted.
    gravar(permission, items, formName, action, HasAccess(permission));
    return true;
}

bool TSegPermissionBindary::UpdatePermission(const QString &permission, const QString &items, const QString &formName,
                                             int action)
{
    // Set even when the policy turns out not to exist, so FormName() always reflects this call.
    m_formName = formName;
    if (!HasAccess(permission))
        return false;
    gravar(permission, items, formName, action, true);
    return true;
}

bool TSegPermissionBindary::RemovePermission(const QString &permission, const QString &formName)
{
    // Exact, case-sensitive pair in both modes; true when at least one row was deleted.
    return Sql::exec(db(), QStringLiteral("DELETE FROM PERMISSIONS WHERE PERMISSION = ? AND FORMNAME = ?"),
                     {permission, formName}) > 0;
}

QList<SegPolitica> TSegPermissionBindary::Policies(const QString &formName) const
{
    QList<SegPolitica> out;
    // The form name is matched exactly; the order of the rows is the server's.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT PERMISSION, ITEMS, ACTIONS, FORMNAME FROM PERMISSIONS "
                                                        "WHERE FORMNAME = ?"), {formName}))
        out << SegPolitica{r[0].toString(), textoItens(r[1]), r[2].toInt(), r[3].toString()};
    return out;
}

QStringList TSegPermissionBindary::PermissionNames() const
{
    QStringList out;
    // NULL names are skipped, and a name already taken in another letter case is skipped too, so
    // the first spelling seen is the one kept.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT PERMISSION FROM PERMISSIONS")))
        if (!r[0].isNull() && !out.contains(r[0].toString(), Qt::CaseInsensitive))
            out << r[0].toString();
    return out;
}
