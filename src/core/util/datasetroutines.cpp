/*
 * Data set helpers: a forward text search over one field, a record duplicator, and short accessors
 * for fields of the current row. The search holds a Caminhada for its whole walk, so the wait
 * cursor and the disabled controls are undone on every return and on exceptions. When nothing
 * matches, the search puts the data set back on its starting bookmark.
 */
#include "core/util/datasetroutines.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The hourglass and still controls for the length of a walk through the rows.
class Caminhada
{
public:
    explicit Caminhada(DataSet &dataSet) : m_dataSet(dataSet)
    {
        // Only a GUI application has a cursor (the headless tools have none).
        m_cursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
        if (m_cursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_dataSet.disableControls();
    }
    ~Caminhada()
    {
        m_dataSet.enableControls();
        if (m_cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    Caminhada(const Caminhada &) = delete;
    Caminhada &operator=(const Caminhada &) = delete;

private:
    DataSet &m_dataSet;
    bool m_cursor = false;
};

} // namespace

bool LocalizarNoDataSet(bool doInicio, DataSet &dataSet, const QString &campo, const QString &texto, int modo)
{
    Caminhada caminhada(dataSet);
    const Field *field = dataSet.fieldByName(campo);
    // An empty data set has no current row to return to; 0 then marks the absence of a bookmark,
    // and the restore at the end is skipped.
    const DataSet::Bookmark inicio = dataSet.isEmpty() ? 0 : dataSet.bookmark();
    // Both sides go through MaiusculasAscii, so "abc" finds "ABC" while accented letters must
    // match exactly.
    const QString procurado = MaiusculasAscii(texto);
    if (doInicio)
        dataSet.first();
    else
        dataSet.next();
    while (!dataSet.eof()) {
        const QString valor = MaiusculasAscii(field->asString());
        if (modo == LocalizarParte ? valor.contains(procurado) : valor.startsWith(procurado))
            return true;
        dataSet.next();
    }
    // The start is revisited only when the data set still accepts its bookmark; otherwise the data
    // set stays where the walk ended.
    if (inicio && dataSet.bookmarkValid(inicio))
        dataSet.gotoBookmark(inicio);
    return false;
}

void DuplicarRegistro(DataSet &dataSet, const QStringList &camposExcluidos)
{
    if (!dataSet.active() || dataSet.isEmpty())
        throw ZuvError(QStringLiteral("%1: não há registro para duplicar.").arg(dataSet.objectName()));
    // The values are gathered first, while the source row is still the current one.
    QList<QPair<Field *, QVariant>> valores;
    for (const auto &f : dataSet.fields())
        // The layer knows fields by name whatever the capitals.
        if (!f->calculated() && !camposExcluidos.contains(f->fieldName(), Qt::CaseInsensitive))
            valores.append({f.get(), f->value()});

    dataSet.append();
    try {
        for (const auto &[field, valor] : std::as_const(valores)) {
            const bool somenteLeitura = field->readOnly();
            // Read-only is lifted only for the assignment and is restored afterwards, on failure
            // too, so the field's declared state is unchanged when this returns.
            field->setReadOnly(false);
            try {
                field->setValue(valor);
            } catch (...) {
                field->setReadOnly(somenteLeitura);
                throw;
            }
            field->setReadOnly(somenteLeitura);
        }
        dataSet.post();
    } catch (...) {
        // No half-made copy left behind for a later move to post.
        if (dataSet.state() == DataSetState::Insert)
            dataSet.cancel();
        throw;
    }
}

bool TemLinha(const DataSet *ds)
{
    // A null pointer counts as having no row.
    return ds && ds->active() && !ds->isEmpty();
}

Field *Campo(const DataSet *ds, const char *nome)
{
    return ds->fieldByName(QLatin1String(nome));
}

Money Dinheiro(const DataSet *ds, const char *nome)
{
    // The double read from the column is converted to Money here.
    return Money::fromDouble(Campo(ds, nome)->asFloat());
}
