#include "platform/dbwidgets/fielddatalink.h"
#include "ground/avisobanco.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QTimer>

namespace {
const char *const kAutoEdit = "autoEdit";
}

FieldDataLink::FieldDataLink(QObject *control) : QObject(control)
{
    RegistrarTraducaoControlesDados();
}

FieldDataLink::~FieldDataLink()
{
    detach();
}

void FieldDataLink::setDataSource(DataSource *source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    detach();
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, &FieldDataLink::sourceDataSetChanged);
        connect(source, &DataSource::scrolled, this, &FieldDataLink::dataChanged);
        connect(source, &DataSource::recordChanged, this, &FieldDataLink::recordChanged);
        connect(source, &DataSource::stateChanged, this, [this] {
            if (onStateChange)
                onStateChange();
        });
        // A source going away is usually its window being torn down, with the
        // control half destroyed beside it: the link lets go at once and shows
        // the empty field only later, when the control is still there.
        connect(source, &QObject::destroyed, this, [this] {
            detach();
            QMetaObject::invokeMethod(this, &FieldDataLink::dataChanged, Qt::QueuedConnection);
        });
    }
    attach();
    dataChanged();
}

void FieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    dataChanged();
}

DataSet *FieldDataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

Field *FieldDataLink::field() const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldDataLink::active() const
{
    DataSet *ds = dataSet();
    return ds && ds->active();
}

bool FieldDataLink::editing() const
{
    DataSet *ds = dataSet();
    return ds && ds->isEditing();
}

void FieldDataLink::setReadOnly(bool on)
{
    m_readOnly = on;
    if (onStateChange)
        onStateChange();
}

bool FieldDataLink::fieldReadOnly() const
{
    const Field *f = field();
    return m_readOnly || !f || !f->editable();
}

bool FieldDataLink::canModify() const
{
    return !fieldReadOnly() && (editing() || autoEdit(m_source));
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    if (editing())
        return true;
    DataSet *ds = dataSet();
    return guarded([ds] { ds->edit(); }) && ds->isEditing();
}

void FieldDataLink::reset()
{
    m_modified = false;
    if (onDataChange)
        onDataChange();
}

bool FieldDataLink::commit()
{
    if (!m_modified)
        return true;
    if (!field() || !editing()) {   // nothing left to write into
        reset();
        return true;
    }
    // One message per mistake: Enter that moves on has the leaving control
    // refuse the text, and then reaches the control itself within the same key.
    if (m_recusado)
        return false;
    const bool ok = guarded([this] {
        if (onUpdateData)
            onUpdateData();
    });
    if (ok) {
        m_modified = false;
        if (onDataChange)   // shows the value as stored (cut to size, normalised)
            onDataChange();
    } else {
        m_recusado = true;
        QTimer::singleShot(0, this, [this] { m_recusado = false; });
    }
    return ok;
}

void FieldDataLink::setAutoEdit(DataSource *source, bool on)
{
    if (source)
        source->setProperty(kAutoEdit, on);
}

bool FieldDataLink::autoEdit(const DataSource *source)
{
    if (!source)
        return false;
    const QVariant v = source->property(kAutoEdit);
    return !v.isValid() || v.toBool();
}

bool FieldDataLink::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const OperationAborted &) {
    } catch (const ValorRecusado &e) {
        Prompt::error(e.message());
    } catch (const ZuvError &e) {
        // A row in use elsewhere or the connection lost: the user's to act on.
        if (const DbError *aviso = Sql::AvisoDoBanco(e)) {
            Prompt::warning(aviso->message());
            return false;
        }
        Prompt::error(QStringLiteral("Erro: ") + e.message());
    } catch (const std::exception &e) {
        Prompt::error(QStringLiteral("Erro: ") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void FieldDataLink::attach()
{
    DataSet *ds = dataSet();
    if (ds == m_dataSet)
        return;
    detach();
    m_dataSet = ds;
    if (ds)
        ds->addUpdateRecordHandler(this, [this] {
            // Errors reach the caller of post(): the post stops.
            if (m_modified && field() && onUpdateData) {
                onUpdateData();
                m_modified = false;
            }
        });
}

void FieldDataLink::detach()
{
    if (m_dataSet)
        m_dataSet->removeUpdateRecordHandlers(this);
    m_dataSet.clear();
}

void FieldDataLink::sourceDataSetChanged()
{
    attach();   // the source may now show another data set
    dataChanged();
}

void FieldDataLink::dataChanged()
{
    m_modified = false;
    if (onDataChange)
        onDataChange();
    if (onStateChange)
        onStateChange();
}

void FieldDataLink::recordChanged(Field *f)
{
    if (f && f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) != 0)
        return;
    dataChanged();
}
