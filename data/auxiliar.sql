-- ZUV lookup lists: seed of auxiliar.db (SQLite, UTF-8 text).
-- Built into a new, empty file with:  sqlite3 auxiliar.db ".read data/auxiliar.sql"
-- The id columns are rowid aliases, so rows added later by the lookup-list
-- editor (which inserts the text column alone) get their ids automatically.
-- Entries stay within the widths of the main-database columns they are copied
-- into (cash category 20, payment method 25, format 20, colours 10, unit 10).

PRAGMA encoding = 'UTF-8';

BEGIN TRANSACTION;

-- Cash-book categories.
CREATE TABLE catcaixa (
  idCategoria INTEGER PRIMARY KEY,
  Categoria VARCHAR(40)
);
INSERT INTO catcaixa (Categoria) VALUES
  ('Vendas'),
  ('Recebimentos'),
  ('Serviços'),
  ('Suprimento de caixa'),
  ('Retirada'),
  ('Fornecedores'),
  ('Papel e insumos'),
  ('Tintas e toner'),
  ('Serviços terceiros'),
  ('Salários'),
  ('Pró-labore'),
  ('Aluguel'),
  ('Água'),
  ('Energia elétrica'),
  ('Telefone/Internet'),
  ('Impostos'),
  ('Tarifas bancárias'),
  ('Manutenção'),
  ('Transporte'),
  ('Combustível'),
  ('Marketing'),
  ('Despesas diversas');

-- Payment methods, in the order the receiving window lists them. The names
-- "Dinheiro", "Cheque", "Cheque pré-datado", "Boleto" and the bank and card
-- forms are the ones the receiving rules recognise.
CREATE TABLE formapagto (
  idFormaPagto INTEGER PRIMARY KEY,
  FormaPagamento VARCHAR(40)
);
INSERT INTO formapagto (FormaPagamento) VALUES
  ('Dinheiro'),
  ('PIX'),
  ('Cartão de débito'),
  ('Cartão de crédito'),
  ('Cheque'),
  ('Cheque pré-datado'),
  ('Boleto'),
  ('Transferência'),
  ('Depósito bancário'),
  ('Débito bancário'),
  ('Permuta');

-- How the customer found the shop.
CREATE TABLE divulga (
  idDivulga INTEGER PRIMARY KEY,
  FormaDivulgacao VARCHAR(40)
);
INSERT INTO divulga (FormaDivulgacao) VALUES
  ('Indicação'),
  ('Instagram'),
  ('Facebook'),
  ('Google'),
  ('WhatsApp'),
  ('TikTok'),
  ('Site'),
  ('Passagem'),
  ('Panfleto'),
  ('Rádio'),
  ('Jornal'),
  ('Cliente antigo'),
  ('Outros');

-- Services (also the objects offered for contracts).
CREATE TABLE servicos (
  idServico INTEGER PRIMARY KEY,
  Servico VARCHAR(50),
  Tipo VARCHAR(20)
);
INSERT INTO servicos (Servico, Tipo) VALUES
  ('Impressão digital', 'Impressão'),
  ('Impressão offset', 'Impressão'),
  ('Cópias e impressões', 'Impressão'),
  ('Plotagem', 'Impressão'),
  ('Impressão de banners e lonas', 'Impressão'),
  ('Impressão de adesivos', 'Impressão'),
  ('Criação de arte', 'Criação'),
  ('Criação de logotipo', 'Criação'),
  ('Diagramação', 'Criação'),
  ('Encadernação', 'Acabamento'),
  ('Plastificação', 'Acabamento'),
  ('Comunicação visual', 'Comunicação visual'),
  ('Instalação de adesivos', 'Instalação'),
  ('Cartões de visita', 'Produto'),
  ('Carimbos', 'Produto'),
  ('Brindes personalizados', 'Produto'),
  ('Digitalização de documentos', 'Serviço');

-- Order situations; Status is the order status the situation belongs to.
CREATE TABLE statuspedido (
  idStatus INTEGER PRIMARY KEY,
  Status VARCHAR(20),
  Situacao VARCHAR(150)
);
INSERT INTO statuspedido (Status, Situacao) VALUES
  ('Registrado', 'Aguardando aprovação do orçamento'),
  ('Registrado', 'Aguardando arte do cliente'),
  ('Processando', 'Em criação'),
  ('Processando', 'Aguardando aprovação da arte'),
  ('Processando', 'Arte aprovada'),
  ('Processando', 'Em produção'),
  ('Processando', 'Em impressão'),
  ('Processando', 'No acabamento'),
  ('Processando', 'Em serviço terceirizado'),
  ('Processando', 'Pronto'),
  ('Processando', 'Saiu para entrega'),
  ('Pendente', 'Aguardando pagamento'),
  ('Pendente', 'Aguardando material'),
  ('Entregue', 'Entregue'),
  ('Finalizado', 'Finalizado'),
  ('Cancelado', 'Cancelado pelo cliente');

-- Papers and other substrates.
CREATE TABLE materiais (
  idMaterial INTEGER PRIMARY KEY,
  Material VARCHAR(40)
);
INSERT INTO materiais (Material) VALUES
  ('Couché 90g'),
  ('Couché 115g'),
  ('Couché 150g'),
  ('Couché 170g'),
  ('Couché 250g'),
  ('Couché 300g'),
  ('Couché fosco 150g'),
  ('Offset 75g'),
  ('Offset 90g'),
  ('Offset 120g'),
  ('Offset 180g'),
  ('Sulfite 75g'),
  ('Sulfite 90g'),
  ('Papel reciclado 90g'),
  ('Kraft 80g'),
  ('Duplex 250g'),
  ('Triplex 300g'),
  ('Supremo 300g'),
  ('Vergê 180g'),
  ('Color Plus 180g'),
  ('Papel fotográfico'),
  ('Papel autocopiativo'),
  ('Papel adesivo'),
  ('Adesivo vinil'),
  ('Adesivo vinil transparente'),
  ('Adesivo perfurado'),
  ('Lona 440g'),
  ('Lona backlight'),
  ('Tecido'),
  ('PVC expandido'),
  ('PS'),
  ('ACM');

-- Finished sizes.
CREATE TABLE formatos (
  idFormato INTEGER PRIMARY KEY,
  Formato VARCHAR(40)
);
INSERT INTO formatos (Formato) VALUES
  ('A4'),
  ('A3'),
  ('A5'),
  ('A6'),
  ('A2'),
  ('A1'),
  ('A0'),
  ('Carta'),
  ('Ofício'),
  ('DL (10x21 cm)'),
  ('9x5 cm'),
  ('4x4 cm'),
  ('5x5 cm'),
  ('10x7 cm'),
  ('10x15 cm'),
  ('15x21 cm'),
  ('20x30 cm'),
  ('30x40 cm'),
  ('60x90 cm'),
  ('90x120 cm'),
  ('1x1 m');

-- Colours: front x back.
CREATE TABLE cores (
  idCor INTEGER PRIMARY KEY,
  Cor VARCHAR(20)
);
INSERT INTO cores (Cor) VALUES
  ('1x0'),
  ('1x1'),
  ('2x0'),
  ('2x2'),
  ('4x0'),
  ('4x1'),
  ('4x4'),
  ('5x0'),
  ('5x5');

-- Units: Abrevia is stored, Unidade is shown.
CREATE TABLE unidades (
  idUnidade INTEGER PRIMARY KEY,
  Abrevia VARCHAR(10),
  Unidade VARCHAR(20)
);
INSERT INTO unidades (Abrevia, Unidade) VALUES
  ('UN', 'Unidade'),
  ('MIL', 'Milheiro'),
  ('CTO', 'Cento'),
  ('CX', 'Caixa'),
  ('PCT', 'Pacote'),
  ('BL', 'Bloco'),
  ('FL', 'Folha'),
  ('RM', 'Resma'),
  ('M²', 'Metro quadrado'),
  ('M', 'Metro linear'),
  ('RL', 'Rolo'),
  ('JG', 'Jogo'),
  ('KIT', 'Kit'),
  ('KG', 'Quilograma'),
  ('HR', 'Hora');

-- Finishes.
CREATE TABLE acabamentos (
  idAcabamento INTEGER PRIMARY KEY,
  Acabamento VARCHAR(40)
);
INSERT INTO acabamentos (Acabamento) VALUES
  ('Corte'),
  ('Refile'),
  ('Dobra'),
  ('Vinco'),
  ('Corte e vinco'),
  ('Faca especial'),
  ('Serrilha'),
  ('Picote'),
  ('Cantos arredondados'),
  ('Furo'),
  ('Numeração'),
  ('Blocagem'),
  ('Grampo'),
  ('Wire-o'),
  ('Espiral'),
  ('Lombada quadrada'),
  ('Laminação fosca'),
  ('Laminação brilho'),
  ('Plastificação'),
  ('Verniz total'),
  ('Verniz localizado'),
  ('Hot stamping'),
  ('Relevo seco'),
  ('Ilhós'),
  ('Bastão e cordão'),
  ('Solda eletrônica'),
  ('Aplicação de máscara');

-- Delivery hours offered by the order window (HH:MM, sorted as text).
CREATE TABLE horario (
  idHorario INTEGER PRIMARY KEY,
  Horario VARCHAR(20)
);
INSERT INTO horario (Horario) VALUES
  ('08:00'), ('08:30'), ('09:00'), ('09:30'), ('10:00'), ('10:30'),
  ('11:00'), ('11:30'), ('12:00'), ('12:30'), ('13:00'), ('13:30'),
  ('14:00'), ('14:30'), ('15:00'), ('15:30'), ('16:00'), ('16:30'),
  ('17:00'), ('17:30'), ('18:00');

COMMIT;
