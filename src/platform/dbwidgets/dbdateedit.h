#pragma once
#include "platform/dbwidgets/dbedit.h"

#include <QDate>
#include <QTime>

class QCalendarWidget;

// The one entry for dates, and one that can be empty: "dd/mm/yyyy" typed into
// a mask, an empty mask meaning no date. F9 or Alt+Down opens a calendar (weeks
// from Sunday); picking a day writes it at once. Works bound to a date field or
// on its own. An incomplete or impossible date ("31/02/2026") is refused with a
// message naming the field, never rolled over.
class DbDateEdit : public DbEdit
{
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    // The date shown; null when empty or not a whole date.
    QDate date() const;
    // The date typed: null when empty; throws ValorRecusado naming the field
    // when it is not a whole, existing date.
    QDate dataDigitada() const;
    // The date for a command about to use it: when refused (or empty, when
    // `obrigatoria`), the message is shown, the control takes the focus, and
    // nullopt. Not `obrigatoria`: empty gives a null date.
    std::optional<QDate> lerData(bool obrigatoria = true);
    // Bound: writes the field (starting an edit); unbound: shows the date.
    void setDate(const QDate &date);
    void popupCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    void dateChosen(const QDate &date);
    // The whole date shown changed (set, picked or typed); null while the text
    // is not one.
    void dateChanged(const QDate &date);

protected:
    bool entradaAvulsa() const override { return true; }
    QString textForField(const Field &field, bool forTyping) const override;
    void writeField(Field &field) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCalendarWidget *m_calendar = nullptr;
    QDate m_mostrada;
};

// A time edit ("hh:mm") that can be empty.
class DbTimeEdit : public DbEdit
{
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget *parent = nullptr);
    DbTimeEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    // The time shown; null when empty or not a valid time.
    QTime time() const;
    void setTime(const QTime &time);

protected:
    QString textForField(const Field &field, bool forTyping) const override;
    void writeField(Field &field) const override;
};
