#pragma once
#include <QString>
#include <QTemporaryDir>

// A disk of its own: an ext4 file system in an image file, attached to a loop
// device and mounted on a temporary folder. remontar() unmounts it and mounts it
// again under another loop device, as a disk comes back after a reboot under
// another device number. Needs root, loop devices and e2fsprogs; ok() is false
// otherwise, with the reason. Call DiscoPequeno::isolarMontagens() first, so the
// mount goes with the test process even if it dies; the loop device goes with the
// mount.
class DiscoLoop
{
public:
    explicit DiscoLoop(qint64 bytes = 256 * 1024 * 1024);
    ~DiscoLoop();
    DiscoLoop(const DiscoLoop &) = delete;
    DiscoLoop &operator=(const DiscoLoop &) = delete;

    bool ok() const { return m_montado; }
    QString erro() const { return m_erro; }
    QString pasta() const;   // the mount point, with a trailing '/'
    QString dispositivo() const { return m_dispositivo; }

    // Unmounts it (nothing may have a file open there) and mounts it again under
    // another loop device. False, with erro(), when that could not be done.
    bool remontar();

private:
    int anexar();
    bool montar();

    QTemporaryDir m_dir;
    QString m_imagem;
    QString m_ponto;
    QString m_dispositivo;
    bool m_montado = false;
    QString m_erro;
};
