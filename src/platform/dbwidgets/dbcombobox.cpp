/*
 * Binds a combo box to a field through a FieldDataLink and keeps each item's stored value in a
 * custom item role beside its caption. load reads the field into the box and userChose writes a
 * drop-down choice at once; in editable combos userEdited only marks the link modified, and a
 * later commit (Enter, leaving the box) writes valueForText through onUpdateData. m_loading is
 * raised while the box changes itself, so the signals those changes raise are not taken as user
 * input. DbLookupComboBox fills the items from the rows of another data set.
 */
#include "platform/dbwidgets/dbcombobox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace {
// Item role that holds the stored value; an item without it stores its caption.
constexpr int kValueRole = Qt::UserRole + 1;
}

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent), m_link(new FieldDataLink(this))
{
    setInsertPolicy(QComboBox::NoInsert);
    m_link->onDataChange = [this] { load(); };
    m_link->onStateChange = [this] { updateState(); };
    // Run by the link when pending text is to be written; valueForText picks the value to store.
    m_link->onUpdateData = [this] {
        if (Field *f = field())
            f->setValue(valueForText());
    };
    connect(this, &QComboBox::activated, this, &DbComboBox::userChose);
    // Items added or removed directly (addItem, clear) must not change what is shown.
    const auto reload = [this] {
        if (!m_loading)
            load();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, reload);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, reload);
    connect(model(), &QAbstractItemModel::modelReset, this, reload);
    load();
}

DbComboBox::DbComboBox(DataSource *source, const QString &fieldName, QWidget *parent) : DbComboBox(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbComboBox::showPopup()
{
    QAbstractItemView *lista = view();
    // Widest item plus the list's frame on both sides and room for a scroll bar; the list is never
    // made narrower than the box.
    const int larguraItens = lista->sizeHintForColumn(0) + 2 * lista->frameWidth()
                             + lista->verticalScrollBar()->sizeHint().width();
    lista->setMinimumWidth(std::max(width(), larguraItens));
    QComboBox::showPopup();
}

void DbComboBox::setEditable(bool on)
{
    QComboBox::setEditable(on);
    if (on) {
        setInsertPolicy(QComboBox::NoInsert);
        // UniqueConnection keeps repeated setEditable(true) calls from wiring userEdited more than
        // once.
        connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::userEdited, Qt::UniqueConnection);
    }
    load();
    updateState();
}

void DbComboBox::setItems(const QStringList &captions, const QVariantList &values)
{
    m_loading = true;
    clear();
    for (int i = 0; i < captions.size(); ++i) {
        addItem(captions[i]);
        // Missing values fall back to the caption: captions {"Sim","Não"} with values {1} store 1
        // and "Não".
        setItemData(i, i < values.size() ? values[i] : QVariant(captions[i]), kValueRole);
    }
    m_loading = false;
    load();
}

QVariant DbComboBox::itemValue(int index) const
{
    if (index < 0 || index >= count())
        return QVariant();
    const QVariant v = itemData(index, kValueRole);
    return v.isValid() ? v : QVariant(itemText(index));   // items added without a value
}

int DbComboBox::indexOfValue(const QVariant &value) const
{
    // A null value matches no item.
    if (value.isNull())
        return -1;
    const Field *f = field();
    for (int i = 0; i < count(); ++i) {
        const QVariant item = itemValue(i);
        // For text items the field's own text is compared, not the value passed in: a Float field
        // holding 1.5 matches the item "1,5"; other items compare as variants.
        if (item.typeId() == QMetaType::QString) {
            // Text values compare with the field's text (numbers in its own form).
            if (item.toString() == (f ? f->asString() : value.toString()))
                return i;
        } else if (QVariant::compare(item, value) == QPartialOrdering::Equivalent) {
            return i;
        }
    }
    return -1;
}

void DbComboBox::load()
{
    if (m_loading)
        return;
    m_loading = true;
    const Field *f = field();
    if (isEditable()) {
        // A String field's size caps typing; otherwise the limit is 32767, QLineEdit's default.
        const int max = f && f->dataType() == FieldType::String && f->size() > 0 ? f->size() : 32767;
        lineEdit()->setMaxLength(max);
    }
    const int index = f ? indexOfValue(f->value()) : -1;
    // An index of -1 clears the selection when no item matches.
    setCurrentIndex(index);
    // A value among no entries is still shown: as the text, or in place of a selection.
    const QString texto = f && index < 0 ? f->asString() : QString();
    if (isEditable() && index < 0)
        setEditText(texto);
    else if (!isEditable())
        setPlaceholderText(texto);
    m_loading = false;
}

void DbComboBox::updateState()
{
    // Drop-down lists have no line edit to lock; their choices go through the edit check in
    // userChose.
    if (isEditable())
        lineEdit()->setReadOnly(m_link->fieldReadOnly());
}

QVariant DbComboBox::valueForText() const
{
    if (!isEditable())
        return itemValue(currentIndex());
    const int index = findText(currentText(), Qt::MatchExactly);
    // Typed text equal to a caption stores that item's value; any other text is stored as typed.
    return index >= 0 ? itemValue(index) : QVariant(currentText());
}

void DbComboBox::userChose(int index)
{
    if (m_loading)
        return;
    Field *f = field();
    // With no field or no edit, nothing is written; the link is reset on both paths.
    if (!f || !m_link->edit()) {
        m_link->reset();
        return;
    }
    FieldDataLink::guarded([&] { f->setValue(itemValue(index)); });
    m_link->reset();
}

void DbComboBox::userEdited()
{
    if (m_loading)
        return;
    // Starting the edit may reload the box from the field, so the typed text and cursor are saved
    // and put back under m_loading.
    if (!m_link->editing()) {
        const QString typed = lineEdit()->text();
        const int pos = lineEdit()->cursorPosition();
        if (!m_link->edit()) {
            m_link->reset();
            return;
        }
        m_loading = true;
        setEditText(typed);
        lineEdit()->setCursorPosition(pos);
        m_loading = false;
    }
    // Only marks the link modified; the text is written on commit.
    m_link->setModified();
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    // Losing focus to the combo's own popup or to another window does not commit; a refused commit
    // takes the focus back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !m_link->commit()) {
        QComboBox::focusOutEvent(event);
        setFocus();
        return;
    }
    QComboBox::focusOutEvent(event);
}

void DbComboBox::keyPressEvent(QKeyEvent *event)
{
    if (isEditable()) {
        // Escape drops unsaved typing only when there is some; otherwise the combo handles the
        // key.
        if (event->key() == Qt::Key_Escape && m_link->modified()) {
            m_link->reset();
            event->accept();
            return;
        }
        // Enter commits; when the commit is refused the key is consumed and goes no further.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_link->commit()) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

// --- lookup ------------------------------------------------------------------

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : DbComboBox(parent)
{
}

void DbLookupComboBox::setListSource(DataSource *list, const QString &keyField, const QString &listField)
{
    // Connections to the previous list go first, so only one list refills the items.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    if (list) {
        // Both a new data set and a record change refill the whole list.
        connect(list, &DataSource::dataSetChanged, this, &DbLookupComboBox::fill);
        connect(list, &DataSource::recordChanged, this, &DbLookupComboBox::fill);
    }
    fill();
}

void DbLookupComboBox::fill()
{
    QStringList captions;
    QVariantList values;
    DataSet *ds = m_list ? m_list->dataSet() : nullptr;
    // An inactive data set or an unknown field name leaves the list empty.
    const Field *key = ds && ds->active() ? ds->findField(m_keyField) : nullptr;
    const Field *shown = ds && ds->active() ? ds->findField(m_listField) : nullptr;
    if (key && shown)
        for (int row = 0; row < ds->recordCount(); ++row) {
            // Captions use each row's display text, so formats apply, while values are the raw
            // key.
            values << ds->valueAt(row, key->index());
            captions << ds->displayTextAt(row, shown->index());
        }
    setItems(captions, values);
}
