#include "order-output/URelPedidoBlocos.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

bool TRelPedidoBlocos::Sigla(const char *s) const { return DMParametros && DMParametros->DsSigla == QLatin1String(s); }

TRelRotulo *TRelPedidoBlocos::Caixa(TRelBanda *b, double x, double y, double w, double h, const QString &titulo)
{
    auto *f = b->Adiciona<TRelForma>(x, y, w, 4.5);
    f->Preenchimento = f->Cor = QColor(0xD8, 0xD8, 0xD8);
    TRelRotulo *t = Rotulo(b, x + 1.5, y + 0.6, w - 3, 3.6, titulo, true, 8);
    auto *m = b->Adiciona<TRelMoldura>(x, y, w, h);
    m->Espessura = 0.2;
    return t;
}

TRelRotulo *TRelPedidoBlocos::Par(TRelBanda *b, double x, double y, double wc, const QString &cap, double wv,
                                  bool negrito, double altura)
{
    Rotulo(b, x, y, wc, altura, cap);
    return Rotulo(b, x + wc + 0.5, y, wv, altura, QString(), negrito);
}

QString TRelPedidoBlocos::DataPedido(const char *campo, const QString &mascara)
{
    const TField &f = Pedido().FieldByName(QLatin1String(campo));
    return f.IsNull() ? QString() : FormataDataHora(mascara, f.AsDateTime());
}

TBlocoCliente TRelPedidoBlocos::LeCliente()
{
    TDMParametros &p = *DMParametros;
    TBlocoCliente c;
    c.Nome = TextoPedido("DsClienteCalc");
    c.Fantasia = TextoPedido("DsFantasiaCliente");
    c.NossoCodigo = c.CodigoCliente = c.CodigoVendedor = QStringLiteral("-");
    if (Pedido().FieldByName(QStringLiteral("CdCliente")).IsNull())
        return c;
    const int cdCliente = InteiroPedido("CdCliente"), cdFornecedor = InteiroPedido("CdFornecedor");
    TQuery &q = *p.qCliente;
    q.Close();
    q.SetParam(QStringLiteral("CdCliente"), cdCliente);
    q.Open();
    if (!q.IsEmpty()) {
        auto f = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        c.NossoCodigo = QString::number(cdCliente);
        if (p.ImprimeCodigoClienteFornecedor(cdFornecedor) == 1) {
            const QString proprio = f("NrCodigoFabrica");
            const QString naFabrica = proprio.isEmpty() ? p.CodigoClienteNaFabrica(cdFornecedor, cdCliente) : proprio;
            if (!naFabrica.isEmpty())
                c.CodigoCliente = naFabrica;
        }
        if (p.ImprimeCodigoVendedorFornecedor(cdFornecedor) == 1) {
            const QString vendedor = p.CodigoFabricaFornecedor(cdFornecedor);
            if (!vendedor.isEmpty())
                c.CodigoVendedor = vendedor;
        }
        c.Endereco = f("DsEndereco");
        c.Complemento = f("DsComplemento");
        c.CepCidade = f("CdCep").trimmed().isEmpty()
                          ? f("DsCidade") + QLatin1Char('/') + f("CdEstado")
                          : MascaraCep(f("CdCep")) + QStringLiteral(" - ") + f("DsCidade") + QLatin1Char('/') + f("CdEstado");
        c.Documento = DocumentoCliente(q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), f("CdCpf"), f("CdCnpj"));
        c.Ie = f("CdIe");
        const QString fax = TextoPedido("DsFax");
        c.Fone = fax.trimmed().isEmpty() ? TextoPedido("DsTelefone")
                                         : TextoPedido("DsTelefone") + QStringLiteral(" / ") + fax;
        c.Email = f("DsEmail");
        c.Contato = TextoPedido("DsPessoaContato");
    }
    q.Close();
    return c;
}

TBlocoFornecedor TRelPedidoBlocos::LeFornecedor()
{
    TBlocoFornecedor r;
    r.Nome = TextoPedido("DsFornecedor");
    r.Cidade = r.Fone = QStringLiteral("-");
    TQuery &q = *DMParametros->qFornecedor;
    q.Close();
    q.SetParam(QStringLiteral("CdFornecedor"), InteiroPedido("CdFornecedor"));
    q.Open();
    if (!q.IsEmpty()) {
        auto f = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        const QString ddd = QStringLiteral("(") + f("DsDdd") + QStringLiteral(") ");
        if (!f("DsFax").trimmed().isEmpty())
            r.Fone = ddd + f("DsTelefone") + QStringLiteral(" / ") + f("DsFax");
        else if (!f("DsTelefone").trimmed().isEmpty())
            r.Fone = ddd + f("DsTelefone");
        if (!f("DsCidade").isEmpty())
            r.Cidade = f("DsCidade") + QLatin1Char('/') + f("CdEstado");
    }
    q.Close();
    return r;
}

QString TRelPedidoBlocos::Vendedor()
{
    if (CdFilial != QLatin1String("1"))
        return QStringLiteral("-");
    TDMParametros &p = *DMParametros;
    const QString codigo = TextoPedido("CdRepresentante");
    return (p.ExibeVendedorFornecedor(InteiroPedido("CdFornecedor")) == 1 ? p.NomeRepresentante(InteiroPedido("CdRepresentante"))
                                                                         : p.DsNome) +
           QStringLiteral(" (") + codigo + QLatin1Char(')');
}

void TRelPedidoBlocos::Transportadora(QString &nome, QString &fone)
{
    nome = fone = QStringLiteral("-");
    if (Pedido().FieldByName(QStringLiteral("CdTransportadora")).IsNull())
        return;
    TDMParametros &par = *DMParametros;
    const int cd = InteiroPedido("CdTransportadora");
    nome = par.NomeTransportadora(cd) + QStringLiteral(" (") + QString::number(cd) + QLatin1Char(')');
    QString ddd, uf, nacional, pais, cidade;
    int regiao = 0;
    par.DadosCidade(par.CidadeTransportadora(cd), ddd, uf, nacional, pais, regiao, cidade);
    fone = QStringLiteral("(") + ddd + QStringLiteral(") ") + par.TelefoneTransportadora(cd);
}

QString TRelPedidoBlocos::TextoImpostos()
{
    QString impostos;
    if (InteiroPedido("InImpostosInclusos") == 1)
        impostos = QStringLiteral("ICMS-Alíquota vigente inclusa no preço");
    if (!impostos.isEmpty())
        impostos += QStringLiteral("  /  ");
    impostos += InteiroPedido("InIpiIncluso") == 1 ? QStringLiteral("IPI-Incluso no preço")
                                                   : QStringLiteral("IPI-Não incluso no preço");
    return impostos;
}

TBlocoEndereco TRelPedidoBlocos::EnderecoAuxiliar(const QString &tipo)
{
    TDataSet &a = Auxiliar();
    auto c = [&](const QString &n) {
        TField *f = a.Active() && !a.IsEmpty() ? a.FindField(n + tipo) : nullptr;
        return f ? f->AsString() : QString();
    };
    TBlocoEndereco e;
    e.Endereco = c(QStringLiteral("DsEndereco"));
    e.Complemento = c(QStringLiteral("DsComplemento"));
    const QString cidade = c(QStringLiteral("DsCidade")), uf = c(QStringLiteral("CdEstado"));
    if (!c(QStringLiteral("CdCep")).isEmpty() || !cidade.isEmpty())
        e.CepCidade = MascaraCep(c(QStringLiteral("CdCep"))) + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") + uf;
    return e;
}

void TRelPedidoBlocos::CarregaLogo(TRelImagem *imagem)
{
    TDMParametros &p = *DMParametros;
    QString logo = p.LogotipoFornecedor(InteiroPedido("CdFornecedor"));
    if (logo.isEmpty())
        logo = p.DsLogotipoRelatorio;
    CarregaLogotipo(imagem->Imagem, logo);
}

QStringList TRelPedidoBlocos::LinhasTotais(bool RotulosFixos, bool SoValorTotal)
{
    QStringList memo;
    if (!DMParametros->InTotalPedido)
        return memo;
    // Every order discount with an amount counts, also after a first of 0.
    const QList<TDescontoPedido> descontos = DescontosPedido();
    const Moeda D = Soma(descontos);
    QStringList taxas;
    for (const TDescontoPedido &d : descontos)
        taxas << FormataNumero(QStringLiteral("#,##0.00"), d.Taxa) + QLatin1Char('%');
    const bool temIpi = RotulosFixos || TotalIpi > Moeda();
    const QString sem = temIpi ? QStringLiteral("(s/ IPI)") : QString();
    const QString com = temIpi ? QStringLiteral("(c/ IPI)") : QString();
    // The subtotal shows only above a cent of discount.
    if (D > Moeda::DeBruto(100))
        memo << (InteiroPedido("InIpiIncluso") == 1
                     ? QStringLiteral("Sub-Total ") + com + QStringLiteral(":    ") + ValorMoeda(TotalValor + TotalIpi)
                     : QStringLiteral("Sub-Total ") + sem + QStringLiteral(":    ") + ValorMoeda(TotalValor));
    if (!taxas.isEmpty())
        memo << QStringLiteral("Desconto de ") + taxas.join(QLatin1Char('+')) + QStringLiteral(" :      ") + ValorMoeda(D);
    const QString linhaCom = (SoValorTotal ? QString() : QStringLiteral("TOTAL ") + com + QStringLiteral(":    ")) +
                             ValorMoeda(TotalValor + TotalIpi - D);
    const QString linhaSem = (SoValorTotal ? QString() : QStringLiteral("TOTAL ") + sem + QStringLiteral(":    ")) +
                             ValorMoeda(TotalValor - D);
    switch (DMParametros->InImprimirTotalIPI) {
    case 0: memo << linhaCom; break;
    case 1: memo << linhaSem; break;
    case 2: memo << linhaSem << linhaCom; break;
    default: break;
    }
    return memo;
}

QHash<int, QStringList> TRelPedidoBlocos::LeLinhasGrade()
{
    QHash<int, QStringList> r;
    QSqlQuery q = Executa(QStringLiteral(
                              "SELECT I.CdItem, I.DsCor, G.DsVariacao, SUM(I.QtProduto)"
                              " FROM GradePedido I JOIN ItensGrade G ON I.CdGrade = G.CdGrade AND I.CdItemGrade = G.CdItemGrade"
                              " WHERE I.CdPedido = :CdPedido"
                              " GROUP BY I.CdItem, I.DsCor, G.CdItemGrade, G.DsVariacao"
                              " ORDER BY I.CdItem, I.DsCor, G.CdItemGrade, G.DsVariacao"),
                          {{QStringLiteral("CdPedido"), DM.CdPedidoAtual}});
    int item = 0;
    QString linha, cor;
    auto fecha = [&] {
        if (!linha.isEmpty())
            r[item] << linha;
        linha.clear();
    };
    while (q.next()) {
        const int i = q.value(0).toInt();
        const QString c = q.value(1).toString();
        const QString tam = q.value(2).toString() + QLatin1Char('=') +
                            FormataNumero(QStringLiteral("#,##0"), Moeda::DeVariant(q.value(3)));
        if (linha.isEmpty() || i != item || c != cor) {
            fecha();
            item = i;
            cor = c;
            linha = (c.isEmpty() ? QStringLiteral("Grade: ") : QStringLiteral("Cor: ") + c + QStringLiteral(" - Grade: ")) + tam;
        } else {
            linha += QStringLiteral(", ") + tam;
        }
    }
    fecha();
    return r;
}
