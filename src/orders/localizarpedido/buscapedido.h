#pragma once
#include <QString>

class DataSet;
class TdmZUV;

// Finding an order or a counter sale by number or by a second key, without
// widgets: the find-order window only shows what these answer.
namespace BuscaPedido {

enum class Opcao { Nenhuma, Numero, Segunda, IDOnline };

// The column searched for the option in the window's mode (1: all orders,
// second key REMESSA; 2 and 3: counter sales, second key DESTINATARIO).
// Empty when no usable option is selected.
QString Campo(int modo, Opcao opcao);

enum class Achado { Nenhum, Pedido, Avulso, AvulsoForaDoPrazo };
struct Resultado
{
    Achado achado = Achado::Nenhum;
    int idPedido = 0;
    int idCadastro = 0;
};

// Mode 1. A counter sale found is made current in tbPedidoAvulso (opened when
// closed, with its items); one older than the loaded period answers
// AvulsoForaDoPrazo.
Resultado LocalizarPedidoNormal(TdmZUV &dm, const QString &campo, const QString &texto);
// Modes 2 and 3: counter sales only; by number exactly, by buyer name as a
// prefix (the newest sale first).
Resultado LocalizarPedidoAvulso(TdmZUV &dm, const QString &campo, const QString &texto);

// Find-next by buyer name in the data set: the first call goes to the first
// match, later ones to the next; false when there is none further, and the
// next call starts again from the top. The state lasts for the program's life.
bool LocalizarProximoCliente(DataSet &ds, const QString &texto);
void ReiniciarProximoCliente();

} // namespace BuscaPedido
