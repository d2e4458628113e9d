#pragma once

// Makes one customer current in dmZUV->tbCadastro with its orders, items and
// instalments open. The customer panel and the customer printouts both do it.
void AbrirCadastroCliente(int id);
