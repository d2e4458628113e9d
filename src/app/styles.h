#pragma once

// The visual styles of rede.ini [Estilo] Opcao: 1 "Amethyst Kamri", 2 "Cyan Dusk",
// 3 "Sapphire Kamri"; anything else keeps the platform's own look.
void AplicarEstilo(int opcao);

// The style's name, or "" for the platform look.
const char *NomeEstilo(int opcao);
