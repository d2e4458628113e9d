#include "ground/servicosfirebird.h"
#include "ground/fbclient.h"
#include "ground/zuverror.h"

#include <ibase.h>

#include <cerrno>

namespace {

// Services parameter blocks: a tag, then a length of one byte (attach) or two
// bytes (start), then the bytes; numbers as four bytes, least significant first.
void spbTexto1(QByteArray &spb, char tag, const QByteArray &valor)
{
    spb += tag;
    spb += char(qMin<qsizetype>(valor.size(), 255));
    spb += valor.left(255);
}

void spbTexto2(QByteArray &spb, char tag, const QByteArray &valor)
{
    const qsizetype n = qMin<qsizetype>(valor.size(), 65535);
    spb += tag;
    spb += char(n & 0xff);
    spb += char((n >> 8) & 0xff);
    spb += valor.left(n);
}

void spbNumero(QByteArray &spb, char tag, quint32 valor)
{
    spb += tag;
    for (int i = 0; i < 4; ++i)
        spb += char((valor >> (8 * i)) & 0xff);
}

// The file could not be opened or read at all: an open that failed, or a read
// refused by the system for another reason than the disk's (a folder, no permission).
bool naoAbriu(const ISC_STATUS *status)
{
    bool falhaDeEntrada = false;
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS tipo = status[i];
        const ISC_STATUS valor = status[i + 1];
        if (tipo == isc_arg_gds
            && (valor == isc_io_open_err || valor == isc_io_access_err || valor == isc_io_create_err))
            return true;
        if (tipo == isc_arg_gds && valor == isc_io_error)
            falhaDeEntrada = true;
        if (tipo == isc_arg_unix && falhaDeEntrada && valor != EIO)
            return true;
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

} // namespace

void ValidarBancoFirebird(const ConexaoFirebird &c, const std::function<void(const QString &)> &aoLer)
{
    const auto falhou = [&](const ISC_STATUS *status, bool servico = false) {
        if (servico || naoAbriu(status))
            throw BancoNaoAberto(QStringLiteral("O banco de dados %1 não pôde ser aberto para a verificação:\n%2")
                                     .arg(c.database, Fb::textoStatus(status)));
        throw DbError(QStringLiteral("O banco de dados %1 está danificado ou não pôde ser verificado:\n%2")
                          .arg(c.database, Fb::textoStatus(status)));
    };
    QByteArray spb;
    spb += char(isc_spb_version);
    spb += char(isc_spb_current_version);
    spbTexto1(spb, isc_spb_user_name, UsuarioFirebird(c).toUtf8());
    if (!c.password.isEmpty())
        spbTexto1(spb, isc_spb_password, c.password.toUtf8());
    const QByteArray servico =
        (c.embedded() ? QStringLiteral("service_mgr") : c.host.trimmed() + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_svc_handle svc = 0;
    if (isc_service_attach(status, 0, servico.constData(), &svc, static_cast<unsigned short>(spb.size()), spb.constData()))
        falhou(status, true);
    struct Desligar {
        isc_svc_handle *svc;
        ~Desligar()
        {
            ISC_STATUS_ARRAY s{};
            isc_service_detach(s, svc);
        }
    } desligar{&svc};

    // Validate, every record too, and change nothing (no orphan page freed).
    QByteArray pedido;
    pedido += char(isc_action_svc_repair);
    spbTexto2(pedido, isc_spb_dbname, c.database.toUtf8());
    spbNumero(pedido, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    if (isc_service_start(status, &svc, nullptr, static_cast<unsigned short>(pedido.size()), pedido.constData()))
        falhou(status);
    // The findings come as the query's error once the engine is done; an empty line ends.
    const char itens[] = {isc_info_svc_line};
    QByteArray resposta(16384, '\0');
    for (;;) {
        if (isc_service_query(status, &svc, nullptr, 0, nullptr, sizeof itens, itens,
                              static_cast<unsigned short>(resposta.size()), resposta.data()))
            falhou(status);
        const char *p = resposta.constData();
        const char *fim = p + resposta.size();
        bool acabou = p < fim && *p == isc_info_end;   // nothing more to tell
        while (p < fim && *p != isc_info_end) {
            const char tag = *p++;
            if (tag != isc_info_svc_line) {
                acabou = tag != isc_info_truncated && tag != isc_info_data_not_ready;
                break;
            }
            const int n = isc_vax_integer(p, 2);
            p += 2;
            if (n == 0) {
                acabou = true;
                break;
            }
            if (const QString linha = QString::fromUtf8(p, n).trimmed(); aoLer && !linha.isEmpty())
                aoLer(linha);
            p += n;
        }
        if (acabou)
            break;
    }
}
