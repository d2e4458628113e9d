/*
 * Date and time line edits built on DbEdit, each with an input mask, converting between the masked
 * text and the field through textForField and writeField. Without a data source they work as plain
 * editors, and setDate and setTime only set the text. The date edit adds a calendar popup opened
 * by F9 or Alt+Down, emits dateChanged when the date read from the text changes, and emits
 * dateChosen when a date is picked or set.
 */
#include "platform/dbwidgets/dbdateedit.h"
#include "ground/valordigitado.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm");

// The masked text without its separators and blanks: empty means no value.
bool blank(const QString &text, QChar separator)
{
    // Text made only of separators and spaces, as an untouched mask leaves it, means no value.
    for (const QChar c : text)
        if (c != separator && !c.isSpace())
            return false;
    return true;
}

QTime parseTime(const QString &text)
{
    if (blank(text, QLatin1Char(':')))
        return QTime();
    // Exactly HH:mm, so "25:00" throws with the text in the message.
    const QTime t = QTime::fromString(text.trimmed(), kTimeFormat);
    if (!t.isValid())
        throw ZuvError(QStringLiteral("'%1' não é uma hora válida.").arg(text));
    return t;
}

} // namespace

// --- date --------------------------------------------------------------------

DbDateEdit::DbDateEdit(QWidget *parent) : DbEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    load();
    updateState();
    // Emits only when the date read from the text changes: typing that leaves the text unreadable
    // emits once with an invalid date, not on every key.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate d = date();
        if (d != m_mostrada) {
            m_mostrada = d;
            emit dateChanged(d);
        }
    });
}

DbDateEdit::DbDateEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DbDateEdit(parent)
{
    setFieldName(fieldName);
    setDataSource(source);
}

QDate DbDateEdit::date() const
{
    try {
        // Silent reading: text that DataDigitada refuses gives an invalid date.
        return DataDigitada(text(), QString());
    } catch (const ZuvError &) {
        return QDate();
    }
}

QDate DbDateEdit::dataDigitada() const
{
    // Unlike date(), this lets DataDigitada throw on unreadable text, and it passes the edit's
    // label.
    return DataDigitada(text(), rotulo());
}

std::optional<QDate> DbDateEdit::lerData(bool obrigatoria)
{
    try {
        // A refused entry is shown to the user and the edit keeps the focus with all its text
        // selected; nullopt tells the caller to stop.
        return DataDigitada(text(), rotulo(), obrigatoria);
    } catch (const ValorRecusado &e) {
        Prompt::error(e.message());
        setFocus();
        selectAll();
        return std::nullopt;
    }
}

void DbDateEdit::setDate(const QDate &date)
{
    Field *f = field();
    // Unbound, only the text changes and dateChosen is emitted unconditionally.
    if (!link()->dataSource()) {
        setText(date.isValid() ? date.toString(kDateFormat) : QString());
        emit dateChosen(date);
        return;
    }
    if (!f || !link()->edit())
        return;
    // reset and dateChosen follow only when the field took the date.
    if (FieldDataLink::guarded([&] { f->setValue(date.isValid() ? QVariant(date) : QVariant()); })) {
        link()->reset();
        emit dateChosen(date);
    }
}

QString DbDateEdit::textForField(const Field &field, bool) const
{
    const QDate d = field.asDate();
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

void DbDateEdit::writeField(Field &field) const
{
    // Unreadable text throws before the field is touched; blank text clears the field.
    const QDate d = dataDigitada();
    field.setValue(d.isValid() ? QVariant(d) : QVariant());
}

void DbDateEdit::popupCalendar()
{
    if (isReadOnly())
        return;
    // Created on first use and kept as a child of the edit.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setWindowTitle(QStringLiteral("Selecione uma data"));
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setGridVisible(true);
        // Both activation (double-click or Enter) and a single click pick the date and close the
        // popup.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) {
            m_calendar->hide();
            setDate(d);
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) {
            m_calendar->hide();
            setDate(d);
        });
    }
    const QDate current = date();
    // An empty or unreadable entry opens the calendar on today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_calendar->adjustSize();
    // Placed just below the edit's lower-left corner.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DbDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        popupCalendar();
        event->accept();
        return;
    }
    DbEdit::keyPressEvent(event);
}

// --- time --------------------------------------------------------------------

DbTimeEdit::DbTimeEdit(QWidget *parent) : DbEdit(parent)
{
    setInputMask(QStringLiteral("99:99;_"));
    load();
}

DbTimeEdit::DbTimeEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DbTimeEdit(parent)
{
    setFieldName(fieldName);
    setDataSource(source);
}

QTime DbTimeEdit::time() const
{
    try {
        // Unreadable text gives an invalid time instead of throwing.
        return parseTime(text());
    } catch (const ZuvError &) {
        return QTime();
    }
}

void DbTimeEdit::setTime(const QTime &time)
{
    Field *f = field();
    // Unbound, only the text is set.
    if (!link()->dataSource()) {
        setText(time.isValid() ? time.toString(kTimeFormat) : QString());
        return;
    }
    if (!f || !link()->edit())
        return;
    if (FieldDataLink::guarded([&] { f->setValue(time.isValid() ? QVariant(time) : QVariant()); }))
        link()->reset();
}

QString DbTimeEdit::textForField(const Field &field, bool) const
{
    if (field.isNull())
        return QString();
    if (field.dataType() == FieldType::String) {   // times kept as text ("hh:mm")
        // Only the first five characters are read, so "14:30:00" shows "14:30"; text that is not a
        // time shows blank.
        const QTime t = QTime::fromString(field.asString().left(5), kTimeFormat);
        return t.isValid() ? t.toString(kTimeFormat) : QString();
    }
    const QTime t = field.asTime();
    return t.isValid() ? t.toString(kTimeFormat) : QString();
}

void DbTimeEdit::writeField(Field &field) const
{
    // Unreadable text throws before the field is touched; blank text clears it, and text columns
    // get the "HH:mm" form.
    const QTime t = parseTime(text());
    if (!t.isValid())
        field.clear();
    else if (field.dataType() == FieldType::String)
        field.setAsString(t.toString(kTimeFormat));
    else
        field.setValue(t);
}
