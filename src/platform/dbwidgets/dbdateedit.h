#pragma once
#include "platform/dbwidgets/dbedit.h"

#include <QDate>
#include <QTime>

class QCalendarWidget;

// A date edit that can be empty: "dd/mm/yyyy" typed into a mask, an empty mask
// meaning no date. F9 or Alt+Down opens a calendar (weeks from Sunday); picking a
// day writes it at once. Works bound to a date field or on its own.
class DbDateEdit : public DbEdit
{
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    // The date shown; null when empty or not a whole date.
    QDate date() const;
    // Bound: writes the field (starting an edit); unbound: shows the date.
    void setDate(const QDate &date);
    void popupCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    void dateChosen(const QDate &date);

protected:
    QString textForField(const Field &field, bool forTyping) const override;
    void writeField(Field &field) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCalendarWidget *m_calendar = nullptr;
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
