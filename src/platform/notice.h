#pragma once
#include <QFrame>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A transient notice: a small framed text laid over a window, which fades out
// by itself. It never takes the focus and never blocks.
class Notice : public QFrame
{
    Q_OBJECT
public:
    Notice(const QString &text, QWidget *host, int durationMs);

    QString text() const { return m_text; }
    // Starts fading out now (also after the duration).
    void dismiss();

signals:
    void finished(Notice *notice);

protected:
    void mousePressEvent(class QMouseEvent *event) override;

private:
    QString m_text;
    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fade = nullptr;
};

// The notices of one window, stacked upwards from its bottom-right corner.
class NoticeBox : public QObject
{
    Q_OBJECT
public:
    // The notices are laid over the window of `anchor` at the time each is shown.
    explicit NoticeBox(QWidget *anchor, QObject *parent = nullptr);

    void setDuration(int ms) { m_durationMs = ms; }
    int duration() const { return m_durationMs; }

    Notice *show(const QString &text);
    // Texts of the notices still on screen, oldest first.
    QStringList visibleTexts() const;

private:
    void restack();

    QPointer<QWidget> m_anchor;
    QList<QPointer<Notice>> m_notices;
    int m_durationMs = 2500;
};
