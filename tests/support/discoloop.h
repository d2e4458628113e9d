#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A disk of its own: a file system in an image file, attached to a loop device
// and mounted on a temporary folder. ext4 is mounted by the kernel (with the
// options given, "commit=600" say); exFAT by its FUSE driver, as a pen drive is
// (no birth times, inode numbers given anew at each mount). remontar() unmounts it
// and mounts it again under another loop device, as a disk comes back after a
// reboot under another device number. Needs root, loop devices and e2fsprogs (for
// exFAT: exfatprogs, exfat-fuse and /dev/fuse); ok() is false otherwise, with the
// reason. Call DiscoPequeno::isolarMontagens() first, so the mount goes with the
// test process even if it dies; the loop device goes with the mount.
class DiscoLoop
{
public:
    enum class Tipo { Ext4, ExFat };

    explicit DiscoLoop(qint64 bytes = 256 * 1024 * 1024, Tipo tipo = Tipo::Ext4, const QByteArray &opcoes = {});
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

    // The disk as it would be found after a power cut at this moment: its image
    // copied as the device holds it (nothing flushed first) and mounted apart
    // (an ext4 journal is replayed then). Check ok() on it.
    std::unique_ptr<DiscoLoop> copiaDaImagem() const;

    // A power cut on several disks at one moment: each one's image is copied now
    // as its device holds it (imagemAgora: the copy's path, empty on failure),
    // then each is unmounted (nothing may have a file open there) and its copy
    // mounted in its place, at the same folder (voltarA; false, with erro(), on
    // failure).
    QString imagemAgora() const;
    bool voltarA(const QString &imagem);
    // Writes everything the file system holds to the disk's device (syncfs).
    bool gravarTudo() const;

private:
    DiscoLoop(Tipo tipo, const QByteArray &opcoes);
    static bool copiarImagem(const QString &origem, const QString &destino);
    bool preparar();
    bool anexarEMontar();
    int anexar();
    bool montar();
    bool desmontar();

    QTemporaryDir m_dir;
    Tipo m_tipo;
    QByteArray m_opcoes;
    QString m_imagem;
    QString m_ponto;
    QString m_dispositivo;
    std::unique_ptr<QProcess> m_fuse;   // the exFAT driver serving the mount
    bool m_montado = false;
    QString m_erro;
};
